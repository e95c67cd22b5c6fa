#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The per-user installer in a fresh wine prefix: shown, it opens on the
# licence page (the GPL); in silent mode it installs without asking for
# elevation into the user's programs folder with the licence and the guides,
# adds the Start-menu shortcuts (the guide's named in the installer's
# language) and registers its uninstaller for the user only, with its
# publisher, help link and estimated size; the
# practice-game shortcut starts the installed program, which shows its main
# window; the registered silent uninstaller removes it all again.
source "$(dirname "$0")/lib.sh"
# Every wine step but the prefix's making runs on the test's own display. A
# wine session's desktop keeps the display of the program that opened it,
# and the session outlives its last program by a few seconds: a program
# started then with a display, but in a session that a step without one
# opened (the installer, `wine reg`), cannot make a window at all.
start_desktop
shopt -s nullglob
find_setup

resources=$(probe resources "$(winpath "$SETUP")") || fail "cannot read the installer's resources"
grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$resources" ||
  fail "the installer's manifest does not ask to run as invoker (no elevation)"

step "making a fresh prefix"
make_fresh_prefix "$WORK/prefix"
INSTALLED="$profile/AppData/Local/Programs/Quirvenc"
MENU="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quirvenc"
KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quirvenc'

# Under the test's C locale wine's language is English, which the
# installer lists: its texts and the guide's shortcut are English.
step "showing the installer's first page"
wine "$SETUP" >"$WORK/setup-shown.out" 2>&1 &
setup_pid=$!
# Its title is NSIS's own ("Quirvenc Setup", with a trailing space under
# wine): the foreground window's, once it names Quirvenc.
setup_in_front() { [[ "$(probe foreground)" == Quirvenc* ]]; }
wait_until 60 setup_in_front || fail "the installer did not show its window"
setup_title=$(probe foreground)
wait_until 10 probe shows-text "$setup_title" "GNU GENERAL PUBLIC LICENSE" ||
  fail "the installer's first page does not show the licence"
probe shows-text "$setup_title" "Version 3, 29 June 2007" ||
  fail "the licence page does not show the GPL version 3"
probe close "$setup_title" || fail "cannot close the installer"
wait_until 20 window_gone "$setup_title" || fail "the installer did not close"
wait "$setup_pid" || true
timeout 60 wineserver -w || fail "wine did not settle after the shown installer"
[[ ! -e "$INSTALLED" ]] || fail "the installer closed on its licence page installed something"

step "installing silently"
timeout 120 wine "$SETUP" /S || fail "the silent installer failed or did not end"
timeout 60 wineserver -w || fail "wine did not settle after the installer"
for file in quirvenc.exe keyguard.exe quirvenc-demo-game.exe LLEGEIX-ME.txt LICENSE.txt THIRD-PARTY.txt \
  Uninstall.exe guia/guia-ca.html guia/guia-es.html guia/guide-en.html; do
  [[ -f "$INSTALLED/$file" ]] || fail "$file was not installed in the user's programs folder"
done
# Every picture the guides' pages show is installed beside them.
for page in "$INSTALLED"/guia/*.html; do
  for picture in $(grep -o 'src="[^"]*"' "$page" | sed 's/^src="//; s/"$//'); do
    [[ -f "$INSTALLED/guia/$picture" ]] || fail "$(basename "$page") shows $picture, not installed"
  done
done
guide_link="$MENU/User guide.lnk"
[[ -f "$guide_link" ]] || fail "no Start-menu shortcut \"User guide\" (the English installer's name)"
# The target's last part, in the link's item list (8-bit and UTF-16 names).
target_names=$(strings -a "$guide_link"; strings -a -e l "$guide_link")
grep -q '\\guia\\guide-en\.html$' <<<"$target_names" || fail "the guide's shortcut does not open the English guide"
value() {
  wine reg query "$KEY" /v "$1" 2>/dev/null | tr -d '\r' | sed -nE "s/^ *$1 +REG_[A-Z_]+ +//p"
}
# reg.exe prints in the console's code page: the publisher's accented name
# is read from the user's registry file, where wine writes í and é as \xed
# and \xe9.
timeout 60 wineserver -w || true
grep -qF '"Publisher"="Mart\xed Venc\xe9"' "$WINEPREFIX/user.reg" ||
  fail "the registered publisher is $(grep -a '"Publisher"=' "$WINEPREFIX/user.reg" || echo none)"
help_link=$(value HelpLink)
[[ "$help_link" == *'\guia\guide-en.html' ]] || fail "the registered help link is '$help_link'"
# EstimatedSize is in KiB, as the installed folder measures.
size=$(($(value EstimatedSize)))
installed_size=$(du -sk "$INSTALLED" | cut -f1)
((size > 0 && size * 10 >= installed_size * 9 && size * 10 <= installed_size * 11)) ||
  fail "the estimated size, $size KiB, is not the installed folder's $installed_size KiB"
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
wait_for_window "$KEY_DIALOG" || fail "the installed program did not open its key dialog"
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
