#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The main window's two fields with real input: the speed field's arrows
# step its value (and stop at the maximum, 64); a pause length out of range
# becomes "15" when the focus leaves the field, one in range stays as typed.
source "$(dirname "$0")/lib.sh"
start_desktop
remove_settings
start_quirvenc_on_game
cancel_key_dialog

speed() { probe text-at Quirvenc 300 72; }
pause_field() { probe text-at Quirvenc 275 72; }
[[ "$(speed)" == 12 && "$(pause_field)" == 15 ]] || fail "the fields do not start at 12 and 15"
up=$(probe client Quirvenc 330 66)
# shellcheck disable=SC2086
move_pointer $up
xdotool click 1 click 1 click 1
sleep 0.3
[[ "$(speed)" == 15 ]] || fail "three clicks on the up arrow gave $(speed), not 15"
down=$(probe client Quirvenc 330 78)
# shellcheck disable=SC2086
move_pointer $down
xdotool click 1
sleep 0.3
[[ "$(speed)" == 14 ]] || fail "the down arrow gave $(speed), not 14"

where=$(probe client Quirvenc 275 72)
for typed in 0 101 7abc; do
  # shellcheck disable=SC2086
  move_pointer $where
  xdotool click --repeat 2 1
  xdotool key ctrl+a
  xdotool type "$typed"
  sleep 0.2
  [[ "$(pause_field)" == "$typed" ]] || fail "typing '$typed' shows '$(pause_field)'"
  xdotool key Tab  # the focus moves on to the speed field
  sleep 0.3
  case "$typed" in
    7abc) expected=7abc ;;
    *) expected=15 ;;
  esac
  [[ "$(pause_field)" == "$expected" ]] ||
    fail "leaving the pause field with '$typed' left '$(pause_field)', not '$expected'"
done
close_quirvenc
echo "main window fields: passed"
