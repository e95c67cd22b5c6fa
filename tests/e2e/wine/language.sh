#!/bin/bash
# The language chosen in the menu is written to Quirvenc.ini in the prefix's
# Windows folder, and the next start reads it: the key dialog and the main
# window come up in Spanish.
source "$(dirname "$0")/lib.sh"
start_desktop
remove_settings
start_quirvenc_on_game
cancel_key_dialog
[[ -z "$(settings_file)" ]] || fail "a start without a choice wrote the settings file"

# Llengua (second line), its sub-menu, Castellano (second line there).
choose_menu_item 2 Right Down
wait_until 5 bash -c "grep -qs 'Llengua=CASTELLANO' \"\$(find '$WINEPREFIX/drive_c/windows' -maxdepth 1 -iname quirvenc.ini)\"" ||
  fail "Quirvenc.ini does not hold Llengua=CASTELLANO"
grep -qi '^\[Quirvenc\]' "$(settings_file)" || fail "Quirvenc.ini lacks its section"
probe control Quirvenc "Clic botón derecho para abrir el menú" >/dev/null ||
  fail "the main window's label did not switch to Spanish"
close_quirvenc

start_quirvenc_on_game_in "¿Qué teclas controlan el juego?"
probe control Quirvenc "Clic botón derecho para abrir el menú" >/dev/null ||
  fail "the next start is not in Spanish"
keys_to "¿Qué teclas controlan el juego?" Escape
close_quirvenc
remove_settings
echo "language saved and read back: passed"
