#!/usr/bin/env bash
# The desktop program among the parts of a real X11 desktop: the openbox
# window manager and the tint2 task bar, on a private X server.
#
#   desktop_e2e.sh PATH_TO_QUILLMARCH PATH_TO_DESKTOP_ENTRY
#
# Run 1: the splash is a splash screen, which tint2 leaves out of the task
# bar and openbox neither lets minimise nor resize; it has the keyboard
# focus without being clicked. A click on its frame opens the main window,
# which tint2 shows, whose X11 class is the desktop entry's StartupWMClass,
# and the closed splash's X window is destroyed.
# openbox is told to maximise every normal window of the program, as it
# does for any window when asked, without a maximise button or not: the
# main window goes back to its size.
# Run 2: Escape, typed at whatever has the focus, ends the program.
set -euo pipefail
source "$(dirname "$0")/common.sh"

readonly app=${1:?usage: desktop_e2e.sh PATH_TO_QUILLMARCH PATH_TO_DESKTOP_ENTRY}
readonly entry=${2:?usage: desktop_e2e.sh PATH_TO_QUILLMARCH PATH_TO_DESKTOP_ENTRY}
readonly main_title="Kelvaris' Quillmarch"
# A point of the frame's own surface (see quillmarch_e2e.sh).
readonly frame_click_x=210
readonly frame_click_y=249

require_tools Xvfb openbox tint2 xdotool xprop import
[ -x "$app" ] || fail "no program at $app"

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
start_x_server

sed 's|^</applications>|<application class="Quillmarch" type="normal"><maximized>yes</maximized></application>\n&|' \
  /etc/xdg/openbox/rc.xml >"$tmp/openbox-rc.xml"
grep -q '<maximized>yes' "$tmp/openbox-rc.xml" || fail "openbox's rc.xml has no <applications> section to add to"
start openbox openbox --sm-disable --config-file "$tmp/openbox-rc.xml"
if ! wait_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
  kill -0 "$openbox_pid" 2>/dev/null ||
    skip "openbox cannot run here: $(tail -n 3 "$tmp/openbox.log" | tr '\n' ' ')"
  fail "openbox did not start within 10 s"
fi

# A panel holding only the task bar, each task button a solid red box on
# black, so that counting red pixels counts buttons.
cat >"$tmp/tint2rc" <<'TINT2'
rounded = 0
border_width = 0
background_color = #000000 100
border_color = #000000 0

rounded = 0
border_width = 0
background_color = #FF0000 100
border_color = #000000 0

panel_items = T
panel_size = 100% 30
panel_margin = 0 0
panel_padding = 0 0 0
panel_background_id = 1
panel_position = bottom center horizontal
panel_layer = top
panel_dock = 0
strut_policy = none
autohide = 0
disable_transparency = 1
wm_menu = 0
taskbar_mode = single_desktop
taskbar_padding = 0 0 0
taskbar_background_id = 0
task_text = 0
task_icon = 0
task_maximum_size = 200 30
task_padding = 0 0 0
task_background_id = 2
task_active_background_id = 2
task_urgent_background_id = 2
task_iconified_background_id = 2
TINT2
start tint2 tint2 -c "$tmp/tint2rc"
panel=""
find_panel() { panel=$(xdotool search --class tint2 2>/dev/null | head -n 1); [ -n "$panel" ]; }
if ! wait_until 10 find_panel; then
  kill -0 "$tint2_pid" 2>/dev/null ||
    skip "tint2 cannot run here: $(tail -n 3 "$tmp/tint2.log" | tr '\n' ' ')"
  fail "tint2 showed no panel within 10 s"
fi

task_button_pixels() {
  import -silent -window "$panel" -depth 8 txt:- 2>/dev/null | grep -c '#FF0000' || true
}
task_bar_shows_a_button() { [ "$(task_button_pixels)" -gt 0 ]; }

managed_by_openbox() {
  xprop -root _NET_CLIENT_LIST | grep -qiw "$(printf '0x%x' "$1")"
}
focused_by_openbox() {
  xprop -root _NET_ACTIVE_WINDOW | grep -qiw "$(printf '0x%x' "$1")"
}

# --- Run 1 ---------------------------------------------------------------
task_bar_shows_a_button && fail "the task bar shows a button before the program starts"
start app "$app"
wait_until 10 find_splash || fail "no splash window within 10 s"
wait_until 5 managed_by_openbox "$splash" || fail "openbox did not take on the splash within 5 s"

type=$(xprop -id "$splash" _NET_WM_WINDOW_TYPE)
echo "splash: $type"
[[ $type == *"= _NET_WM_WINDOW_TYPE_SPLASH"* ]] ||
  fail "the splash's window type is not first of all a splash screen: $type"
actions=$(xprop -id "$splash" _NET_WM_ALLOWED_ACTIONS)
echo "splash: $actions"
for action in MINIMIZE RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT FULLSCREEN CLOSE; do
  [[ $actions != *"_NET_WM_ACTION_$action"* ]] ||
    fail "openbox lets the splash take the action $action"
done
wait_until 5 focused_by_openbox "$splash" || fail "the splash does not get the focus"
# tint2 updates its task bar at once on a new client; give it a second.
sleep 1
pixels=$(task_button_pixels)
[ "$pixels" -eq 0 ] || fail "the task bar shows a button for the splash ($pixels red pixels)"

xdotool mousemove --window "$splash" "$frame_click_x" "$frame_click_y" click 1
main=$(timeout 10 xdotool search --sync --onlyvisible --name "^${main_title}\$" | head -n 1) ||
  fail "no main window within 10 s of the frame click"
wait_until 5 task_bar_shows_a_button || fail "the task bar shows no button for the main window"

wm_class=$(xprop -id "$main" WM_CLASS)
echo "main window: $wm_class"
startup_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[ -n "$startup_class" ] || fail "the desktop entry $entry has no StartupWMClass"
[[ $wm_class == *", \"$startup_class\"" ]] ||
  fail "the main window's X11 class is not the desktop entry's StartupWMClass $startup_class: $wm_class"

maximised() { xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED; }
unmaximised_at_its_size() {
  ! maximised && [ "$(xdotool getwindowgeometry --shell "$main" | sed -n 's/^WIDTH=//p')" -eq 539 ]
}
wait_until 5 unmaximised_at_its_size ||
  fail "the main window stays maximised: $(xprop -id "$main" _NET_WM_STATE), $(xdotool getwindowgeometry "$main" | tr '\n' ' ')"

splash_gone() { ! xprop -id "$splash" WM_CLASS >/dev/null 2>&1; }
wait_until 5 splash_gone || fail "the closed splash's X window still exists"

kill "$app_pid"
wait "$app_pid" 2>/dev/null || true

# --- Run 2: Escape, at whatever window has the focus ---------------------
start app2 "$app"
app_pid=$app2_pid
wait_until 10 find_splash || fail "no splash window within 10 s"
wait_until 5 focused_by_openbox "$splash" || fail "the splash does not get the focus"
xdotool key Escape
wait_for_end "$app2_pid" "Escape on the splash"
[ "$ended_status" -eq 0 ] || fail "the program ended with status $ended_status after Escape"

echo "PASS"
