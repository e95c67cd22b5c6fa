#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A PulseAudio server of a test's own, in FOLDER: a null sink "quirvenc_test"
# whose monitor is the default source. Sound played into the sink (paplay
# --device=quirvenc_test) comes back at real-time pace to whoever captures
# from the default source: ALSA's "default" through the pulse plugin, or
# wine's winmm. Clients reach it through PULSE_SERVER=unix:FOLDER/native.
#
# Run, by the Linux end-to-end harness: the server in the foreground, in
# this process (it ends with it):
#   bash scripts/test-sound-server.sh FOLDER
# Sourced, by the wine tests and their benchmark:
#   source scripts/test-sound-server.sh
#   start_test_sound_server FOLDER    # in the background; exports PULSE_SERVER
#   stop_test_sound_server
# Without pulseaudio or paplay it fails at once with one line saying which is
# missing and what installs it (test-requires.sh).

# (No dirname: the missing-program line must come without any program.)
if [[ "${BASH_SOURCE[0]}" == */* ]]; then test_scripts=${BASH_SOURCE[0]%/*}; else test_scripts=.; fi
# shellcheck source=scripts/test-requires.sh
source "$test_scripts/test-requires.sh"

TEST_SOUND_SERVER_PID=

test_sound_server_requires() {
  test_requires pulseaudio pulseaudio paplay pulseaudio-utils
}

# Writes the configuration and becomes the server.
run_test_sound_server() {
  local folder=$1
  mkdir -p "$folder" && chmod 700 "$folder" || return 1
  cat >"$folder/server.pa" <<PA || return 1
load-module module-native-protocol-unix auth-anonymous=1 socket=$folder/native
load-module module-null-sink sink_name=quirvenc_test
set-default-sink quirvenc_test
set-default-source quirvenc_test.monitor
PA
  exec env XDG_RUNTIME_DIR="$folder" HOME="$folder" pulseaudio -n --daemonize=no \
    --exit-idle-time=-1 --disallow-exit --use-pid-file=no --system=false -F "$folder/server.pa"
}

start_test_sound_server() {
  local folder=$1
  test_sound_server_requires || return 1
  mkdir -p "$folder" || return 1
  (run_test_sound_server "$folder") >"$folder/pulseaudio.log" 2>&1 &
  TEST_SOUND_SERVER_PID=$!
  local deadline=$((SECONDS + 30))
  until [[ -S "$folder/native" ]]; do
    if ! kill -0 "$TEST_SOUND_SERVER_PID" 2>/dev/null || ((SECONDS >= deadline)); then
      echo "PulseAudio did not start; see $folder/pulseaudio.log" >&2
      return 1
    fi
    sleep 0.05
  done
  export PULSE_SERVER="unix:$folder/native"
}

stop_test_sound_server() {
  if [[ -n "$TEST_SOUND_SERVER_PID" ]]; then
    { kill "$TEST_SOUND_SERVER_PID" && wait "$TEST_SOUND_SERVER_PID"; } 2>/dev/null || true
  fi
  TEST_SOUND_SERVER_PID=
  return 0
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  (($# == 1)) || { echo "usage: $0 FOLDER" >&2; exit 2; }
  test_sound_server_requires || exit 1
  run_test_sound_server "$1"
  exit 1
fi
