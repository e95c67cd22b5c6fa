#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fixture: the wine prefix that every wine test uses (made once, ~10 s).
set -euo pipefail
: "${QUIRVENC_PREFIX:?}"
export WINEPREFIX="$QUIRVENC_PREFIX" WINEDEBUG=-all
export WINEDLLOVERRIDES="winebus.sys=d;mscoree=d;mshtml=d"
# The same locale as the tests (lib.sh), whatever the caller's.
unset LANG LANGUAGE
export LC_ALL=C.UTF-8
if [[ -f "$WINEPREFIX/system.reg" ]]; then
  echo "prefix ready: $WINEPREFIX"
  exit 0
fi
mkdir -p "$WINEPREFIX"
# wineboot needs no display when it has nothing to show. Its session must
# end before a program with a display starts: one started into it would get
# its display-less desktop and show no window at all.
DISPLAY= wineboot -i >/dev/null 2>&1 || true
wineserver -w
[[ -f "$WINEPREFIX/system.reg" ]] || { echo "wineboot made no prefix" >&2; exit 1; }
echo "prefix made: $WINEPREFIX"
