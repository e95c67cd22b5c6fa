#!/bin/bash
# Sets everything up on a fresh Debian 12 machine (as root) and runs every
# test: the behaviour suite, the same suite under ASan+UBSan, the fuzzers for
# a bounded time, the Linux end-to-end tests under Xvfb and the Windows build's
# end-to-end tests under wine.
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
ctest --test-dir build/linux --output-on-failure

stage "Windows build: end-to-end tests under wine"
cmake --preset windows >/dev/null
cmake --build build/windows -j"$jobs"
ctest --test-dir build/windows --output-on-failure

stage "Windows packages: installer and zip in build/packages/"
bash scripts/package-windows.sh
