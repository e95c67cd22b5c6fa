#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up on a fresh Debian 12 machine (as root) and runs every
# test: the behaviour suite, the same suite under ASan+UBSan, the fuzzers for
# a bounded time, the Linux end-to-end tests under Xvfb, the Linux build's
# Debian package (built into build/packages/ and installed into a clean
# Debian 12 root) and the Windows build's end-to-end tests under wine.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
stage() { printf '\n==== %s ====\n' "$*"; }

stage "setting up"
bash scripts/setup-headless.sh
bash scripts/setup-linux.sh
bash scripts/setup-windows.sh

stage "behaviour tests (headless build)"
cmake --preset headless >/dev/null
cmake --build build/headless -j"$jobs"
ctest --test-dir build/headless --output-on-failure -j"$jobs"

stage "behaviour tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

stage "fuzzers (bounded time)"
bash scripts/run-fuzzers.sh

stage "Linux build: end-to-end tests under Xvfb"
cmake --preset linux >/dev/null
cmake --build build/linux -j"$jobs"
# From an empty environment (no LANG, no LC_*), as in a container or a
# minimal root: neither the tests nor the programs may lean on the caller's
# locale.
# The wine tests of this build (label wine) run in the Windows stage, once
# the Windows build they drive is made.
env -i PATH="$PATH" HOME="$HOME" ctest --test-dir build/linux --output-on-failure -LE wine

stage "Linux build: Debian package, installed into a clean Debian 12 root"
rm -f build/packages/quirvenc_*.deb
(cd build/linux && cpack -G DEB -B "$PWD/../packages")
bash tests/package/deb-install-test.sh build/packages/quirvenc_*_amd64.deb

stage "Windows build: end-to-end tests under wine"
cmake --preset windows >/dev/null
cmake --build build/windows -j"$jobs"
# The shell tests of the Windows build, then the end-to-end scenarios the
# Linux build's harness runs on the Windows build under wine. Each test runs
# once: a failure fails the run.
ctest --test-dir build/windows --output-on-failure
ctest --test-dir build/linux --output-on-failure -L wine

stage "Windows packages: installer and zip in build/packages/"
bash scripts/package-windows.sh
