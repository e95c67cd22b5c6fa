#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A standard Windows program whose keyboard focus is in a child edit control
# (wine's own notepad), Space as the action key: each click on Acció types a
# blank into notepad's page, notepad keeps the X focus and wine's foreground,
# and keys typed on the keyboard afterwards reach it too.
source "$(dirname "$0")/lib.sh"
start_desktop
remove_settings
launch_quirvenc notepad.exe
wait_until 30 window_shown "$KEY_DIALOG" || fail "the key dialog did not open"
notepad=$(probe combo-items "$KEY_DIALOG" | grep -m1 -i notepad) ||
  fail "the key dialog does not list notepad's window"

choose_keys tap Espai Esquerra  # at least one movement key is needed

page() { probe text-at "$notepad" 100 100; }
for blanks in " " "  " "   "; do
  wait_until 8 pointer_at_client $((57 + 28)) 15 || fail "the pointer never rested on Acció"
  xdotool click 1
  wait_until 3 eval '[[ "$(page)" == "$blanks" ]]' ||
    fail "after ${#blanks} clicks on Acció notepad holds '$(page)'" \
      "(foreground '$(probe foreground)', X focus '$(x_focus_name)')"
  [[ "$(x_focus_name)" != Quirvenc ]] || fail "the click gave Quirvenc the X focus"
done
wait_until 3 focus_agrees_on "$notepad" ||
  fail "X focus on '$(x_focus_name)' but wine's foreground is '$(probe foreground)'"
xdotool type ab
wait_until 3 eval '[[ "$(page)" == "   ab" ]]' || fail "typed keys did not reach notepad: '$(page)'"
echo "action into a child edit control: passed"
