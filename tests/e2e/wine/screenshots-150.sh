#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The windows at 150 % scaling (LogPixels 144), in a fresh prefix of their
# own. quirvenc.exe is system-DPI aware and scales its layouts itself, so
# wine, which scales nothing, shows them as Windows does: in proportion,
# with the system's own parts (check boxes, arrows) at the same scale.
# Checks that every layout's contents fit it at this scale, then
# photographs the windows for a person to look at, saved in the build
# folder's screenshots/ as *-150.png with the sizes wine gives them: the
# key dialog, the main window while it scans, the input level dialog, the
# credits box (also the start-up splash, whose two seconds the first start
# in a fresh prefix is too slow to catch) and the capture warning (a
# message box).
# No capture device: choosing the sound switch brings the warning.
EXTRA_DLL_OVERRIDES="winepulse.drv=d;winealsa.drv=d;wineoss.drv=d"
source "$(dirname "$0")/lib.sh"
OUT="$QUIRVENC_BUILD/screenshots"
mkdir -p "$OUT"
rm -f "$OUT"/*-150.png
DISPLAY_DPI=144

# Photographs the window titled $1 as $OUT/$2-150.png, after checking that
# its controls lie inside its client area in the running program.
shoot() {
  local rect outside
  outside=$(probe overflow "$1") || fail "no window '$1' to look at"
  [[ -z "$outside" ]] || fail "controls of '$1' reach out of it: $outside"
  rect=$(probe find "$1") || fail "no window '$1' to photograph"
  read -r x y w h <<<"$rect"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$OUT/$2-150.png" ||
    fail "cannot photograph '$1'"
  echo "saved $OUT/$2-150.png (${w}x${h})"
}

export WINEPREFIX="$WORK/prefix"
DISPLAY= wineboot -i >/dev/null 2>&1 || true
wineserver -w
[[ -f "$WINEPREFIX/system.reg" ]] || fail "wineboot made no prefix"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$DISPLAY_DPI" /f \
  >/dev/null 2>&1 || fail "cannot set LogPixels"
wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
  /v LogPixels /t REG_DWORD /d "$DISPLAY_DPI" /f >/dev/null 2>&1 || fail "cannot set LogPixels"
wineserver -w

start_desktop
check_layouts_fit

launch_quirvenc_on_game
wait_until 40 window_shown "$KEY_DIALOG" || fail "the key dialog did not open"
sleep 0.5
shoot "$KEY_DIALOG" key-dialog
choose_keys hold Esquerra
# The scan puts the pointer on Esquerra's layout point, scaled.
wait_until 5 pointer_at_client $((57 * 2 + 28)) 15 || fail "the scan did not reach Esquerra"
sleep 0.2
shoot Quirvenc main-window-scanning

choose_menu_item 4  # Control del volum del micròfon...
wait_until 5 window_shown "Nivell d'entrada d'audio" || fail "no input level dialog"
probe move "Nivell d'entrada d'audio" 500 400 || fail "cannot move the input level dialog"
sleep 0.5
shoot "Nivell d'entrada d'audio" input-level-dialog
probe close "Nivell d'entrada d'audio" || fail "cannot close the input level dialog"
wait_until 5 window_gone "Nivell d'entrada d'audio" || fail "the input level dialog did not close"

shoot_credits_box

WARNING="Control del valor màxim detectat en el micròfon"
choose_menu_item 3  # Funciona amb veu
wait_until 30 window_shown "$WARNING" || fail "no capture warning"
sleep 0.5
shoot "$WARNING" capture-warning
click_control "$WARNING" "OK"
wait_until 5 window_gone "$WARNING" || fail "the warning did not close"
close_quirvenc
