#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs quirvenc on the demo game from a Linux build folder.
#
#   bash entry/linux/run-on-demo-game.sh [BUILD_DIR]     (default build/linux)
#
# With a display ($DISPLAY answers): starts quirvenc with the demo game on its
# command line, for you to play; the game's key log goes to
# BUILD_DIR/demo-run/keys.log.
# Without one: runs the same on an Xvfb display with openbox, plays a short
# scripted session as a switch user would (keys chosen in the dialog with
# clicks, one switch press on the highlighted button, then Sortir from the
# menu), and leaves BUILD_DIR/demo-run/screenshot.png and keys.log.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/linux}
quirvenc=$build/entry/linux/quirvenc
game=$build/demo-game/linux/quirvenc-demo-game
out=$build/demo-run
[ -x "$quirvenc" ] && [ -x "$game" ] || { echo "build first: cmake --preset linux && cmake --build $build" >&2; exit 1; }
mkdir -p "$out"
: > "$out/keys.log"
export XDG_CONFIG_HOME=$out/config XDG_RUNTIME_DIR=$out/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "quirvenc on the demo game; the game's key log: $out/keys.log"
  exec "$quirvenc" "$PWD/$game" --log "$PWD/$out/keys.log"
fi

echo "no display: running under Xvfb with openbox"
# Where the controls sit in their windows comes from the window layouts.
layout_point=$build/tests/e2e/linux/quirvenc-layout-point
[ -x "$layout_point" ] || { echo "build first: cmake --build $build --target quirvenc-layout-point" >&2; exit 1; }
source scripts/test-desktop.sh
qpid=
cleanup() {
  [ -z "$qpid" ] || kill "$qpid" 2>/dev/null || true
  stop_test_desktop
}
trap cleanup EXIT
start_test_desktop --window-manager || exit 1
"$quirvenc" "$PWD/$game" --log "$PWD/$out/keys.log" >"$out/quirvenc.log" 2>&1 &
qpid=$!

wait_for() {  # wait_for TITLE-PATTERN: prints the window id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  echo "no window titled $1" >&2
  return 1
}
origin() {  # origin WINDOW: the client area's screen position, "x y"
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'
}
# point WINDOW FORM CONTROL: the control's centre on the screen, "x y"
point() {
  local x y cx cy
  read -r x y < <(origin "$1")
  read -r cx cy < <("$layout_point" "$2" "$3")
  echo "$((x + cx)) $((y + cy))"
}
click_at() { xdotool mousemove "$1" "$2" sleep 0.05 mousedown 1 sleep 0.03 mouseup 1 sleep 0.2; }
click_control() {  # click_control WINDOW CONTROL (of the key dialog)
  local x y
  read -r x y < <(point "$1" FormQuinesTeclesControlanElJoc "$2")
  click_at "$x" "$y"
}

dialog=$(wait_for "Quines tecles controlen el joc.")
sleep 0.5
click_control "$dialog" CheckBoxEspai
click_control "$dialog" CheckBoxEsquerra
click_control "$dialog" CheckBoxDreta
click_control "$dialog" CheckBoxBotoPara  # untick hold mode: taps
click_control "$dialog" BitBtn2           # D'acord
main=$(wait_for "Quirvenc")
sleep 3
# The switch: one press wherever the scan has put the pointer.
xdotool mousedown 1 sleep 0.03 mouseup 1
sleep 2
import -window root "$out/screenshot.png"
# Sortir from the pop-up menu: the game is closed by Escape, Alt+F4, Return.
read -r lx ly < <(point "$main" FormPrincipal LabelInformacio)  # the help line
xdotool mousemove "$lx" "$ly" click 3 sleep 0.4 key s
for _ in $(seq 100); do kill -0 "$qpid" 2>/dev/null || break; sleep 0.1; done
echo "screenshot: $out/screenshot.png"
echo "key log:    $out/keys.log"
cat "$out/keys.log"
