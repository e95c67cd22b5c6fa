#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The per-user installer in a fresh wine prefix: in silent mode it installs
# without asking for elevation into the user's programs folder, adds the
# Start-menu shortcuts and registers its uninstaller for the user only; the
# practice-game shortcut starts the installed program, which shows its main
# window; the registered silent uninstaller removes it all again.
source "$(dirname "$0")/lib.sh"
: "${QUIRVENC_PACKAGES:?}"
# Every wine step but the prefix's making runs on the test's own display. A
# wine session's desktop keeps the display of the program that opened it,
# and the session outlives its last program by a few seconds: a program
# started then with a display, but in a session that a step without one
# opened (the installer, `wine reg`), cannot make a window at all.
start_desktop
shopt -s nullglob
setups=("$QUIRVENC_PACKAGES"/quirvenc-*-windows-setup.exe)
((${#setups[@]} == 1)) || fail "no single installer in $QUIRVENC_PACKAGES (made by scripts/package-windows.sh)"
SETUP=${setups[0]}

resources=$(probe resources "$(winpath "$SETUP")") || fail "cannot read the installer's resources"
grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$resources" ||
  fail "the installer's manifest does not ask to run as invoker (no elevation)"

# Every wine step is bounded, so a hang names its step.
step() { echo "$(date +%T) $*"; }
export WINEPREFIX="$WORK/prefix"
step "making a fresh prefix"
DISPLAY= timeout 120 wineboot -i >/dev/null 2>&1 || true
timeout 60 wineserver -w || fail "wine did not settle after making the prefix"
[[ -f "$WINEPREFIX/system.reg" ]] || fail "wineboot made no prefix"
profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -name AppData ! -path '*/Public/*' -printf '%h\n')
[[ -d "$profile" ]] || fail "the fresh prefix has no user profile"
INSTALLED="$profile/AppData/Local/Programs/Quirvenc"
MENU="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quirvenc"
KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quirvenc'

step "installing silently"
timeout 120 wine "$SETUP" /S || fail "the silent installer failed or did not end"
timeout 60 wineserver -w || fail "wine did not settle after the installer"
for file in quirvenc.exe keyguard.exe quirvenc-demo-game.exe LLEGEIX-ME.txt Uninstall.exe; do
  [[ -f "$INSTALLED/$file" ]] || fail "$file was not installed in the user's programs folder"
done
[[ -f "$MENU/Quirvenc.lnk" ]] || fail "no Start-menu shortcut Quirvenc"
practice=("$MENU"/Quirvenc\ *.lnk)
((${#practice[@]} == 1)) || fail "no Start-menu shortcut to the practice game"
# Nothing went where a standard user may not write.
[[ -z "$(find "$WINEPREFIX/drive_c/Program Files" "$WINEPREFIX/drive_c/Program Files (x86)" \
  "$WINEPREFIX/drive_c/ProgramData" "$WINEPREFIX/drive_c/windows" -iname '*quirvenc*' 2>/dev/null)" ]] ||
  fail "the installer wrote outside the user's folders"
grep -qi 'Uninstall\\\\Quirvenc\]' "$WINEPREFIX/system.reg" && fail "the uninstaller was registered for all users"
uninstall=$(wine reg query "$KEY" /v QuietUninstallString 2>/dev/null | tr -d '\r' |
  sed -nE 's/^ *QuietUninstallString +REG_SZ +//p')
[[ "$uninstall" == *'Uninstall.exe" /S' ]] || fail "no quiet uninstall command registered for the user: '$uninstall'"

step "starting the practice-game shortcut"
rm -f "$WORK/KEYS.LOG"
wine start /unix "${practice[0]}" >"$WORK/start.out" 2>&1 || fail "the practice-game shortcut did not start"
wait_until 30 window_shown "$KEY_DIALOG" || fail "the installed program did not open its key dialog"
window_shown Quirvenc || fail "the installed program's main window is not shown"
probe close "$KEY_DIALOG"
wait_until 10 window_gone "$KEY_DIALOG" || fail "the key dialog did not close"
probe close Quirvenc || fail "no main window to close"
wait_until 20 window_gone Quirvenc || fail "the installed program did not end"
# No window was chosen in the key dialog, so the practice game is left
# running: it goes with the rest of this wine session.
wineserver -k
timeout 60 wineserver -w || true

# The registered command, as Windows' settings run it.
exe=${uninstall%\" /S}
exe=${exe#\"}
step "uninstalling silently"
timeout 60 wine "$exe" /S || fail "the silent uninstaller failed or did not end"
# The uninstaller runs from a copy of itself, and returns before it ends.
gone() { [[ ! -e "$INSTALLED" && ! -e "$MENU" ]]; }
wait_until 30 gone || fail "the uninstaller left $(ls "$INSTALLED" "$MENU" 2>&1 | tr '\n' ' ')"
wine reg query "$KEY" >/dev/null 2>&1 && fail "the uninstaller's registration is still there"
echo "per-user installer and uninstaller: passed"
