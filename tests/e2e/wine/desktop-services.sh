#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Win32 desktop services' own checks, under wine with a display.
source "$(dirname "$0")/lib.sh"
start_desktop
wine "$QUIRVENC_BUILD/tests/e2e/wine/desktop-services-check.exe" 2>/dev/null | tr -d '\r' |
  tee "$WORK/check.out"
grep -q ' 0 failed$' "$WORK/check.out"
