#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A key as the switch: with F13 chosen in the settings file, the probe sends
# F13 into the input stream with SendInput, as a switch interface's keyboard
# would; each press selects the highlighted Esquerra, so the game gets the
# left arrow and never F13.
source "$(dirname "$0")/lib.sh"
start_desktop
remove_settings
settings_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 3 -maxdepth 3 -ipath '*/AppData/Roaming' | head -n 1)
[[ -n "$settings_dir" ]] || fail "no AppData/Roaming folder in the prefix"
mkdir -p "$settings_dir/Quirvenc"
printf '[Opcions]\r\nCommutadorTecla=F13\r\n' >"$settings_dir/Quirvenc/Quirvenc.ini"
start_quirvenc_on_game

choose_keys tap Esquerra
wait_until 5 pointer_at_client $((57 * 2 + 28)) 15 || fail "the scan never rested on Esquerra"

VK_F13=124
for press in 1 2; do
  probe send-key $VK_F13 down || fail "the probe could not send F13"
  sleep 0.1
  probe send-key $VK_F13 up || fail "the probe could not send F13 up"
  sleep 0.5
done
wait_until 5 log_has "up Left" || fail "the switch key selected nothing; the game got: $(tr "\n" " " <"$WORK/KEYS.LOG")"
[[ $(grep -cx "down Left" "$WORK/KEYS.LOG") == 2 ]] ||
  fail "two presses did not select twice: $(grep -c "down Left" "$WORK/KEYS.LOG") left arrows"
grep -q "F13\|other" "$WORK/KEYS.LOG" && fail "the switch key reached the game: $(grep "F13\|other" "$WORK/KEYS.LOG")"

close_quirvenc
echo "key switch: passed"
