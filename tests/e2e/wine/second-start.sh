#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One quirvenc.exe per user and session: a second start hands its command
# line to the first and ends. Without a game it leaves one main window and
# one game; with a game the first closes its game and launches the new one,
# then asks for its keys, as "Carregar joc..." does.
source "$(dirname "$0")/lib.sh"

visible_count() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }

start_desktop
remove_settings
start_quirvenc_on_game
choose_keys hold Esquerra

timeout 30 wine "$QUIRVENC_EXE" >"$WORK/second.out" 2>&1 ||
  fail "the second start without a game did not hand over and end"
sleep 2
[[ $(visible_count Quirvenc) == 1 ]] || fail "not one main window: $(visible_count Quirvenc)"
[[ $(visible_count "$GAME_TITLE") == 1 ]] || fail "not one game: $(visible_count "$GAME_TITLE")"
window_gone "$KEY_DIALOG" || fail "the second start opened a key dialog"
kill -0 "$QUIRVENC_PID" || fail "the first quirvenc.exe ended"

# The game's title stays one word: the command-line rule upper-cases the
# text it passes on.
timeout 30 wine "$QUIRVENC_EXE" "$(winpath "$GAME_EXE")" --title Segon-joc \
  --log "$(winpath "$WORK")\\SECOND.LOG" >"$WORK/third.out" 2>&1 ||
  fail "the second start with a game did not hand over and end"
wait_until 15 log_has "exit" || fail "the first game was not closed"
wait_until 20 window_shown "SEGON-JOC" || fail "the handed game did not start"
wait_until 20 window_shown "$KEY_DIALOG" || fail "no key dialog for the handed game"
[[ $(visible_count Quirvenc) == 1 ]] || fail "not one main window after the hand-over"
choose_keys hold Esquerra

# A game named by a path relative to the second start's own folder: the
# second start makes it full, so the first (in another folder) starts it.
mkdir -p "$WORK/relatiu"
cp "$GAME_EXE" "$WORK/relatiu/joc-relatiu.exe"
(cd "$WORK" && timeout 30 wine "$QUIRVENC_EXE" 'relatiu\joc-relatiu.exe' --title Tercer-joc \
  >"$WORK/fourth.out" 2>&1) ||
  fail "the second start with a relative game did not hand over and end"
wait_until 20 window_shown "TERCER-JOC" || fail "the game named by a relative path did not start"
echo "second start under wine: passed"
