#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With no usable capture device, turning the sound switch on shows the
# capture warning and leaves the menu item unchecked: choosing it again
# tries to open the device again and warns again (a checked item would close
# capture instead).
EXTRA_DLL_OVERRIDES="winepulse.drv=d;winealsa.drv=d;wineoss.drv=d"
source "$(dirname "$0")/lib.sh"
WARNING="Control del valor màxim detectat en el micròfon"
start_desktop
remove_settings
start_quirvenc_on_game
cancel_key_dialog

for attempt in first second; do
  choose_menu_item 3  # Funciona amb veu
  wait_until 30 window_shown "$WARNING" || fail "no capture warning on the $attempt attempt"
  probe control "$WARNING" "No és possible obrir el dispositiu d'entrada de so. O no hi ha tarja de so o hi ha una altre aplicació que la fa servir. Si és així pareu aquesta aplicació i torneu-ho a provar." >/dev/null ||
    fail "the warning's text is not the capture warning"
  click_control "$WARNING" "OK"
  wait_until 5 window_gone "$WARNING" || fail "the warning did not close"
done
close_quirvenc
echo "capture warning with no device: passed"
