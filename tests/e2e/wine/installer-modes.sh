#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer in a fresh wine prefix, beyond the per-user install that
# installer.sh checks: /ALLUSERS installs for everyone (Program Files, the
# common Start menu, registered under HKLM and not for the user) and its
# registered uninstaller removes it; an install or an uninstall while
# Quirvenc runs changes no file (exit code 5 for the installer), and
# succeeds once Quirvenc has closed.
source "$(dirname "$0")/lib.sh"
start_desktop
shopt -s nullglob
find_setup

step "making a fresh prefix"
make_fresh_prefix "$WORK/prefix"
KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall\Quirvenc'
registered_in() { wine reg query "$1\\$KEY" /v InstallLocation >/dev/null 2>&1; }
quiet_uninstall_in() {
  wine reg query "$1\\$KEY" /v QuietUninstallString 2>/dev/null | tr -d '\r' |
    sed -nE 's/^ *QuietUninstallString +REG_SZ +//p'
}
# Runs a registered quiet uninstall command; it runs from a copy of itself
# and returns before it ends.
uninstall_with() {
  local exe=${1%\" /S}
  exe=${exe#\"}
  timeout 60 wine "$exe" /S || fail "the silent uninstaller failed or did not end"
}

step "installing for everyone"
FOR_ALL="$WINEPREFIX/drive_c/Program Files/Quirvenc"
COMMON_MENU="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quirvenc"
timeout 120 wine "$SETUP" /S /ALLUSERS || fail "the silent install for everyone failed (status $?)"
timeout 60 wineserver -w || fail "wine did not settle after the installer"
for file in quirvenc.exe quirvenc-demo-game.exe LLEGEIX-ME.txt Uninstall.exe; do
  [[ -f "$FOR_ALL/$file" ]] || fail "$file was not installed under Program Files"
done
[[ -f "$COMMON_MENU/Quirvenc.lnk" ]] || fail "no shortcut in the common Start menu"
[[ -z "$(find "$profile/AppData" -iname '*quirvenc*' 2>/dev/null)" ]] ||
  fail "the install for everyone wrote into the user's folders"
registered_in HKLM || fail "the install for everyone is not registered under HKLM"
registered_in HKCU && fail "the install for everyone was registered for the user"
uninstall=$(quiet_uninstall_in HKLM)
[[ "$uninstall" == *'Program Files\Quirvenc\Uninstall.exe" /S' ]] ||
  fail "no quiet uninstall command under HKLM: '$uninstall'"
step "uninstalling for everyone"
uninstall_with "$uninstall"
gone_for_all() { [[ ! -e "$FOR_ALL" && ! -e "$COMMON_MENU" ]] && ! registered_in HKLM; }
wait_until 30 gone_for_all || fail "the uninstaller left the install for everyone behind"

step "installing for the user, then again while Quirvenc runs"
INSTALLED="$profile/AppData/Local/Programs/Quirvenc"
timeout 120 wine "$SETUP" /S || fail "the per-user install failed"
timeout 60 wineserver -w || true
[[ -f "$INSTALLED/quirvenc.exe" ]] || fail "the per-user install put no quirvenc.exe in place"
# The installed files as an older version would have left them.
printf 'old\r\n' >"$INSTALLED/LLEGEIX-ME.txt"
# Every installed file, the guides' folder included.
installed_sums() { (cd "$INSTALLED" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
before=$(installed_sums)
WINEDEBUG=fixme-all wine "$INSTALLED/quirvenc.exe" "$(winpath "$GAME_EXE")" \
  >>"$WORK/quirvenc.out" 2>&1 &
QUIRVENC_PID=$!
STARTED_PIDS+=("$QUIRVENC_PID")
wait_until 120 shown_or_ended "$KEY_DIALOG" || fail "the installed Quirvenc did not open its key dialog"
quirvenc_running || fail "the installed Quirvenc ended before its key dialog opened"

status=0
timeout 120 wine "$SETUP" /S || status=$?
((status == 5)) || fail "installing while Quirvenc runs ended with status $status, not 5"
[[ "$(installed_sums)" == "$before" ]] ||
  fail "installing while Quirvenc runs changed installed files"
step "uninstalling while Quirvenc runs"
uninstall_with "$(quiet_uninstall_in HKCU)"
sleep 5  # the copy it runs from would have removed the files by now
[[ "$(installed_sums)" == "$before" ]] ||
  fail "uninstalling while Quirvenc runs removed or changed installed files"
registered_in HKCU || fail "uninstalling while Quirvenc runs removed its registration"

step "closing Quirvenc, then installing again"
probe close "$KEY_DIALOG"
wait_until 10 window_gone "$KEY_DIALOG" || fail "the key dialog did not close"
probe close Quirvenc || fail "no main window to close"
wait_until 20 window_gone Quirvenc || fail "the installed Quirvenc did not end"
wait "$QUIRVENC_PID" || true
timeout 120 wine "$SETUP" /S || fail "installing once Quirvenc has closed failed (status $?)"
grep -q Quirvenc "$INSTALLED/LLEGEIX-ME.txt" || fail "the new install did not replace the old files"
echo "installer for everyone and with Quirvenc running: passed"
