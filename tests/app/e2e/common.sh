# Shared by the end-to-end scripts of the desktop program: a private
# temporary directory, processes that are ended on every way out, waits with
# time limits, and a private X server.
#
# Source it after `set -euo pipefail`.

tmp=$(mktemp -d)
background_pids=()

cleanup() {
  local status=$?
  local i pid
  # The last started goes first: programs before the servers they use.
  for ((i = ${#background_pids[@]} - 1; i >= 0; i--)); do
    pid=${background_pids[i]}
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$tmp"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$tmp"/*.log; do
    [ -s "$log" ] || continue
    echo "--- $(basename "$log")" >&2
    tail -n 40 "$log" >&2
  done
  exit 1
}

# scripts/setup installs every tool that the scripts use.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing; scripts/setup installs it"
  done
}

# Ends the script as skipped (status 77 for ctest) when a component is
# installed but cannot run on this machine.
skip() {
  echo "SKIP: $*" >&2
  exit 77
}

# Starts a command in the background, its output in $tmp/NAME.log, and
# keeps its process id in the variable NAME_pid.
start() {  # NAME COMMAND...
  local name=$1
  shift
  "$@" >"$tmp/$name.log" 2>&1 &
  background_pids+=($!)
  printf -v "${name}_pid" '%s' "$!"
}

# Runs a check until it succeeds, up to SECONDS seconds.
wait_until() {  # SECONDS COMMAND...
  local tries=$(($1 * 10))
  shift
  local _
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Waits up to 5 s for a process to end and puts its exit status in
# `ended_status`; fails if it does not end.
wait_for_end() {  # PID WHAT
  local _
  for _ in $(seq 50); do
    if ! kill -0 "$1" 2>/dev/null; then
      ended_status=0
      wait "$1" || ended_status=$?
      return 0
    fi
    sleep 0.1
  done
  fail "$2 did not end the program within 5 s"
}

# Finds the program's visible window as wide as the splash (496 pixels:
# 7,380 twips and a border of two pixels each side, give or take the two
# that a window manager's rounding may take) and puts its id in `splash`.
# Needs `app_pid`; fails the script if the program has ended.
readonly splash_width=496
splash=""
find_splash() {
  local wid width
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its splash showed"
  for wid in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    width=$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^WIDTH=//p')
    if [ "$((width - splash_width))" -ge -2 ] && [ "$((width - splash_width))" -le 2 ]; then
      splash=$wid
      return 0
    fi
  done
  return 1
}

# Starts a private X server, its screen 1280x1024 unless given, and exports
# DISPLAY for it.
start_x_server() {  # [WIDTHxHEIGHT]
  start xvfb Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 3>"$tmp/display"
  # Xvfb ends the number with a line break once it is written in full.
  wait_until 10 grep -q '^[0-9][0-9]*$' "$tmp/display" ||
    fail "Xvfb gave no display number within 10 s"
  export DISPLAY=":$(tr -dc 0-9 <"$tmp/display")"
  wait_until 10 sh -c 'xprop -root >/dev/null 2>&1' ||
    fail "the X server on $DISPLAY does not answer within 10 s"
}

export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8
unset XAUTHORITY SESSION_MANAGER WAYLAND_DISPLAY QT_QPA_PLATFORM
