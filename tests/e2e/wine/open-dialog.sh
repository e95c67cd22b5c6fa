#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Started with no program on its command line, Quirvenc asks for one in the
# system's open-file dialog (its title and filter from the main window's
# layout); the program typed there is launched and its keys are asked for.
source "$(dirname "$0")/lib.sh"
OPEN_DIALOG="Obrir - Programa extern"
start_desktop
remove_settings
launch_quirvenc
wait_until 30 window_shown "$OPEN_DIALOG" || fail "the open-file dialog did not open"
probe combo-has "$OPEN_DIALOG" "Programes (*.exe)" ||
  fail "the dialog does not offer the filter 'Programes (*.exe)'"
keys_to "$OPEN_DIALOG" ctrl+a
xdotool type --delay 20 "$(winpath "$GAME_EXE")"
xdotool key Return
wait_until 10 window_shown "$GAME_TITLE" || fail "the chosen program did not start"
wait_until 30 window_shown "$KEY_DIALOG" || fail "no key dialog after the launch"
probe combo-items "$KEY_DIALOG" | grep -qx "$GAME_TITLE" ||
  fail "the key dialog does not list the launched game"
cancel_key_dialog
close_quirvenc
echo "open-file dialog: passed"
