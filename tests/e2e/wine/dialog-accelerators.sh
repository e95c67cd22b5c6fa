#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The underlined letters work in the key dialog with Alt, as Windows' dialog
# manager makes them work: Alt+M (Tecles de &moviment) moves the focus into
# the group without ticking anything, Alt+E and Alt+B tick Esquerra and Baixa,
# Alt+N unticks "Botó para", Alt+A presses D'acord. The scan then visits
# Esquerra and Baixa in tap mode.
source "$(dirname "$0")/lib.sh"
start_desktop
remove_settings
start_quirvenc_on_game

is_checked() { [[ "$(probe checked "$KEY_DIALOG" "$1")" == "$2" ]]; }
focus_is() { [[ "$(probe focus "$KEY_DIALOG")" == "$KEY_DIALOG|$1" ]]; }

keys_to "$KEY_DIALOG" alt+m
wait_until 5 focus_is "&Esquerra" || fail "Alt+M did not move the focus to Esquerra: $(probe focus "$KEY_DIALOG")"
is_checked Esquerra 0 || fail "Alt+M ticked Esquerra"
keys_to "$KEY_DIALOG" alt+e
wait_until 5 is_checked Esquerra 1 || fail "Alt+E did not tick Esquerra"
keys_to "$KEY_DIALOG" alt+b
wait_until 5 is_checked Baixa 1 || fail "Alt+B did not tick Baixa"
wait_until 5 focus_is "&Baixa" || fail "Alt+B did not move the focus to Baixa"
keys_to "$KEY_DIALOG" alt+n
wait_until 5 is_checked "Botó para (no s'allibera la tecla)" 0 || fail "Alt+N did not untick Botó para"
for caption in Shift Espai Return Dreta Puja "Pausar escaneig"; do
  is_checked "$caption" 0 || fail "$caption was ticked by another letter"
done
keys_to "$KEY_DIALOG" alt+a
wait_until 5 window_gone "$KEY_DIALOG" || fail "Alt+A did not press D'acord"

wait_until 5 pointer_at_client $((57 * 5 + 28)) 15 || fail "the scan does not visit Baixa"
wait_until 5 pointer_at_client $((57 * 2 + 28)) 15 || fail "the scan does not visit Esquerra"
close_quirvenc
echo "accelerators in the key dialog: passed"
