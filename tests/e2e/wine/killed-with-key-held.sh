#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quirvenc.exe killed outright while it holds the left arrow in hold mode,
# by taskkill /f (TerminateProcess) and by SIGKILL of its wine process: its
# key guardian (a second copy of quirvenc.exe waiting on the first's
# process) sends the key-up, so the game is not left with the key down.
# After a normal exit the guardian ends too.
source "$(dirname "$0")/lib.sh"

# This build's guardians only: other wine tests on the machine may run theirs.
guardians() {
  pgrep -af -- '--quirvenc-key-guardian' | grep -F -- "$(winpath "$QUIRVENC_EXE")" || true
}

hold_left() {
  start_quirvenc_on_game
  choose_keys hold Esquerra
  wait_until 5 pointer_at_client $((57 * 2 + 28)) 15 || fail "the pointer is not on Esquerra"
  xdotool click 1
  wait_until 5 log_has "down Left" || fail "the game did not receive the left arrow"
}

start_desktop
remove_settings
for killer in taskkill sigkill; do
  hold_left
  [[ -n "$(guardians)" ]] || fail "quirvenc.exe runs without its key guardian"
  if [[ $killer == taskkill ]]; then
    pid=$(probe pid Quirvenc) || fail "no main window"
    wine taskkill /f /pid "$pid" >/dev/null 2>&1 || fail "taskkill /f /pid $pid failed"
  else
    kill -KILL "$QUIRVENC_PID"
  fi
  wait_until 10 log_has "up Left" ||
    fail "the left arrow stayed down after quirvenc.exe was killed ($killer)"
  wait_until 10 test -z "$(guardians)" || fail "the guardian did not end after its work ($killer)"
  # The game quirvenc.exe left behind goes too, before the next round.
  wine taskkill /f /pid "$(probe pid "$GAME_TITLE")" >/dev/null 2>&1 || true
  wait_until 10 window_gone "$GAME_TITLE" || fail "the game left behind did not end"
done

# A normal exit ends the guardian as well (a run with no game: the open
# dialog is cancelled, then the main window closed).
launch_quirvenc
wait_until 30 window_shown "Obrir - Programa extern" || fail "the open dialog did not show"
wait_until 10 test -n "$(guardians)" || fail "no guardian for the second run"
keys_to "Obrir - Programa extern" Escape
wait_until 5 window_gone "Obrir - Programa extern" || fail "Escape did not cancel the open dialog"
close_quirvenc
wait_until 10 test -z "$(guardians)" || fail "the guardian outlived a normal exit"
echo "key guardian under wine: passed"
