#!/bin/bash
# Screenshots at 150 % scaling (LogPixels 144) in a fresh prefix of their
# own, for a person to look at: the key dialog and the main window while it
# scans, saved in the build folder's screenshots/ as *-150.png, with the
# sizes wine gives the windows. The program is DPI-unaware with GDI scaling
# (its manifest): Windows 10 1703 and later scale its windows as a whole with
# sharp text; wine 8 draws them unscaled, with its own controls' parts (the
# check boxes' boxes, the spin arrows) at the larger scale.
source "$(dirname "$0")/lib.sh"
OUT="$QUIRVENC_BUILD/screenshots"
mkdir -p "$OUT"
rm -f "$OUT"/*-150.png

shoot() {
  local rect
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
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
  fail "cannot set LogPixels"
wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
  /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 || fail "cannot set LogPixels"
wineserver -w

start_desktop
launch_quirvenc_on_game
wait_until 40 window_shown "$KEY_DIALOG" || fail "the key dialog did not open"
sleep 0.5
shoot "$KEY_DIALOG" key-dialog
choose_keys hold Esquerra
wait_until 5 pointer_at_client $((57 * 2 + 28)) 15 || fail "the scan did not reach Esquerra"
sleep 0.2
shoot Quirvenc main-window-scanning
close_quirvenc
