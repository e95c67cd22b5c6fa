#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quirvenc.exe launches the demo game named on its command line; the key
# dialog lists the game's window; keys are chosen with real clicks; in hold
# mode a click on the highlighted Esquerra (the pointer rests on it) holds the
# left arrow in the raised game until Para is clicked; closing Quirvenc closes
# the game: Escape to its "Pause" window, then Alt+F4, then Return.
source "$(dirname "$0")/lib.sh"
start_desktop
remove_settings
start_quirvenc_on_game

probe combo-items "$KEY_DIALOG" | grep -qx "$GAME_TITLE" ||
  fail "the key dialog does not list the game's window"
choose_keys hold Esquerra

# Only Esquerra (item 2) is usable: the scan rests the pointer on it.
wait_until 5 pointer_at_client $((57 * 2 + 28)) 15 || fail "the pointer is not on Esquerra"
xdotool click 1
wait_until 5 log_has "down Left" || fail "the game did not receive the left arrow"
[[ "$(probe foreground)" == "$GAME_TITLE" ]] || fail "the game is not in front after the key"

# Held: the scan now rests on Para (item 0), and no key-up comes meanwhile.
wait_until 5 pointer_at_client 28 15 || fail "the pointer did not move to Para while the key is held"
sleep 1.5
log_has "up Left" && fail "the left arrow was released before Para"
wait_until 3 pointer_at_client 28 15 || fail "the pointer left Para while the key is held"
xdotool click 1
wait_until 5 log_has "up Left" || fail "Para did not release the left arrow"

# The clicks on Quirvenc's buttons left the X focus with the game, where
# wine's foreground is too.
wait_until 3 focus_agrees_on "$GAME_TITLE" ||
  fail "X focus on '$(x_focus_name)' but wine's foreground is '$(probe foreground)'"
# The game's pause window is open when Quirvenc closes the game. (Opened by
# a posted Escape: xdotool's own Escape, typed at a window that hands the
# focus on before the key is released, can stay down in the X server and
# repeat.)
probe post-key "$GAME_TITLE" 27
wait_until 5 log_has "pause-open" || fail "the game did not open its pause window"
wait_until 5 foreground_is Pause || fail "the pause window is not in front"
# Closing Quirvenc closes the game: Escape to the pause window, then Alt+F4
# and Return to the game's main window.
close_quirvenc
wait_until 10 log_has "exit" || fail "the game was not closed"
log_in_order "down Left" "up Left" "pause-open" "pause-close" "down Alt" "down F4" "exit-asked" "up F4" "up Alt" "down Return" "exit"
echo "hold mode, raise, pointer and game closing: passed"
