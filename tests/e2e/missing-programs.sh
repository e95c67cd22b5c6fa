#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shell tests' desktop and sound server, without Xvfb, openbox or
# PulseAudio: each fails at once with one line naming the program and the
# set-up script that installs it (the caller's, when it names one).
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
bin=$(mktemp -d /tmp/quirvenc-missing.XXXXXX)
trap 'rm -rf "$bin"' EXIT
failures=0

# expect LINE PROGRAM... -- COMMAND...: with PATH holding only PROGRAMs (and
# bash), COMMAND fails and its error output is LINE.
expect() {
  local line=$1 output status
  shift
  rm -rf "${bin:?}"/* && ln -s "$(command -v bash)" "$bin/bash"
  while [[ $1 != -- ]]; do ln -s "$(command -v "$1")" "$bin/$1"; shift; done
  shift
  output=$(cd "$root" && PATH=$bin "$@" 2>&1 >/dev/null)
  status=$?
  if ((status == 0)) || [[ "$output" != "$line" ]]; then
    echo "FAILED: $* (status $status) said: $output" >&2
    failures=$((failures + 1))
  else
    echo "ok: $line"
  fi
}

expect "missing program: Xvfb (Debian package xvfb); run bash scripts/setup-linux.sh as root to install it" \
  -- bash scripts/test-desktop.sh true
expect "missing program: openbox (Debian package openbox); run bash scripts/setup-linux.sh as root to install it" \
  Xvfb -- bash scripts/test-desktop.sh --window-manager true
expect "missing program: pulseaudio (Debian package pulseaudio); run bash scripts/setup-windows.sh as root to install it" \
  -- bash -c 'QUIRVENC_SETUP_SCRIPT=scripts/setup-windows.sh bash scripts/test-sound-server.sh "$1"' - "$bin/pulse"
expect "missing program: paplay (Debian package pulseaudio-utils); run bash scripts/setup-linux.sh as root to install it" \
  pulseaudio -- bash -c 'source scripts/test-sound-server.sh && start_test_sound_server "$1"' - "$bin/pulse"
((failures == 0))
