#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quirvenc.exe killed outright while it holds the left arrow in hold mode,
# every way a helper ends a frozen program: taskkill /f on its process,
# taskkill /f /im quirvenc.exe (by name: keyguard.exe is not matched),
# taskkill /f /t ("end process tree": the guardian is in no tree of
# quirvenc.exe's) and SIGKILL of its wine process. Its key guardian sends the
# key-up, so the game is not left with the key down. After a normal exit the
# guardian ends too. The test's own prefix: a name reaches only its programs.
#
# Wine 8's taskkill has no /t: the tree is ended as taskkill /t and the task
# manager's "end process tree" do (the probe walks the processes' parent ids). The
# game is quirvenc.exe's child, so it goes with the tree and keeps no log of
# the key-up: that round checks that the guardian was not in the tree and
# then ends by itself, its work done.
source "$(dirname "$0")/lib.sh"

KEYGUARD_EXE="$QUIRVENC_BUILD/entry/win32/keyguard.exe"
[[ -f "$KEYGUARD_EXE" ]] || fail "no keyguard.exe beside quirvenc.exe in the build"

# This build's guardians only: other wine tests on the machine may run theirs.
guardians() {
  pgrep -af -- '--guard ' | grep -F -- "$(winpath "$KEYGUARD_EXE")" || true
}
# Asked afresh at each try of wait_until.
guardian_runs() { [[ -n "$(guardians)" ]]; }
no_guardian() { [[ -z "$(guardians)" ]]; }

hold_left() {
  start_quirvenc_on_game
  choose_keys hold Esquerra
  wait_until 5 pointer_at_client $((57 * 2 + 28)) 15 || fail "the pointer is not on Esquerra"
  xdotool click 1
  wait_until 5 log_has "down Left" || fail "the game did not receive the left arrow"
}

start_desktop
remove_settings
for killer in taskkill-pid taskkill-name taskkill-tree sigkill; do
  hold_left
  wait_until 10 guardian_runs || fail "quirvenc.exe runs without its key guardian"
  pid=$(probe pid Quirvenc) || fail "no main window"
  case $killer in
    taskkill-pid) command=(taskkill /f /pid "$pid") ;;
    taskkill-name) command=(taskkill /f /im quirvenc.exe) ;;
    taskkill-tree) command=(taskkill /f /t /pid "$pid") ;;  # see above
    sigkill) command=() ;;
  esac
  if [[ $killer == sigkill ]]; then
    kill -KILL "$QUIRVENC_PID"
  elif [[ $killer == taskkill-tree ]]; then
    probe end-tree "$pid" >"$WORK/tree.out" || fail "the probe could not end the tree"
    echo "the tree ended: $(tr '\r\n' '  ' <"$WORK/tree.out")"
    grep -qi 'keyguard' "$WORK/tree.out" && fail "the key guardian is in quirvenc.exe's process tree"
    (($(grep -ci 'quirvenc\.exe' "$WORK/tree.out" || true) == 1)) ||
      fail "a second quirvenc.exe is in quirvenc.exe's process tree"
  else
    wine "${command[@]}" >"$WORK/taskkill.out" 2>&1 || {
      cat "$WORK/taskkill.out"
      fail "${command[*]} failed"
    }
  fi
  if [[ $killer != taskkill-tree ]]; then
    wait_until 10 log_has "up Left" ||
      fail "the left arrow stayed down after quirvenc.exe was killed ($killer)"
  fi
  wait_until 10 no_guardian || fail "the guardian did not end after its work ($killer)"
  # The game quirvenc.exe left behind goes too, before the next round.
  wine taskkill /f /pid "$(probe pid "$GAME_TITLE")" >/dev/null 2>&1 || true
  wait_until 10 window_gone "$GAME_TITLE" || fail "the game left behind did not end"
done

# A normal exit ends the guardian as well (a run with no game: the open
# dialog is cancelled, then the main window closed).
launch_quirvenc
wait_until 30 window_shown "Obrir - Programa extern" || fail "the open dialog did not show"
wait_until 10 guardian_runs || fail "no guardian for the second run"
keys_to "Obrir - Programa extern" Escape
wait_until 5 window_gone "Obrir - Programa extern" || fail "Escape did not cancel the open dialog"
close_quirvenc
wait_until 10 no_guardian || fail "the guardian outlived a normal exit"
echo "key guardian under wine: passed"
