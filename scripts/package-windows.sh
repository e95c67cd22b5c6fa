#!/bin/bash
# Cross-builds quirvenc.exe and quirvenc-demo-game.exe with Debian's
# mingw-w64 (x86_64) and packs them with a short read-me into
# build/windows/quirvenc-windows.zip. Each program is one self-contained file:
# the check below refuses a program that needs a DLL beyond Windows' own.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset windows >/dev/null
cmake --build build/windows -j2 --target quirvenc quirvenc-demo-game

stage=build/windows/package/Quirvenc
rm -rf build/windows/package
mkdir -p "$stage"
cp build/windows/entry/win32/quirvenc.exe "$stage/quirvenc.exe"
cp build/windows/demo-game/win32/quirvenc-demo-game.exe "$stage/quirvenc-demo-game.exe"
x86_64-w64-mingw32-strip "$stage"/*.exe

system_dlls='^(kernel32|user32|gdi32|shell32|comctl32|comdlg32|winmm|msimg32|msvcrt|advapi32)\.dll$'
for exe in "$stage"/*.exe; do
  while read -r dll; do
    if ! [[ "${dll,,}" =~ $system_dlls ]]; then
      echo "$exe needs $dll, which Windows does not ship" >&2
      exit 1
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
done

printf '%s\r\n' \
  "Quirvenc - jocs de teclat amb un sol polsador" \
  "" \
  "quirvenc.exe            el programa. Doneu-li el joc com a argument:" \
  "                        quirvenc.exe C:\\Jocs\\joc.exe" \
  "                        sense argument, pregunta quin programa cal obrir." \
  "quirvenc-demo-game.exe  un joc de prova per practicar (fletxes, Espai," \
  "                        Shift, Retorn; Esc obre la pausa)." \
  "" \
  "Per provar-ho: quirvenc.exe quirvenc-demo-game.exe" \
  "Clic amb el boto dret sobre la finestra de Quirvenc per obrir el menu." \
  "La llengua triada es desa a Quirvenc.ini, a la carpeta de Windows." \
  "" \
  "Quirvenc lets a single-switch user play keyboard games. Start it with the" \
  "game as its argument (quirvenc.exe quirvenc-demo-game.exe to practise)." \
  "Both programs are single files: no installation, no DLLs." \
  >"$stage/LLEGEIX-ME.txt"

rm -f build/windows/quirvenc-windows.zip
(cd build/windows/package && zip -q -r ../quirvenc-windows.zip Quirvenc)
unzip -l build/windows/quirvenc-windows.zip
