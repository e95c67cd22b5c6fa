#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sound switch through the real capture path at real-time pace: the
# test's own PulseAudio server with a null sink whose monitor is the default
# source, which wine's winmm capture reaches; paplay plays a beep into the
# sink, and each beep selects the highlighted item exactly once, raising the
# game over another program's window first.
source "$(dirname "$0")/lib.sh"

start_pulse

# 0.3 s of a loud tone, then 1.2 s of quiet.
sox -q -n -r 11025 -c 1 -b 16 "$WORK/beep.wav" synth 0.3 sine 880 vol 0.7 pad 0 1.2

start_desktop
remove_settings
start_quirvenc_on_game
choose_keys tap Esquerra

choose_menu_item 3  # Funciona amb veu
sleep 2
probe visible "Control del valor màxim detectat en el micròfon" >/dev/null &&
  fail "capture did not open through PulseAudio"
# Silence selects nothing.
log_has "down Left" && fail "a selection without a sound"

# Another program's window is in front before each beep: the selection made
# by sound must still bring the game to the front before its key.
wine "$GAME_EXE" --title "Altra finestra" --log "$(winpath "$WORK")\\OTHER.LOG" \
  >/dev/null 2>&1 &
STARTED_PIDS+=($!)
wait_until 10 window_shown "Altra finestra" || fail "the other window did not open"
for beep in 1 2 3; do
  keys_to "Altra finestra" ctrl  # activates it; a lone Ctrl moves nothing
  wait_until 5 foreground_is "Altra finestra" || fail "the other window did not come to the front"
  paplay --device=quirvenc_test "$WORK/beep.wav" || fail "paplay failed"
  [[ "$(probe foreground)" == "$GAME_TITLE" ]] || fail "the game is not in front after beep $beep"
done
sleep 1
grep -qx "down Left" "$WORK/OTHER.LOG" && fail "the other window received the game's key"
downs=$(grep -cx "down Left" "$WORK/KEYS.LOG" || true)
ups=$(grep -cx "up Left" "$WORK/KEYS.LOG" || true)
[[ "$downs" == 3 && "$ups" == 3 ]] ||
  fail "three beeps gave $downs left-arrow presses and $ups releases, not 3 and 3"
close_quirvenc
echo "sound switch through winmm capture: passed"
