#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows key guardian's checks from Quirvenc's side (keyguard-check.exe),
# under wine with a display.
source "$(dirname "$0")/lib.sh"
start_desktop
wine "$QUIRVENC_BUILD/tests/e2e/wine/keyguard-check.exe" \
  "$(winpath "$QUIRVENC_BUILD/entry/win32/keyguard.exe")" 2>/dev/null | tr -d '\r' |
  tee "$WORK/check.out"
grep -q ' 0 failed$' "$WORK/check.out"
