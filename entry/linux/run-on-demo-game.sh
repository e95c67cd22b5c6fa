#!/bin/bash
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
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
pids+=($!)
read -r -t 10 number <&3
export DISPLAY=:$number
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 1
"$quirvenc" "$PWD/$game" --log "$PWD/$out/keys.log" >"$out/quirvenc.log" 2>&1 &
qpid=$!
pids+=($qpid)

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
click_at() { xdotool mousemove "$1" "$2" sleep 0.05 mousedown 1 sleep 0.03 mouseup 1 sleep 0.2; }

dialog=$(wait_for "Quines tecles controlen el joc.")
sleep 0.5
read -r dx dy < <(origin "$dialog")
click_at $((dx + 8 + 16 + 20)) $((dy + 16 + 72 + 8))    # Espai
click_at $((dx + 184 + 16 + 20)) $((dy + 16 + 24 + 8))  # Esquerra
click_at $((dx + 184 + 16 + 20)) $((dy + 16 + 48 + 8))  # Dreta
click_at $((dx + 8 + 16 + 20)) $((dy + 152 + 16 + 8))   # untick hold mode: taps
click_at $((dx + 29 + 44)) $((dy + 288 + 16))           # D'acord
main=$(wait_for "Quirvenc")
sleep 3
read -r mx my < <(origin "$main")
# The switch: one press wherever the scan has put the pointer.
xdotool mousedown 1 sleep 0.03 mouseup 1
sleep 2
import -window root "$out/screenshot.png"
# Sortir from the pop-up menu: the game is closed by Escape, Alt+F4, Return.
xdotool mousemove $((mx + 100)) $((my + 70)) click 3 sleep 0.4 key s
for _ in $(seq 100); do kill -0 "$qpid" 2>/dev/null || break; sleep 0.1; done
echo "screenshot: $out/screenshot.png"
echo "key log:    $out/keys.log"
cat "$out/keys.log"
