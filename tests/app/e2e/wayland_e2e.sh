#!/usr/bin/env bash
# The desktop program on a real Wayland compositor (weston, headless) with
# Qt's Wayland plugin, and on a Wayland session that also has an X server,
# as Xwayland gives one.
#
#   wayland_e2e.sh PATH_TO_QUILLMARCH PATH_TO_MAXIMISE_TEST
#
# - Wayland alone: the program runs as a Wayland client, under its desktop
#   entry's id.
# - Wayland and X11: it runs on X11, which honours its fixed, centred
#   layout, and does not touch the Wayland display.
# - Wayland and X11 with QT_QPA_PLATFORM=wayland: the user's choice holds.
# - maximise_test, on the compositor: the main window, which has no
#   maximise button, stays unmaximised when Qt's title bar maximises it.
set -euo pipefail
source "$(dirname "$0")/common.sh"

readonly app=${1:?usage: wayland_e2e.sh PATH_TO_QUILLMARCH PATH_TO_MAXIMISE_TEST}
readonly maximise_test=${2:?usage: wayland_e2e.sh PATH_TO_QUILLMARCH PATH_TO_MAXIMISE_TEST}
readonly socket=quillmarch-e2e

require_tools weston Xvfb xdotool xprop timeout
dpkg-query -W -f='${Status}' qt6-wayland 2>/dev/null | grep -q 'install ok installed' ||
  fail "Qt's Wayland plugin is missing; scripts/setup installs qt6-wayland"
[ -x "$app" ] || fail "no program at $app"

export HOME="$tmp/home"
mkdir -p "$HOME"
start weston weston --backend=headless-backend.so --socket="$socket" \
  --idle-time=0 --width=1280 --height=1024
if ! wait_until 10 test -S "$XDG_RUNTIME_DIR/$socket"; then
  kill -0 "$weston_pid" 2>/dev/null ||
    skip "weston cannot run headless here: $(tail -n 3 "$tmp/weston.log" | tr '\n' ' ')"
  fail "weston opened no socket within 10 s"
fi

# Runs the program for a second and a half with the environment given,
# Wayland's protocol log in $tmp/NAME.log; fails if it ends by itself.
run_briefly() {  # NAME ENV...
  local name=$1
  shift
  start "$name" env "$@" WAYLAND_DEBUG=1 "$app"
  local pid_var="${name}_pid"
  sleep 1.5
  kill -0 "${!pid_var}" 2>/dev/null || fail "the program ended by itself ($name)"
  x_windows=$( (xdotool search --onlyvisible --pid "${!pid_var}" 2>/dev/null || true) | wc -l)
  kill "${!pid_var}"
  wait "${!pid_var}" 2>/dev/null || true
}
runs_on_wayland() {  # NAME
  grep -q 'xdg_toplevel@[0-9]*\.set_app_id("net.kelvaris.Quillmarch")' "$tmp/$1.log"
}

# --- Wayland alone --------------------------------------------------------
run_briefly wayland_alone -u DISPLAY WAYLAND_DISPLAY="$socket"
runs_on_wayland wayland_alone || fail "on Wayland alone the program is no Wayland client"
echo "Wayland alone: a Wayland client"

# --- Wayland with an X server ----------------------------------------------
start_x_server
run_briefly both WAYLAND_DISPLAY="$socket"
[ "$x_windows" -ge 1 ] || fail "with an X server the program shows no window on X11"
grep -q 'wl_display' "$tmp/both.log" && fail "with an X server the program still talks to Wayland"
echo "Wayland and X11: on X11"

run_briefly chosen WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
runs_on_wayland chosen || fail "QT_QPA_PLATFORM=wayland does not run the program on Wayland"
[ "$x_windows" -eq 0 ] || fail "QT_QPA_PLATFORM=wayland still shows a window on X11"
echo "QT_QPA_PLATFORM=wayland: a Wayland client"

# --- No maximise on Wayland ---------------------------------------------------
# Under the sanitizers the leak check stays off for this run: Qt's Wayland
# plugin, unloaded at exit, and libwayland-client keep a few allocations to
# the end, which are none of the program's.
env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  timeout 60 "$maximise_test" >"$tmp/maximise_test.log" 2>&1 ||
  { tail -n 30 "$tmp/maximise_test.log" >&2; fail "maximise_test failed on weston"; }
grep '^Totals' "$tmp/maximise_test.log"

echo "PASS"
