#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A full-screen game (the demo game's --fullscreen: a borderless window over
# the whole screen, which wine gives the window manager's full-screen state).
# Openbox keeps a full-screen window that has the focus above every
# stay-on-top window, and wine cannot ask it otherwise: Quirvenc says so in a
# message instead of letting its buttons be covered. The message takes the
# focus, so Quirvenc's window is above the game while it is shown: the X
# window under the pointer on Esquerra and on Para is Quirvenc's, and in hold
# mode the arrow Esquerra presses does not stay down once Para is clicked.
source "$(dirname "$0")/lib.sh"
GAME_OPTIONS=(--fullscreen)
start_desktop
remove_settings
start_quirvenc_on_game

# Shown after the game started, the key dialog lies under it too: the
# helper brings it forward (as with Alt+Tab).
keys_to "$KEY_DIALOG" shift
choose_keys hold Esquerra

wait_until 10 probe message Quirvenc >/dev/null ||
  fail "covered by the full-screen game, Quirvenc said nothing"
probe message Quirvenc | grep -q "pantalla completa" ||
  fail "the message does not speak of the full screen: $(probe message Quirvenc)"

# The client window inside the window manager's frame under the pointer.
x_client_at_pointer() {
  eval "$(xdotool getmouselocation --shell)"
  xwininfo -id "$WINDOW" -children | sed -n 's/^ *0x[0-9a-f]* "\(.*\)": .*/\1/p' | head -n 1
}
wait_until 5 pointer_at_client $((57 * 2 + 28)) 15 || fail "the pointer is not on Esquerra"
[[ "$(x_client_at_pointer)" == Quirvenc ]] ||
  fail "the pointer on Esquerra is over '$(x_client_at_pointer)', not Quirvenc"
xdotool click 1
wait_until 5 log_has "down Left" || fail "the game did not receive the left arrow"
wait_until 5 pointer_at_client 28 15 || fail "the pointer did not move to Para"
[[ "$(x_client_at_pointer)" == Quirvenc ]] ||
  fail "the pointer on Para is over '$(x_client_at_pointer)', not Quirvenc"
xdotool click 1
wait_until 5 log_has "up Left" || fail "the left arrow stayed down"
(($(log_count "down Left") == $(log_count "up Left"))) || fail "a left arrow is still down"
echo "full-screen game: passed"
