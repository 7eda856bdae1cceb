#!/usr/bin/env bash
# End-to-end test of the real desktop program on a private X server.
#
#   quillmarch_e2e.sh PATH_TO_QUILLMARCH
#
# Run 1: the splash window appears; a click on its frame opens the main
# window; Alt+D makes a Dragon name and Alt+L puts it on the X clipboard,
# which is read while the program still owns it; Alt+Q ends the program.
# Run 2: Escape on the splash ends the program with status 0, and the main
# window never shows.
# Run 3: a double-click on the splash where the main window's Quit button
# will appear opens the main window, and its second click does not press
# Quit; a click there a moment later does.
# Run 4: at a scale factor of 3 the window icon reaches the X server, its
# smallest size 16 logical pixels at 3 device pixels each.
# Run 5: --no-splash opens the main window with the keyboard focus on
# Gnomish and no splash; Enter makes a name, and Alt+Q ends the program.
#
# Every wait has a time limit, and the X server and the program are ended
# on every way out.
set -euo pipefail

readonly app=${1:?usage: quillmarch_e2e.sh PATH_TO_QUILLMARCH}
readonly main_title="Kelvaris' Quillmarch"
# The splash window: 7380 by 4236 twips inside a border of 2 pixels; Frame1
# at 150,60 within it. A point of the frame's own surface, below the logo
# and the labels and between the logo and the notice lines (frame
# coordinates 200,245 pixels).
readonly splash_border=2
readonly splash_width=$((7380 / 15 + 2 * splash_border))
readonly frame_click_x=$((splash_border + 150 / 15 + 200))
readonly frame_click_y=$((splash_border + 60 / 15 + 245))
# The main window's client area is 262 pixels high, below the menu bar; the
# centre of its Quit button (6960,3480 twips, 972 x 372) in the client area.
readonly main_client_height=262
readonly quit_x=$((6960 / 15 + 65 / 2))
readonly quit_y=$((3480 / 15 + 25 / 2))

for tool in Xvfb xdotool xclip xprop timeout; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "FAIL: $tool is missing; scripts/setup installs it" >&2
    exit 1
  fi
done
[ -x "$app" ] || { echo "FAIL: no program at $app" >&2; exit 1; }

tmp=$(mktemp -d)
xvfb_pid=""
app_pid=""

cleanup() {
  local status=$?
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$tmp"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

fail() {
  echo "FAIL: $*" >&2
  for log in "$tmp"/*.log; do
    [ -s "$log" ] || continue
    echo "--- $(basename "$log")" >&2
    tail -n 40 "$log" >&2
  done
  exit 1
}

# The X server picks a free display itself and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
  3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
  sleep 0.1
done
[ -s "$tmp/display" ] || fail "Xvfb gave no display number within 10 s"
export DISPLAY=":$(tr -dc 0-9 <"$tmp/display")"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$tmp/runtime"
export LC_ALL=C.UTF-8  # [A-Z] in the checks below means A to Z only
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset XAUTHORITY SESSION_MANAGER

start_app() {  # $1: log name
  "$app" >"$tmp/$1.log" 2>&1 &
  app_pid=$!
}

# Prints the id of the program's visible window that is as wide as the
# splash window, waiting up to 10 s for it.
wait_for_splash() {
  local wid width
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its splash showed"
    for wid in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
      width=$(xdotool getwindowgeometry --shell "$wid" | sed -n 's/^WIDTH=//p')
      if [ "$((width - splash_width))" -ge -2 ] && [ "$((width - splash_width))" -le 2 ]; then
        echo "$wid"
        return
      fi
    done
    sleep 0.1
  done
  fail "no splash window within 10 s"
}

main_windows() {
  xdotool search --onlyvisible --name "^${main_title}\$" 2>/dev/null || true
}

# --- Run 1: frame click, Dragon name, clipboard --------------------------
start_app run1
splash=$(wait_for_splash)
[ -z "$(main_windows)" ] || fail "the main window shows before the splash is clicked"
xdotool mousemove --window "$splash" "$frame_click_x" "$frame_click_y" click 1

main=$(timeout 10 xdotool search --sync --onlyvisible --name "^${main_title}\$" | head -n 1) ||
  fail "no main window within 10 s of the frame click"
[ -n "$main" ] || fail "no main window after the frame click"
eval "$(xdotool getwindowgeometry --shell "$main" | grep -E '^(X|Y|HEIGHT)=')"
quit_screen_x=$((X + quit_x))
quit_screen_y=$((Y + HEIGHT - main_client_height + quit_y))
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers alt+d
xdotool key --clearmodifiers alt+l

clip=""
for _ in $(seq 50); do
  clip=$(timeout 2 xclip -o -selection clipboard -t UTF8_STRING 2>/dev/null || true)
  [[ $clip == *": (Translation - "* ]] && break
  sleep 0.1
done
echo "clipboard: $clip"

re='^(.+): \(Translation - (.+)\)\.$'
[[ $clip =~ $re ]] || fail "clipboard text is not of the form <name>: (Translation - <translation>)."
name=${BASH_REMATCH[1]}
translation=${BASH_REMATCH[2]}
[[ $name =~ ^[A-Z][a-z]+(\ [A-Z][a-z]+)?$ ]] ||
  fail "'$name' does not look like a Dragon name"
[[ $translation != *$'\n'* ]] || fail "the translation has a line break"

# The translation glosses every syllable, in order: "<syllable> = <meaning>"
# pieces joined by ". ", whose syllables spell the name.
spelled=""
rest=$translation
while :; do
  piece=${rest%%". "*}
  [[ $piece == ?*" = "?* ]] || fail "translation piece '$piece' is not '<syllable> = <meaning>'"
  spelled+=${piece%%" = "*}
  [[ $rest == *". "* ]] || break
  rest=${rest#*". "}
done
[ "$spelled" = "${name// /}" ] ||
  fail "the translation's syllables spell '$spelled', not the name '$name'"

xdotool key --clearmodifiers alt+q
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "Alt+Q did not end the program within 5 s"
wait "$app_pid" || true
app_pid=""

# --- Run 2: Escape on the splash ends the program ------------------------
start_app run2
splash=$(wait_for_splash)
xdotool windowfocus --sync "$splash"
xdotool key Escape
ended=""
for _ in $(seq 50); do
  [ -z "$(main_windows)" ] || fail "the main window showed after Escape on the splash"
  if ! kill -0 "$app_pid" 2>/dev/null; then
    ended=yes
    break
  fi
  sleep 0.1
done
[ -n "$ended" ] || fail "Escape on the splash did not end the program within 5 s"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status after Escape"

# --- Run 3: a double-click on the splash does not press Quit --------------
start_app run3
splash=$(wait_for_splash)
xdotool mousemove "$quit_screen_x" "$quit_screen_y" click --repeat 2 --delay 120 1
# Well past the double-click interval, the program still runs and shows
# its main window.
sleep 1
kill -0 "$app_pid" 2>/dev/null ||
  fail "the second click of the double-click on the splash pressed Quit"
[ -n "$(main_windows)" ] || fail "no main window after the double-click on the splash"
# The pointer is still over Quit: a click now, long after, ends the program.
xdotool click 1
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "a click on Quit did not end the program within 5 s"
wait "$app_pid" || true
app_pid=""

# --- Run 4: the window icon at a scale factor of 3 -------------------------
QT_SCALE_FACTOR=3 start_app run4
wid=""
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its splash showed at scale 3"
  wid=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || fail "no window within 10 s at scale 3"
# The icon comes after the splash's first frame.
icons=""
for _ in $(seq 50); do
  icons=$(xprop -len 100000000 -id "$wid" _NET_WM_ICON 2>/dev/null |
    grep -o 'Icon ([0-9]* x [0-9]*)' || true)
  [ -n "$icons" ] && break
  sleep 0.1
done
echo "window icon at scale 3:" $icons
! grep -q "Ignoring window icon" "$tmp/run4.log" ||
  fail "the X server was sent a window icon longer than it takes"
[ -n "$icons" ] || fail "no window icon at scale 3 within 5 s"
[ "$(head -n 1 <<<"$icons")" = "Icon (48 x 48)" ] ||
  fail "the smallest window icon at scale 3 is not 48 x 48 device pixels"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=""

# --- Run 5: --no-splash ----------------------------------------------------
"$app" --no-splash >"$tmp/run5.log" 2>&1 &
app_pid=$!
main=$(timeout 10 xdotool search --sync --onlyvisible --name "^${main_title}\$" | head -n 1) ||
  fail "no main window within 10 s of starting with --no-splash"
[ "$(xdotool search --onlyvisible --pid "$app_pid" | wc -l)" -eq 1 ] ||
  fail "a window besides the main window shows with --no-splash"
xdotool windowfocus --sync "$main"
# Enter on the focused Gnomish button, then Clipboard by its key.
xdotool key Return
xdotool key --clearmodifiers alt+l
for _ in $(seq 50); do
  clip=$(timeout 2 xclip -o -selection clipboard 2>/dev/null || true)
  [[ $clip == ?*": (Translation - "?* ]] && break
  sleep 0.1
done
echo "clipboard after --no-splash: $clip"
[[ $clip == ?*": (Translation - "?* ]] || fail "Enter after --no-splash made no name"
xdotool key --clearmodifiers alt+q
for _ in $(seq 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "Alt+Q did not end the program within 5 s"
app_pid=""

echo "PASS"
