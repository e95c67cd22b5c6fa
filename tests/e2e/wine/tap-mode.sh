#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tap mode (hold mode unchecked in the key dialog): a click on the
# highlighted button taps its arrow in the raised game, down then up, and
# the scan goes on over the usable items (Esquerra and Baixa here).
source "$(dirname "$0")/lib.sh"
start_desktop
remove_settings
start_quirvenc_on_game

choose_keys tap Esquerra Baixa

# The scan visits Esquerra (2) and Baixa (5) in turn, never Para.
wait_until 5 pointer_at_client $((57 * 5 + 28)) 15 || fail "the pointer never rested on Baixa"
xdotool click 1
wait_until 5 log_has "up Down" || fail "the game did not receive the down arrow"
log_in_order "down Down" "up Down"
[[ "$(probe foreground)" == "$GAME_TITLE" ]] || fail "the game is not in front after the tap"
wait_until 5 pointer_at_client $((57 * 2 + 28)) 15 || fail "the scan did not go on to Esquerra"
xdotool click 1
wait_until 5 log_has "up Left" || fail "the game did not receive the left arrow"
log_in_order "down Down" "up Down" "down Left" "up Left"
pointer_at_client 28 15 && fail "the scan rests on Para in tap mode"

close_quirvenc
wait_until 10 log_has "exit" || fail "the game was not closed"
echo "tap mode: passed"
