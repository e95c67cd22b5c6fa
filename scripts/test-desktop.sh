#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A test desktop: an X server of its own (Xvfb, 1280x1024x24, on a display
# number the server picks itself through -displayfd) and, when asked,
# openbox as its window manager. It is ready when this returns: the server
# has said which display it serves, and openbox has run its start-up command,
# which it does once it manages new windows. Nothing is guessed or slept on.
#
# Sourced, by the tests' scripts and the run command's:
#   source scripts/test-desktop.sh
#   start_test_desktop [--window-manager] [--tcp] [--logs DIR]   # exports DISPLAY
#   ...
#   stop_test_desktop                          # from the caller's EXIT trap
# Run, around one command (a shell of its own when none is given):
#   bash scripts/test-desktop.sh [--window-manager] [--tcp] [COMMAND [ARG...]]
#
# --tcp: the server listens on TCP as well (display 127.0.0.1:N), for
# clients in a chroot. --logs: where Xvfb's and openbox's output goes
# (default: a folder of the desktop's own, removed with it).
# Without Xvfb or openbox it fails at once with one line saying which is
# missing and what installs it (test-requires.sh).

# (No dirname: the missing-program line must come without any program.)
if [[ "${BASH_SOURCE[0]}" == */* ]]; then test_scripts=${BASH_SOURCE[0]%/*}; else test_scripts=.; fi
# shellcheck source=scripts/test-requires.sh
source "$test_scripts/test-requires.sh"

TEST_DESKTOP_PIDS=()
TEST_DESKTOP_DIR=

start_test_desktop() {
  local window_manager=0 listen=(-nolisten tcp) logs=
  while (($#)); do
    case $1 in
      --window-manager) window_manager=1 ;;
      --tcp) listen=(-listen tcp) ;;
      --logs) logs=$2; shift ;;
      *) echo "start_test_desktop: unknown option $1" >&2; return 2 ;;
    esac
    shift
  done
  test_requires Xvfb xvfb || return 1
  ((window_manager == 0)) || test_requires openbox openbox || return 1
  TEST_DESKTOP_DIR=$(mktemp -d /tmp/test-desktop.XXXXXX) || return 1
  logs=${logs:-$TEST_DESKTOP_DIR}

  # The server writes its display number on the pipe once it accepts
  # clients; when it cannot start, the pipe closes with nothing on it.
  local number="" fd
  exec {fd}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 "${listen[@]}" -noreset 2>>"$logs/xvfb.log")
  TEST_DESKTOP_PIDS+=("$!")
  read -r -t 30 -u "$fd" number || true
  exec {fd}<&-
  if [[ -z "$number" ]]; then
    echo "Xvfb did not start; see $logs/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number"
  ((window_manager)) || return 0

  # Openbox runs its start-up command once it is running: from then on it
  # manages every window mapped. The command writes a line on a pipe.
  local ready="$TEST_DESKTOP_DIR/openbox-ready"
  mkfifo "$ready" && exec {fd}<>"$ready" || return 1
  openbox --sm-disable --startup "sh -c 'echo ready >$ready'" >>"$logs/openbox.log" 2>&1 &
  local openbox=$!
  TEST_DESKTOP_PIDS+=("$openbox")
  local deadline=$((SECONDS + 30))
  # Read in short turns, so that an openbox that ends at once is seen at once.
  until read -r -t 0.2 -u "$fd" _; do
    if ! kill -0 "$openbox" 2>/dev/null || ((SECONDS >= deadline)); then
      exec {fd}<&-
      echo "openbox did not start on $DISPLAY; see $logs/openbox.log" >&2
      return 1
    fi
  done
  exec {fd}<&-
}

stop_test_desktop() {
  local pid i
  # The window manager first, then the server.
  for ((i = ${#TEST_DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do
    pid=${TEST_DESKTOP_PIDS[$i]}
    { kill "$pid" && wait "$pid"; } 2>/dev/null || true
  done
  TEST_DESKTOP_PIDS=()
  [[ -z "$TEST_DESKTOP_DIR" ]] || rm -rf "$TEST_DESKTOP_DIR"
  TEST_DESKTOP_DIR=
  return 0
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -uo pipefail
  options=()
  while (($#)) && [[ $1 == --* ]]; do
    options+=("$1")
    [[ $1 != --logs ]] || { options+=("$2"); shift; }
    shift
  done
  trap stop_test_desktop EXIT
  start_test_desktop "${options[@]}" || exit 1
  echo "test desktop on DISPLAY=$DISPLAY" >&2
  if (($#)); then
    "$@"
  else
    "${SHELL:-bash}"
  fi
fi
