#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the four windows under wine, for a person to look at:
# the credits box as the start-up splash and from the menu, the key dialog,
# the main window while it scans, the input level dialog. Saved as PNG in
# the build folder's screenshots/.
source "$(dirname "$0")/lib.sh"
OUT="$QUIRVENC_BUILD/screenshots"
mkdir -p "$OUT"
rm -f "$OUT"/*.png

# Saves the window titled $1 (its frame included) as $OUT/$2.png.
shoot() {
  local rect
  rect=$(probe find "$1") || fail "no window '$1' to photograph"
  read -r x y w h <<<"$rect"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$OUT/$2.png" ||
    fail "cannot photograph '$1'"
  echo "saved $OUT/$2.png (${w}x${h})"
}

start_desktop
remove_settings
launch_quirvenc_on_game
wait_until 10 window_shown "Parlant de..." || fail "no splash"
sleep 0.5
shoot "Parlant de..." splash
wait_until 30 window_shown "$KEY_DIALOG" || fail "the key dialog did not open"
sleep 0.5
shoot "$KEY_DIALOG" key-dialog

choose_keys hold Espai Esquerra Dreta
# Acció (item 1) is the first usable item: its caption turns yellow.
wait_until 5 pointer_at_client $((57 * 1 + 28)) 15 || fail "the scan did not reach Acció"
sleep 0.2
shoot Quirvenc main-window-scanning

choose_menu_item 4  # Control del volum del micròfon...
wait_until 5 window_shown "Nivell d'entrada d'audio" || fail "no input level dialog"
sleep 0.5
# Its creation put it at the corner a maximised window reaches, partly below
# this screen's edge (no taskbar here): photographed where it was put, and
# once more moved up into view.
shoot "Nivell d'entrada d'audio" input-level-dialog-as-placed
echo "screen and maximised sizes: $(probe metrics)"
probe move "Nivell d'entrada d'audio" 600 400 || fail "cannot move the input level dialog"
sleep 0.5
shoot "Nivell d'entrada d'audio" input-level-dialog

shoot_credits_box
close_quirvenc
ls "$OUT"
