#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A gamepad button as the switch with no pad plugged in (wine's XInput finds
# none on this machine): Quirvenc starts as usual and says which switch it
# cannot find.
source "$(dirname "$0")/lib.sh"
start_desktop
remove_settings
settings_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 3 -maxdepth 3 -ipath '*/AppData/Roaming' | head -n 1)
[[ -n "$settings_dir" ]] || fail "no AppData/Roaming folder in the prefix"
mkdir -p "$settings_dir/Quirvenc"
printf '[Opcions]\r\nCommutadorBoto=XInput 1,BTN_SOUTH\r\n' >"$settings_dir/Quirvenc/Quirvenc.ini"
start_quirvenc_on_game

wait_until 5 probe shows-text Quirvenc "No es troba el commutador: XInput 1,BTN_SOUTH" ||
  fail "no word of the missing pad"
choose_keys tap Esquerra
close_quirvenc
echo "gamepad switch: passed"
