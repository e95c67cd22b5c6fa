#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quirvenc.exe carries what Windows looks for in a program file: the
# project's version, its copyright with the licence (UTF-8 in the resource
# script, so the developer's accented name comes through whole), the icon as resource 1 in small and large sizes, and a
# manifest asking for common controls 6, no elevation (asInvoker) and a
# DPI mode (system-aware: the program scales its layouts itself).
source "$(dirname "$0")/lib.sh"
: "${QUIRVENC_VERSION:?}"
resources=$(probe resources "$(winpath "$QUIRVENC_EXE")") || fail "cannot read quirvenc.exe's resources"
grep -E '^(version|product-version|copyright|icon) ' <<<"$resources" || true
expected=$QUIRVENC_VERSION
while [[ $(tr -cd . <<<"$expected" | wc -c) -lt 3 ]]; do expected+=.0; done
grep -qx "version $expected" <<<"$resources" || fail "the file version is not $expected"
grep -qx "product-version $QUIRVENC_VERSION" <<<"$resources" ||
  fail "the product version is not $QUIRVENC_VERSION"
grep -qx "copyright © 2006-2026 Martí Vencé. GPL-3.0-or-later" <<<"$resources" ||
  fail "the copyright does not name the developer and the licence"
for size in 16 32 48 256; do
  grep -qx "icon ${size}x$size" <<<"$resources" || fail "icon 1 has no ${size}x$size image"
done
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$resources" ||
  fail "the manifest does not ask for common controls 6"
grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$resources" ||
  fail "the manifest does not ask to run as invoker"
grep -q '<dpiAware[^>]*>true</dpiAware>' <<<"$resources" ||
  fail "the manifest does not declare the program system-DPI aware"
grep -q '<gdiScaling[^>]*>true</gdiScaling>' <<<"$resources" ||
  fail "the manifest does not ask for GDI scaling on monitors of another DPI"
echo "program resources: passed"
