# SPDX-License-Identifier: GPL-3.0-or-later
# Shared steps of the wine end-to-end tests: a private X display with openbox,
# the prefix made by the wine-prefix fixture, a probe that looks at windows
# from inside wine, and real X input through xdotool.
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
# all: the C locale). A test may ask for another one (QUIRVENC_WINE_LOCALE).
unset LANG LANGUAGE LC_CTYPE LC_MESSAGES LC_COLLATE LC_NUMERIC LC_TIME LC_MONETARY
export LC_ALL="${QUIRVENC_WINE_LOCALE:-C.UTF-8}"
# Wine's HID bus driver wakes ~900 times a second; the browser and .NET
# installers are never wanted here.
export WINEDLLOVERRIDES="winebus.sys=d;mscoree=d;mshtml=d${EXTRA_DLL_OVERRIDES:+;$EXTRA_DLL_OVERRIDES}"

QUIRVENC_EXE="$QUIRVENC_BUILD/entry/win32/quirvenc.exe"
GAME_EXE="$QUIRVENC_BUILD/demo-game/win32/quirvenc-demo-game.exe"
PROBE_EXE="$QUIRVENC_BUILD/tests/e2e/wine/quirvenc-probe.exe"
FIT_CHECK_EXE="$QUIRVENC_BUILD/tests/e2e/wine/layout-fit-check.exe"
KEY_DIALOG="Quines tecles controlen el joc?"
GAME_TITLE="Joc de prova"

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

foreground_is() { [[ "$(probe foreground)" == "$1" ]]; }
window_shown() { probe visible "$1" >/dev/null; }
window_gone() { ! probe visible "$1" >/dev/null; }

# Realizes every window layout in this prefix and checks that the controls'
# contents fit them (see LayoutFitCheck.cpp); fails with the check's lines.
check_layouts_fit() {
  local report
  report=$(wine "$FIT_CHECK_EXE" 2>/dev/null | tr -d '\r') || {
    echo "$report" >&2
    fail "the windows' contents do not fit them at $DISPLAY_DPI DPI"
  }
  echo "$report"
  grep -qx "DPI $DISPLAY_DPI" <<<"$report" || fail "the layouts were not checked at $DISPLAY_DPI DPI"
}

# Moves the pointer and waits until it is there. (xdotool's own --sync waits
# for a motion, which never comes when the pointer is already in place.)
# The scan moves the pointer too, at each step: the move is made again until
# the pointer is seen where it was put.
pointer_is() { [[ "$(pointer)" == "$1 $2" ]]; }
put_pointer() { xdotool mousemove "$1" "$2" && pointer_is "$1" "$2"; }
move_pointer() {
  wait_until 3 put_pointer "$1" "$2" || fail "the pointer did not move to $1 $2"
}

click_at() {
  move_pointer "$1" "$2"
  xdotool click 1
}

click_control() {
  local where
  where=$(probe control "$1" "$2") || fail "no control '$2' in '$1'"
  # shellcheck disable=SC2086
  click_at $where
}

log_has() { grep -qx -- "$1" "$WORK/KEYS.LOG" 2>/dev/null; }
log_count() { grep -cx -- "$1" "$WORK/KEYS.LOG" 2>/dev/null || true; }

# The X input focus and wine's foreground window are both the window TITLE:
# the player's own keyboard and Quirvenc's keys reach the same window.
x_focus_name() { xdotool getwindowfocus getwindowname 2>/dev/null; }
focus_agrees_on() { [[ "$(x_focus_name)" == "$1" && "$(probe foreground)" == "$1" ]]; }

# The lines of the game's log, in order, must contain these lines in this order.
log_in_order() {
  local expected
  local -a lines
  mapfile -t lines <"$WORK/KEYS.LOG"
  local at=0
  for expected in "$@"; do
    while ((at < ${#lines[@]})) && [[ "${lines[$at]}" != "$expected" ]]; do ((at += 1)); done
    ((at < ${#lines[@]})) || fail "log lacks '$expected' after the lines before it"
    ((at += 1))
  done
}

pointer() { xdotool getmouselocation | sed -E 's/x:([0-9]+) y:([0-9]+).*/\1 \2/'; }

# The display's DPI in the test's prefix (LogPixels): the program scales its
# layouts' pixels (at 96 DPI) to it, rounding as MulDiv does.
DISPLAY_DPI=96
to_display() { echo $((($1 * DISPLAY_DPI + 48) / 96)); }

# True when the pointer rests on the main window's client point (X, Y), in
# layout pixels.
pointer_at_client() {
  local expected
  expected=$(probe client Quirvenc "$(to_display "$1")" "$(to_display "$2")") || return 1
  [[ "$(pointer)" == "$expected" ]]
}

# launch_quirvenc [ARG...]: starts quirvenc.exe with these arguments (none:
# it asks for a program), its output added to $WORK/quirvenc.out, and goes
# on; QUIRVENC_PID is its process.
launch_quirvenc() {
  # Wine's error lines go with its output, for a failing test to show.
  WINEDEBUG=fixme-all wine "$QUIRVENC_EXE" "$@" >>"$WORK/quirvenc.out" 2>&1 &
  QUIRVENC_PID=$!
  STARTED_PIDS+=("$QUIRVENC_PID")
}

# Starts quirvenc.exe on the demo game, which logs to $WORK/KEYS.LOG (and
# takes the options in GAME_OPTIONS too).
GAME_OPTIONS=()
launch_quirvenc_on_game() {
  rm -f "$WORK/KEYS.LOG"
  launch_quirvenc "$(winpath "$GAME_EXE")" "${GAME_OPTIONS[@]}" \
    --log "$(winpath "$WORK")\\KEYS.LOG"
}

# The same, waiting for the key dialog (its caption in the language expected).
start_quirvenc_on_game_in() {
  launch_quirvenc_on_game
  wait_until 30 shown_or_ended "$1" || fail "the key dialog '$1' did not open"
  if ! quirvenc_running; then
    local status=0
    wait "$QUIRVENC_PID" || status=$?
    fail "quirvenc.exe ended (status $status) before its key dialog '$1' opened"
  fi
}
quirvenc_running() { kill -0 "$QUIRVENC_PID" 2>/dev/null; }
shown_or_ended() { window_shown "$1" || ! quirvenc_running; }

start_quirvenc_on_game() { start_quirvenc_on_game_in "$KEY_DIALOG"; }

# choose_keys hold|tap CHECK-BOX...: in the key dialog, ticks the check boxes
# of these captions with real clicks; in tap mode unticks hold mode ("Botó
# para", ticked at first); then presses D'acord and waits for the dialog to
# close.
HOLD_MODE_BOX="Botó para (no s'allibera la tecla)"
choose_keys() {
  local mode=$1 box
  shift
  [[ "$mode" == hold || "$mode" == tap ]] || fail "choose_keys: hold or tap, not '$mode'"
  for box in "$@"; do click_control "$KEY_DIALOG" "$box"; done
  [[ "$mode" == hold ]] || click_control "$KEY_DIALOG" "$HOLD_MODE_BOX"
  click_control "$KEY_DIALOG" "D'acord"
  wait_until 5 window_gone "$KEY_DIALOG" || fail "the key dialog did not close"
}

# Opens the credits box from the main window's menu, photographs it as
# credits-box and closes it with its button.
shoot_credits_box() {
  choose_menu_item 9  # Parlant de...
  wait_until 5 window_shown "Parlant de..." || fail "no credits box"
  sleep 0.5
  shoot "Parlant de..." credits-box
  click_control "Parlant de..." "D'acord"
  wait_until 5 window_gone "Parlant de..." || fail "the credits box did not close"
}

# Ends quirvenc.exe with a close request and waits for it to exit.
close_quirvenc() {
  probe close Quirvenc || fail "no main window to close"
  local i
  for i in $(seq 100); do
    kill -0 "$QUIRVENC_PID" 2>/dev/null || return 0
    sleep 0.1
  done
  fail "quirvenc.exe did not end after the close request"
}

# Opens the main window's pop-up menu with a right click on its free area and
# chooses the item `steps` lines down with the keyboard (separators skipped).
choose_menu_item() {
  local steps=$1
  shift
  local where deadline=$((SECONDS + 30))
  where=$(probe client Quirvenc "$(to_display 230)" "$(to_display 75)") || fail "no main window"
  # As a hand does: the pointer rests a moment before the click, and is put
  # back when a scan step moved it meanwhile. A step right before the click
  # leaves it on a scan button, whose right click opens the menu too: one
  # click must do.
  while true; do
    # shellcheck disable=SC2086
    move_pointer $where
    sleep 0.3
    # shellcheck disable=SC2086
    pointer_is $where && break
    ((SECONDS < deadline)) || fail "the scan kept moving the pointer off the free area"
  done
  xdotool click 3
  wait_until 5 probe menu-open || fail "the pop-up menu did not open"
  local i
  for i in $(seq "$steps"); do xdotool key Down; done
  local key
  for key in "$@"; do xdotool key "$key"; done
  xdotool key Return
}

# The settings file: the user's own (%APPDATA%\Quirvenc\Quirvenc.ini), and
# the one an older version left in the Windows folder.
user_settings_file() {
  find "$WINEPREFIX/drive_c/users" -mindepth 5 -maxdepth 5 -ipath '*/AppData/Roaming/Quirvenc/Quirvenc.ini'
}
remove_settings() {
  find "$WINEPREFIX/drive_c/windows" -maxdepth 1 -iname quirvenc.ini -delete
  find "$WINEPREFIX/drive_c/users" -mindepth 5 -maxdepth 5 -ipath '*/AppData/Roaming/Quirvenc/Quirvenc.ini' -delete
}

# Real keys to a window of ours: openbox keeps the X focus where the user's
# last click put it, so the window is activated first; then the keys go
# through XTest to the focus, as from a keyboard. (Keys aimed at a window
# with xdotool, as in `windowactivate key`, go through XTest only while that
# window has the focus and as synthetic events otherwise: after a key that
# closes the window, its key-up never reaches the X server, which then
# repeats the key into whatever window comes next.)
keys_to() {
  local title=$1
  shift
  local pattern window
  pattern=$(printf '%s' "$title" | sed 's/[][\\.*^$?+(){}|]/\\&/g')
  # The X window may get its name a moment after wine shows the window.
  wait_until 5 xdotool search --name "^$pattern\$" >/dev/null ||
    fail "no X window named '$title'"
  window=$(xdotool search --name "^$pattern\$" | head -n 1)
  wait_until 5 activated "$window" || fail "cannot activate '$title'"
  xdotool key "$@" || fail "cannot type into '$title'"
}
activated() {
  timeout 5 xdotool windowactivate --sync "$1" && [[ "$(xdotool getwindowfocus -f)" == "$1" ]]
}

# Cancels the key dialog that start-up opened, leaving Quirvenc idle.
cancel_key_dialog() {
  keys_to "$KEY_DIALOG" Escape
  wait_until 5 window_gone "$KEY_DIALOG" || fail "Escape did not cancel the key dialog"
}

windows_settings_file() { find "$WINEPREFIX/drive_c/windows" -maxdepth 1 -iname quirvenc.ini; }

# The test's own PulseAudio server: a null sink whose monitor is the default
# source, which wine's winmm capture reaches. Exports PULSE_SERVER.
start_pulse() { start_test_sound_server "$WORK/pulse" || exit 1; }
