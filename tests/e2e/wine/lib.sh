# SPDX-License-Identifier: GPL-3.0-or-later
# Shared steps of the installer's tests under wine (the program's own
# end-to-end tests are in the C++ harness): a private X display with
# openbox, the prefix made by the wine-prefix fixture, and a probe that
# looks at windows from inside wine.
# Needs: QUIRVENC_BUILD (the Windows build directory), QUIRVENC_PREFIX.
set -euo pipefail

: "${QUIRVENC_BUILD:?}" "${QUIRVENC_PREFIX:?}"
# The test desktop and sound server of every test script; what they lack is
# installed by the Windows build's set-up.
export QUIRVENC_SETUP_SCRIPT=scripts/setup-windows.sh
SCRIPTS="$(dirname "${BASH_SOURCE[0]}")/../../../scripts"
source "$SCRIPTS/test-desktop.sh"
source "$SCRIPTS/test-sound-server.sh"
test_requires wine wine64 || exit 1
export WINEPREFIX="$QUIRVENC_PREFIX"
export WINEDEBUG=-all
# Wine reads its command lines, file names and X texts by the Unix locale,
# so the tests fix it rather than inherit the caller's (which may be none at
# all: the C locale).
unset LANG LANGUAGE LC_CTYPE LC_MESSAGES LC_COLLATE LC_NUMERIC LC_TIME LC_MONETARY
export LC_ALL=C.UTF-8
# Wine's HID bus driver wakes ~900 times a second; the browser and .NET
# installers are never wanted here.
export WINEDLLOVERRIDES="winebus.sys=d;mscoree=d;mshtml=d"

GAME_EXE="$QUIRVENC_BUILD/demo-game/win32/quirvenc-demo-game.exe"
PROBE_EXE="$QUIRVENC_BUILD/tests/e2e/wine/quirvenc-probe.exe"
KEY_DIALOG="Quines tecles controlen el joc?"

WORK=$(mktemp -d /tmp/quirvenc-wine.XXXXXX)
STARTED_PIDS=()

cleanup() {
  wineserver -k 2>/dev/null || true
  local pid
  for pid in "${STARTED_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${STARTED_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  stop_test_sound_server
  stop_test_desktop
  if [[ "${KEEP_WORK:-}" == "" ]]; then rm -rf "$WORK"; fi
}

# What a failed test leaves to look at, before the clean-up ends it all.
show_state() {
  if [[ -f "$WORK/KEYS.LOG" ]]; then
    echo "--- game log ---"
    cat "$WORK/KEYS.LOG"
  fi
  if [[ -s "$WORK/quirvenc.out" ]]; then
    echo "--- quirvenc.exe's output (last lines) ---"
    tail -n 40 "$WORK/quirvenc.out"
  fi
  if [[ -s "$WORK/probe-failures.log" ]]; then
    echo "--- the probe's last failures ---"
    tail -n 15 "$WORK/probe-failures.log"
  fi
  echo "--- wine's programs in $WINEPREFIX ---"
  local pid
  for pid in $(pgrep -f '[.]exe|wineserver'); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
      ps -o pid=,etime=,stat=,args= -p "$pid"
  done
  if [[ -n "${DISPLAY:-}" ]]; then
    echo "--- named windows shown on $DISPLAY ---"
    local window name
    for window in $(timeout 5 xdotool search --onlyvisible --name '.' 2>/dev/null); do
      name=$(timeout 5 xdotool getwindowname "$window" 2>/dev/null) && echo "$window $name"
    done
  fi
}

# A step that fails without a word of its own (set -e) is named too.
FAILED=
on_exit() {
  local status=$1 command=$2
  set +e  # the clean-up runs whatever the report meets
  if ((status != 0)); then
    [[ -n "$FAILED" ]] || echo "FAIL: the test stopped at '$command' (status $status)"
    show_state
  fi >&2
  cleanup
}
trap 'on_exit $? "$BASH_COMMAND"' EXIT

fail() {
  echo "FAIL: $*" >&2
  FAILED=1
  exit 1
}

# A Windows path (Z: is the Unix root) for a Unix one.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# The test's X display with openbox (DISPLAY); its logs in $WORK.
start_desktop() {
  test_requires xdotool xdotool || exit 1
  start_test_desktop --window-manager --logs "$WORK" || exit 1
}

# The probe gets its arguments through a UTF-8 file, so that accented texts
# reach it intact whatever the locale. Its failures are kept for the report
# of a failed test; when wine did not start it at all (no "probe started"
# line), with wine's error lines.
probe() {
  local args status=0
  args=$(mktemp "$WORK/probe.XXXXXX")
  printf '%s\0' "$@" >"$args"
  WINEDEBUG=fixme-all wine "$PROBE_EXE" --args-file "$(winpath "$args")" 2>"$args.err" |
    tr -d '\r' || status=$?
  if ((status != 0)); then
    echo "$(date +%T.%N | cut -c1-12) probe $* -> $status" >>"$WORK/probe-failures.log"
    grep -q '^probe started' "$args.err" ||
      { echo "  (wine did not start the probe)"; grep -v -e wine32 -e multiarch \
        -e 'dpkg --add' -e 'apt-get install' "$args.err" | sed 's/^/  /' || true; } \
        >>"$WORK/probe-failures.log"
  fi
  rm -f "$args" "$args.err"
  return "$status"
}

# wait_until SECONDS COMMAND...: polls the command until it succeeds.
wait_until() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

window_shown() { probe visible "$1" >/dev/null; }
window_gone() { ! probe visible "$1" >/dev/null; }

quirvenc_running() { kill -0 "$QUIRVENC_PID" 2>/dev/null; }
shown_or_ended() { window_shown "$1" || ! quirvenc_running; }
# Waits for a window that a program's start brings, such as the key dialog.
wait_for_window() { wait_until 120 window_shown "$1"; }

# Every wine step is named with its time, so a hang names its step.
step() { echo "$(date +%T) $*"; }

# make_fresh_prefix DIR: a new prefix in DIR, made as the shared one is
# (make-prefix.sh), for the rest of the script; `profile` is its user's
# folder.
make_fresh_prefix() {
  QUIRVENC_PREFIX="$1" bash "$(dirname "${BASH_SOURCE[0]}")/make-prefix.sh" >/dev/null ||
    fail "the fresh prefix $1 was not made"
  export WINEPREFIX="$1"
  profile=$(find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -name AppData ! -path '*/Public/*' -printf '%h\n')
  [[ -d "$profile" ]] || fail "the fresh prefix has no user profile"
}

# find_setup: SETUP, the one installer scripts/package-windows.sh left in
# QUIRVENC_PACKAGES.
find_setup() {
  : "${QUIRVENC_PACKAGES:?}"
  local setups
  setups=("$QUIRVENC_PACKAGES"/quirvenc-*-windows-setup.exe)
  [[ ${#setups[@]} == 1 && -f ${setups[0]} ]] ||
    fail "no single installer in $QUIRVENC_PACKAGES (made by scripts/package-windows.sh)"
  SETUP=${setups[0]}
}
