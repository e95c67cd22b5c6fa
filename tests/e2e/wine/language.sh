#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The language chosen in the menu is written to the user's own settings
# file, %APPDATA%\Quirvenc\Quirvenc.ini, and the next start reads it. A
# Quirvenc.ini left in the Windows folder is read while the user has no file
# of their own, and the user's file comes first once there is one.
source "$(dirname "$0")/lib.sh"
SPANISH_DIALOG="¿Qué teclas controlan el juego?"
SPANISH_LABEL="Clic botón derecho para abrir el menú"

in_spanish() { probe control Quirvenc "$SPANISH_LABEL" >/dev/null; }
user_file_says() { grep -qs "Llengua=$1" "$(user_settings_file)"; }
# The key dialog closed by its close box (a cancel), which needs no focus.
close_key_dialog() {
  probe close "$1" || fail "no key dialog '$1' to close"
  wait_until 10 window_gone "$1" || fail "the key dialog '$1' did not close"
}

start_desktop
remove_settings
start_quirvenc_on_game
close_key_dialog "$KEY_DIALOG"
[[ -z "$(user_settings_file)$(windows_settings_file)" ]] ||
  fail "a start without a choice wrote a settings file"

# Llengua (second line), its sub-menu, Castellano (second line there).
choose_menu_item 2 Right Down
wait_until 5 user_file_says CASTELLANO ||
  fail "%APPDATA%\\Quirvenc\\Quirvenc.ini does not hold Llengua=CASTELLANO"
grep -qi '^\[Quirvenc\]' "$(user_settings_file)" || fail "Quirvenc.ini lacks its section"
[[ -z "$(windows_settings_file)" ]] || fail "Quirvenc.ini was written to the Windows folder"
in_spanish || fail "the main window's label did not switch to Spanish"
close_quirvenc

start_quirvenc_on_game_in "$SPANISH_DIALOG"
in_spanish || fail "the next start is not in Spanish"
close_key_dialog "$SPANISH_DIALOG"
close_quirvenc

# Without the user's file, the one an older version left in the Windows
# folder is read.
user_file=$(user_settings_file)
rm -f "$user_file"
printf '[Quirvenc]\r\nLlengua=CASTELLANO\r\n' >"$WINEPREFIX/drive_c/windows/Quirvenc.ini"
start_quirvenc_on_game_in "$SPANISH_DIALOG"
in_spanish || fail "the Windows folder's Quirvenc.ini was not read"
close_key_dialog "$SPANISH_DIALOG"
close_quirvenc

# The user's own file (Catalan here) comes before the Windows folder's.
printf '[Quirvenc]\r\nLlengua=CATALA\r\n' >"$user_file"
start_quirvenc_on_game
in_spanish && fail "the Windows folder's file was read although the user has one"
close_key_dialog "$KEY_DIALOG"
close_quirvenc
remove_settings
echo "language saved per user and read back, the Windows folder's file read without it: passed"
