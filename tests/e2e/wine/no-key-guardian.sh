#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quirvenc.exe with no keyguard.exe beside it: it says once, in the
# interface language, that it has no key guardian, and goes on (the key
# dialog, the scan, a held key) without a second word when a press tries
# for a guardian again.
source "$(dirname "$0")/lib.sh"

alone="$WORK/alone"
mkdir -p "$alone"
cp "$QUIRVENC_EXE" "$alone/quirvenc.exe"
QUIRVENC_EXE="$alone/quirvenc.exe"
NOTICE="Quirvenc - keyguard"
notices() { xdotool search --onlyvisible --name "^$NOTICE\$" 2>/dev/null | wc -l; }

start_desktop
remove_settings
start_quirvenc_on_game
wait_until 15 probe message "$NOTICE" >"$WORK/notice.txt" || fail "no word of the missing guardian"
tr -d '\r' <"$WORK/notice.txt"
grep -q "guardià de les tecles" "$WORK/notice.txt" || fail "the notice is not in Catalan"
# The helper reads it and closes it.
probe close "$NOTICE"
wait_until 5 window_gone "$NOTICE" || fail "the notice did not close"
choose_keys hold Esquerra
wait_until 5 pointer_at_client $((57 * 2 + 28)) 15 || fail "the pointer is not on Esquerra"
xdotool click 1
wait_until 5 log_has "down Left" || fail "the game did not receive the left arrow"
sleep 1
(($(notices) == 0)) || fail "the missing guardian was told of again"
echo "no key guardian under wine: passed"
