#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds quirvenc.exe, its key guardian keyguard.exe and
# quirvenc-demo-game.exe with Debian's
# mingw-w64 (x86_64) and makes the two Windows packages in build/packages/:
#   quirvenc-VERSION-windows-setup.exe  the per-user installer (NSIS)
#   quirvenc-VERSION-windows.zip        the portable copy, with a short read-me,
#                                       the licence and the guides
# Each program is one self-contained file: the check below refuses a program
# that needs a DLL beyond Windows' own.
#
# --no-build packs what the build folder holds (the installer test does so).
# QUIRVENC_WINDOWS_BUILD and QUIRVENC_PACKAGES name other folders.
# QUIRVENC_SIGNING_CERT, naming a certificate file, has every program, the
# installer and its uninstaller signed (scripts/sign-windows-file.sh);
# without it the packages are unsigned and their read-me says so.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QUIRVENC_WINDOWS_BUILD:-build/windows}
packages=${QUIRVENC_PACKAGES:-build/packages}

version=$(sed -nE 's/^project\(Quirvenc[[:space:]]+VERSION[[:space:]]+([0-9.]+).*/\1/p' CMakeLists.txt)
[[ -n "$version" ]] || { echo "no project version in CMakeLists.txt" >&2; exit 1; }
# The publisher, and the help address when the build was given one
# (cmake/PublicAddresses.cmake).
publisher=$(sed -nE 's/^set\(QUIRVENC_DEVELOPER_NAME "(.*)"\)$/\1/p' cmake/PublicAddresses.cmake)
[[ -n "$publisher" ]] || { echo "no developer name in cmake/PublicAddresses.cmake" >&2; exit 1; }
file_version=$version
while [[ $(tr -cd . <<<"$file_version" | wc -c) -lt 3 ]]; do file_version+=.0; done

if [[ "${1:-}" != "--no-build" ]]; then
  cmake --preset windows >/dev/null
  cmake --build "$build" -j2 --target quirvenc keyguard quirvenc-demo-game
fi
help_url=$(sed -n 's/^QUIRVENC_HELP_URL:STRING=//p' "$build/CMakeCache.txt" 2>/dev/null || true)

stage=$build/package/Quirvenc
rm -rf "$build/package"
mkdir -p "$stage" "$packages"
packages=$(cd "$packages" && pwd)
cp "$build/entry/win32/quirvenc.exe" "$stage/quirvenc.exe"
# Beside quirvenc.exe, where quirvenc.exe looks for it.
cp "$build/entry/win32/keyguard.exe" "$stage/keyguard.exe"
cp "$build/demo-game/win32/quirvenc-demo-game.exe" "$stage/quirvenc-demo-game.exe"
x86_64-w64-mingw32-strip "$stage"/*.exe
signer=$PWD/scripts/sign-windows-file.sh
if [[ -n "${QUIRVENC_SIGNING_CERT:-}" ]]; then
  for exe in "$stage"/*.exe; do bash "$signer" "$exe"; done
  sign_installer=(-DSIGN="bash \"$signer\"")
  unsigned_note=()
else
  sign_installer=()
  unsigned_note=(
    "Aquests programes no estan signats. El Windows pot mostrar \"El Windows ha"
    "protegit l'ordinador\": feu clic a \"Mes informacio\" i despres a"
    "\"Executa igualment\"."
    "These programs are not signed. Windows may show \"Windows protected your"
    "PC\": click \"More info\", then \"Run anyway\"."
    "")
fi
# The licence and what of others the programs carry, with Windows' line ends;
# the guides as web pages (Windows has no Markdown viewer).
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
sed 's/$/\r/' THIRD-PARTY >"$stage/THIRD-PARTY.txt"
/usr/bin/python3 packaging/windows/guides_to_html.py docs "$stage/guia"

# Every Windows since 7 ships these (hid and xinput9_1_0 serve the gamepad
# and joystick switches, ole32 and oleaut32 the names screen readers read).
system_dlls='^(kernel32|user32|gdi32|shell32|comctl32|comdlg32|winmm|msimg32|msvcrt|advapi32|hid|xinput9_1_0|ole32|oleaut32)\.dll$'
for exe in "$stage"/*.exe; do
  while read -r dll; do
    if ! [[ "${dll,,}" =~ $system_dlls ]]; then
      echo "$exe needs $dll, which Windows does not ship" >&2
      exit 1
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
done

printf '%s\r\n' \
  "Quirvenc $version - jocs de teclat amb un sol polsador" \
  "" \
  "quirvenc.exe            el programa. Doneu-li el joc com a argument:" \
  "                        quirvenc.exe C:\\Jocs\\joc.exe" \
  "                        sense argument, pregunta quin programa cal obrir." \
  "quirvenc-demo-game.exe  un joc de prova per practicar (fletxes, Espai," \
  "                        Shift, Retorn; Esc obre la pausa)." \
  "keyguard.exe            l'engega quirvenc.exe: deixa anar les tecles si" \
  "                        Quirvenc s'atura de cop. Cal que sigui al costat." \
  "" \
  "Per provar-ho: quirvenc.exe quirvenc-demo-game.exe" \
  "Clic amb el boto dret sobre la finestra de Quirvenc per obrir el menu." \
  "La llengua triada es desa a %APPDATA%\\Quirvenc\\Quirvenc.ini." \
  "" \
  "Quirvenc lets a single-switch user play keyboard games. Start it with the" \
  "game as its argument (quirvenc.exe quirvenc-demo-game.exe to practise)." \
  "keyguard.exe, started by quirvenc.exe, lets go of any key held should" \
  "Quirvenc be killed; keep it beside quirvenc.exe." \
  "The programs are single files: no installation, no DLLs. The language" \
  "chosen is kept in %APPDATA%\\Quirvenc\\Quirvenc.ini." \
  "" \
  "Guia d'us / Guia de uso / User guide: guia\\guia-ca.html, guia-es.html," \
  "guide-en.html. Llicencia / Licence: LICENSE.txt (GPL-3.0-or-later)." \
  "${unsigned_note[@]}" \
  >"$stage/LLEGEIX-ME.txt"

zip_file=$packages/quirvenc-$version-windows.zip
rm -f "$zip_file"
(cd "$build/package" && zip -q -r "$zip_file" Quirvenc)
unzip -l "$zip_file"

setup_file=$packages/quirvenc-$version-windows-setup.exe
# The publisher's accented name reaches makensis as UTF-8 whatever the
# caller's locale (an empty environment has none, and makensis refuses it).
LC_ALL=C.UTF-8 makensis -V2 -INPUTCHARSET UTF8 \
  -DVERSION="$version" -DFILE_VERSION="$file_version" \
  -DSTAGE="$(cd "$stage" && pwd)" -DICON="$PWD/resources/windows/quirvenc.ico" \
  -DPUBLISHER="$publisher" ${help_url:+-DHELP_URL="$help_url"} \
  -DOUTFILE="$setup_file" "${sign_installer[@]}" packaging/windows/quirvenc.nsi
ls -l "$setup_file"
