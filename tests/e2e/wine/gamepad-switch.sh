#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A gamepad or joystick button as the switch with none plugged in (wine's
# XInput and Raw Input find none on this machine): for an XInput pad and
# for a HID joystick, Quirvenc starts as usual and says which switch it
# cannot find. Only the start without the device is shown here: taking a
# pad's button needs a pad.
source "$(dirname "$0")/lib.sh"
start_desktop
settings_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 3 -maxdepth 3 -ipath '*/AppData/Roaming' | head -n 1)
[[ -n "$settings_dir" ]] || fail "no AppData/Roaming folder in the prefix"
for button in "XInput 1,BTN_SOUTH" "Logitech Extreme 3D,BTN_TRIGGER"; do
  remove_settings
  mkdir -p "$settings_dir/Quirvenc"
  printf '[Opcions]\r\nCommutadorBoto=%s\r\n' "$button" >"$settings_dir/Quirvenc/Quirvenc.ini"
  start_quirvenc_on_game
  wait_until 5 probe shows-text Quirvenc "No es troba el commutador: $button" ||
    fail "no word of the missing $button"
  choose_keys tap Esquerra
  close_quirvenc
done
echo "gamepad switch: passed"
