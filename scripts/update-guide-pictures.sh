#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Remakes the user guide's pictures (docs/images/) from the running program:
# runs the end-to-end tests that take them (GuidePicturesTest in both
# languages, WindowsTest for the small window and the input level dialog,
# WindowSizeTest for the larger windows),
# then copies every picture the guides show from their screenshots. A
# picture a guide shows that no test made stops it, with nothing copied.
#
#   bash scripts/update-guide-pictures.sh [BUILD_DIR]     (default build/linux)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/linux}
shots=$build/tests/e2e/linux/screenshots

cmake --build "$build" -j2 --target quirvenc quirvenc-demo-game quirvenc_e2e_linux
rm -f "$shots"/guide-*.png "$shots/main-window-small.png" "$shots/input-level-dialog.png"
ctest --test-dir "$build" --output-on-failure -R 'GuidePicturesTest|WindowsTest|WindowSize'

# The screenshot each picture comes from: guide-NAME.png for NAME.png, the
# WindowsTest's under their own names.
source_of() {
  case "$1" in
    main-window-small.png | input-level-dialog.png) echo "$shots/$1" ;;
    *) echo "$shots/guide-$1" ;;
  esac
}
pictures=$(grep -ho '](images/[^)]*\.png)' docs/*.md | sed 's|^](images/||; s|)$||' | sort -u)
missing=0
for picture in $pictures; do
  [ -f "$(source_of "$picture")" ] || { echo "no screenshot for docs/images/$picture" >&2; missing=1; }
done
[ "$missing" = 0 ] || exit 1
for picture in $pictures; do
  cp "$(source_of "$picture")" "docs/images/$picture"
  echo "docs/images/$picture"
done
# Pictures no guide shows any more.
for old in docs/images/*.png; do
  grep -qx "$(basename "$old")" <<<"$pictures" || echo "not shown by any guide: $old" >&2
done
