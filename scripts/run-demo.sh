#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up on a fresh Debian 12 machine (as root), builds the Linux
# program and runs Quirvenc on its demo game. With a display you play; without
# one it runs under Xvfb with openbox, plays a short scripted session and
# leaves build/linux/demo-run/screenshot.png and build/linux/demo-run/keys.log.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-linux.sh
cmake --preset linux >/dev/null
cmake --build build/linux -j"$(nproc)" --target quirvenc quirvenc-demo-game quirvenc-layout-point
exec bash entry/linux/run-on-demo-game.sh build/linux
