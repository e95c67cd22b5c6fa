#!/bin/bash
# The sound switch through the real capture path at real-time pace: the
# test's own PulseAudio server with a null sink whose monitor is the default
# source, which wine's winmm capture reaches; paplay plays a beep into the
# sink, and each beep selects the highlighted item exactly once.
source "$(dirname "$0")/lib.sh"

start_pulse

# 0.3 s of a loud tone, then 1.2 s of quiet.
sox -q -n -r 11025 -c 1 -b 16 "$WORK/beep.wav" synth 0.3 sine 880 vol 0.7 pad 0 1.2

start_desktop
remove_settings
start_quirvenc_on_game
click_control "$KEY_DIALOG" "Esquerra"
click_control "$KEY_DIALOG" "Botó para (no s'allibera la tecla)"
click_control "$KEY_DIALOG" "D'acord"
wait_until 5 window_gone "$KEY_DIALOG" || fail "the key dialog did not close"

choose_menu_item 3  # Funciona amb veu
sleep 2
probe visible "Control del valor màxim detectat en el micròfon" >/dev/null &&
  fail "capture did not open through PulseAudio"
# Silence selects nothing.
log_has "down Left" && fail "a selection without a sound"

for beep in 1 2 3; do
  paplay --device=quirvenc_test "$WORK/beep.wav" || fail "paplay failed"
done
sleep 1
downs=$(grep -cx "down Left" "$WORK/KEYS.LOG" || true)
ups=$(grep -cx "up Left" "$WORK/KEYS.LOG" || true)
[[ "$downs" == 3 && "$ups" == 3 ]] ||
  fail "three beeps gave $downs left-arrow presses and $ups releases, not 3 and 3"
close_quirvenc
echo "sound switch through winmm capture: passed"
