#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang++ and runs each for a bounded time.
# A broken property or a sanitizer finding stops the run with a failure and
# leaves the input that caused it (crash-*) in the build folder.
#
#   scripts/run-fuzzers.sh [seconds per target, default 20]
#
# FUZZ_BUILD_DIR overrides the build folder (default build/fuzz, as the
# "fuzz" preset).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
jobs=${FUZZ_BUILD_JOBS:-2}

cmake -S "$root" -B "$build" -DQUIRVENC_PLATFORM=headless -DQUIRVENC_FUZZ=ON \
  -DBUILD_TESTING=OFF -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$jobs" --target fuzz_leading_number fuzz_ini_text fuzz_command_line

run() {
  target=$1
  seeds=$2
  shift 2
  work="$build/tests/fuzz/$target-corpus"
  mkdir -p "$work"
  echo "== $target: ${seconds}s"
  # New inputs go to the work corpus; the committed seeds are only read.
  (cd "$build/tests/fuzz" &&
    "./$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 "$@" "$work" "$root/tests/fuzz/corpus/$seeds")
}

run fuzz_leading_number leading_number -max_len=256
run fuzz_ini_text ini_text -max_len=4096 -dict="$root/tests/fuzz/ini.dict"
run fuzz_command_line command_line -max_len=512
echo "fuzzers: no property broken"
