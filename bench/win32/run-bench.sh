#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The benchmark of the Windows build under wine64 + Xvfb + openbox, with the
# paced PulseAudio source for the sound switch. Builds first. Takes ~5 min;
# the options go to quirvenc-bench.exe (--quick: about 2 min). Exits with 3
# when a goal is missed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
cmake --preset windows >/dev/null
cmake --build build/windows -j2 --target quirvenc quirvenc-bench
export QUIRVENC_BUILD=${QUIRVENC_BUILD:-$root/build/windows}
export QUIRVENC_PREFIX=${QUIRVENC_PREFIX:-$QUIRVENC_BUILD/tests/e2e/wine/prefix}
bash tests/e2e/wine/make-prefix.sh >/dev/null
source tests/e2e/wine/lib.sh
start_desktop
start_pulse
remove_settings
wine "$QUIRVENC_BUILD/bench/win32/quirvenc-bench.exe" --quirvenc "$(winpath "$QUIRVENC_EXE")" "$@" \
  2>/dev/null | tr -d '\r'
