#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: focus-kept.sh tap|hold
# Over several selections the game keeps the keyboard focus: after the first
# raise its log shows every key and not one "focus out", a click on a scan
# button never makes Quirvenc's window the X focus or wine's foreground, and
# the player's own keyboard still reaches the game (X focus and wine's
# foreground agree).
source "$(dirname "$0")/lib.sh"
mode=${1:?tap or hold}
start_desktop
remove_settings
start_quirvenc_on_game

choose_keys "$mode" Esquerra Dreta

on_arrow() { pointer_at_client $((57 * 2 + 28)) 15 || pointer_at_client $((57 * 3 + 28)) 15; }
downs() { grep -c '^down ' "$WORK/KEYS.LOG" || true; }
more_downs_than() { (($(downs) > $1)); }
more_ups_of_than() { (($(log_count "up $1") > $2)); }

selections=0
for round in 1 2 3 4; do
  wait_until 5 on_arrow || fail "the pointer never rested on Esquerra or Dreta"
  before=$(downs)
  declare -A ups_before=([Left]=$(log_count "up Left") [Right]=$(log_count "up Right"))
  xdotool click 1
  selections=$((selections + 1))
  # The scan may have stepped on between the look and the click: the key
  # is the one the game received.
  wait_until 5 more_downs_than "$before" || fail "round $round: no key-down in the game"
  key=$(grep '^down ' "$WORK/KEYS.LOG" | tail -n 1 | cut -d' ' -f2)
  ups=${ups_before[$key]}
  if [[ "$mode" == hold ]]; then
    wait_until 5 pointer_at_client 28 15 || fail "round $round: the scan did not go to Para"
    more_ups_of_than "$key" "$ups" && fail "round $round: $key went up before Para"
    xdotool click 1
    selections=$((selections + 1))
  fi
  wait_until 5 more_ups_of_than "$key" "$ups" || fail "round $round: no key-up of $key"
  [[ "$(x_focus_name)" != Quirvenc ]] || fail "round $round: the click gave Quirvenc the X focus"
  [[ "$(probe foreground)" == "$GAME_TITLE" ]] || fail "round $round: the game is not in front"
done

# The log from the first key event on: only keys, no focus change.
first=$(grep -nm1 '^down ' "$WORK/KEYS.LOG" | cut -d: -f1)
if tail -n "+$first" "$WORK/KEYS.LOG" | grep -q '^focus'; then
  fail "the game lost the focus during the $selections selections"
fi
wait_until 3 focus_agrees_on "$GAME_TITLE" ||
  fail "X focus on '$(x_focus_name)' but wine's foreground is '$(probe foreground)'"
# The player's own keyboard reaches the game too.
xdotool key Up
wait_until 3 log_has "up Up" || fail "a key typed on the keyboard did not reach the game"

# Tap mode: the helper clicks into the pause field, Quirvenc takes the focus
# on purpose and the keys typed land in the field; the next selection gives
# the focus back to the game, X focus included. (The pointer rests a moment
# first, as a hand's does; a scan step may put it back on a button meanwhile,
# and then the click is a selection and the helper tries again.)
if [[ "$mode" == tap ]]; then
  pause_field=$(probe client Quirvenc 275 72)
  for attempt in 1 2 3 4; do
    # shellcheck disable=SC2086
    move_pointer $pause_field
    sleep 0.3
    # shellcheck disable=SC2086
    pointer_is $pause_field || continue
    xdotool click --repeat 2 1 # a double click selects the number
    wait_until 3 focus_agrees_on Quirvenc && break
  done
  focus_agrees_on Quirvenc || fail "a click into the pause field did not focus Quirvenc"
  xdotool type 20
  wait_until 3 eval '[[ "$(probe text-at Quirvenc 275 72)" == 20 ]]' ||
    fail "typing into the pause field gave '$(probe text-at Quirvenc 275 72)'"
  wait_until 5 on_arrow || fail "the pointer never came back to Esquerra or Dreta"
  before=$(downs)
  xdotool click 1
  wait_until 5 more_downs_than "$before" || fail "no key-down after the field was used"
  wait_until 3 focus_agrees_on "$GAME_TITLE" ||
    fail "after the field, X focus on '$(x_focus_name)', wine's foreground '$(probe foreground)'"
  xdotool key Down
  wait_until 3 log_has "up Down" || fail "after the field, the keyboard does not reach the game"
fi

close_quirvenc
wait_until 10 log_has "exit" || fail "the game was not closed"
echo "focus kept over $selections selections ($mode mode): passed"
