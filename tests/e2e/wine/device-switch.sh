#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole device as the switch, chosen in the settings file but not plugged
# in: Quirvenc starts as usual, says which switch it cannot find, and while
# it waits for the device (Raw Input and the low-level hooks in place) the
# keyboard in use still reaches the game and a click still selects.
#
# wine cannot show the device taken: its X keyboard comes to Raw Input as a
# device with no name that Raw Input does not list, and keys sent with
# SendInput give no raw input at all (see raw-watch in the probe); the
# pairing of hook and raw input is tested on its own in the behaviour suite.
source "$(dirname "$0")/lib.sh"
start_desktop
remove_settings
settings_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 3 -maxdepth 3 -ipath '*/AppData/Roaming' | head -n 1)
[[ -n "$settings_dir" ]] || fail "no AppData/Roaming folder in the prefix"
mkdir -p "$settings_dir/Quirvenc"
printf '[Opcions]\r\nCommutadorDispositiu=Interruptor USB\r\n' >"$settings_dir/Quirvenc/Quirvenc.ini"
start_quirvenc_on_game

wait_until 5 probe shows-text Quirvenc "No es troba el commutador: Interruptor USB" ||
  fail "no word of the missing device"

choose_keys tap Esquerra
wait_until 5 pointer_at_client $((57 * 2 + 28)) 15 || fail "the scan never rested on Esquerra"
# The keyboard in use is not the switch: its key reaches the game, once.
keys_to "$GAME_TITLE" x
wait_until 5 eval '[[ $(grep -c "other" "$WORK/KEYS.LOG") == 2 ]]' ||
  fail "the keyboard's key did not reach the game whole: $(tr "\n" " " <"$WORK/KEYS.LOG")"

xdotool click 1 || fail "xdotool could not click"
wait_until 5 log_has "up Left" || fail "a click selected nothing: $(tr "\n" " " <"$WORK/KEYS.LOG")"

close_quirvenc
echo "device switch: passed"
