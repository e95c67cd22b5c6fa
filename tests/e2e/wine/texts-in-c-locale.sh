#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# In the C locale (an empty environment, as in a minimal root or a
# container) the programs still show their accented texts as they are: the
# key dialog's check box and buttons, the main window's help line, and the
# Spanish texts in the next start. A screenshot of the key dialog is kept.
QUIRVENC_WINE_LOCALE=C
source "$(dirname "$0")/lib.sh"
OUT="$QUIRVENC_BUILD/screenshots"
mkdir -p "$OUT"
[[ "$(locale charmap)" == "ANSI_X3.4-1968" ]] || fail "the test did not run in the C locale"
start_desktop
remove_settings
start_quirvenc_on_game

probe control "$KEY_DIALOG" "Botó para (no s'allibera la tecla)" >/dev/null ||
  fail "no check box 'Botó para (no s'allibera la tecla)' in the key dialog"
rect=$(probe find "$KEY_DIALOG")
read -r x y w h <<<"$rect"
import -window root -crop "${w}x${h}+${x}+${y}" +repage "$OUT/key-dialog-c-locale.png" ||
  fail "cannot photograph the key dialog"
probe close "$KEY_DIALOG"
wait_until 5 window_gone "$KEY_DIALOG" || fail "the key dialog did not close"
probe control Quirvenc "Clic botó dret per obrir el menú" >/dev/null ||
  fail "the main window's help line is not 'Clic botó dret per obrir el menú'"
close_quirvenc

# Spanish, chosen through the user's settings file.
profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -name AppData ! -path '*/Public/*' -printf '%h\n')
mkdir -p "$profile/AppData/Roaming/Quirvenc"
printf '[Quirvenc]\r\nLlengua=CASTELLANO\r\n' >"$profile/AppData/Roaming/Quirvenc/Quirvenc.ini"
start_quirvenc_on_game_in "¿Qué teclas controlan el juego?"
probe control "¿Qué teclas controlan el juego?" "Botón parar (no se libera la tecla)" >/dev/null ||
  fail "no check box 'Botón parar (no se libera la tecla)' in the Spanish key dialog"
probe control Quirvenc "Clic botón derecho para abrir el menú" >/dev/null ||
  fail "the main window's help line is not 'Clic botón derecho para abrir el menú'"
probe close "¿Qué teclas controlan el juego?"
wait_until 5 window_gone "¿Qué teclas controlan el juego?" || fail "the Spanish key dialog did not close"
close_quirvenc
remove_settings
echo "texts in the C locale: passed"
