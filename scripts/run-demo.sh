#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The run command: on a fresh Debian 12 machine, as root, installs what
# building and running need (scripts/setup-run.sh, not the tests' stack),
# builds the Linux program into build/run and runs Quirvenc on its demo game
# on your display, saying first what you will see and what to tick.
#
# Through sudo, only the set-up runs as root: the build and the game run as
# the user who called sudo (SUDO_USER), so the tree keeps no file of root's.
# Without a display it builds, then says so and how to get one; it does not
# play on a hidden one.
#
#   bash scripts/run-demo.sh            (as root, or through sudo)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/run

if [ "${1:-}" != "--built-as-user" ] && [ "$(id -u)" = 0 ]; then
  sh scripts/setup-run.sh
  user=${SUDO_USER:-}
  if [ -n "$user" ] && [ "$user" != root ]; then
    if ! runuser -u "$user" -- test -w . || { [ -e "$build" ] && ! runuser -u "$user" -- test -w "$build"; }; then
      echo "run-demo: $user cannot write in $PWD or its $build (left by root?);" \
        "give them back (chown -R $user $PWD) and run this again" >&2
      exit 1
    fi
    echo "run-demo: building and running as $user, who called sudo"
    home=$(getent passwd "$user" | cut -d: -f6)
    exec runuser -u "$user" -- env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" \
      USER="$user" LOGNAME="$user" ${LANG:+LANG="$LANG"} \
      ${DISPLAY:+DISPLAY="$DISPLAY"} ${XAUTHORITY:+XAUTHORITY="$XAUTHORITY"} \
      ${WAYLAND_DISPLAY:+WAYLAND_DISPLAY="$WAYLAND_DISPLAY"} \
      bash scripts/run-demo.sh --built-as-user
  fi
fi

cmake --preset run >/dev/null
cmake --build "$build" -j"$(nproc)" --target quirvenc quirvenc-demo-game

quirvenc=$build/entry/linux/quirvenc
game=$build/demo-game/linux/quirvenc-demo-game
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  cat <<EOF

Built, but there is no display here${DISPLAY:+ (DISPLAY=$DISPLAY does not answer)}:
Quirvenc is a desktop program and needs one to show its windows.
- Run this command from a terminal in your desktop session (X11, or Wayland
  with XWayland): sudo bash scripts/run-demo.sh keeps your display.
- Under su the display is not passed on: use sudo, or
  su --whitelist-environment=DISPLAY,XAUTHORITY.
- Over ssh, connect with ssh -X.
Then, or from your own session without root:
  $quirvenc $game
EOF
  exit 0
fi

cat <<EOF

What you will see:
- the demo game, a window "Joc de prova" with a square that the arrow keys
  move, and Quirvenc's small window at the top right: six big buttons
  (Para, Acció, Esquerra, Dreta, Puja, Baixa), scanned one after another
  once the keys are chosen;
- after three seconds, the dialog "Quines tecles controlen el joc?" (which
  keys control the game?). Tick "Espai", "Esquerra" and "Dreta", pick
  "Joc de prova" in the list of windows and press "D'acord".
Then click (as the switch would) while the button you want is yellow: the
square moves. A right-click on Quirvenc's blue line opens its menu;
"Sortir" ends Quirvenc and closes the game.

EOF
exec bash entry/linux/run-on-demo-game.sh "$build"
