#!/usr/bin/env bash
# Pasting into the Name and Translation boxes of the real program on a
# private X server, where nothing owns the clipboard or the primary
# selection: Ctrl+V, Shift+Insert and a middle-click in each box leave the
# program running. Then, with text on the clipboard, Ctrl+V pastes it, which
# the Clipboard button proves by copying the boxes out again.
#
#   paste_e2e.sh PATH_TO_QUILLMARCH
set -euo pipefail
source "$(dirname "$0")/common.sh"

readonly app=${1:?usage: paste_e2e.sh PATH_TO_QUILLMARCH}
readonly main_title="Kelvaris' Quillmarch"
# A point of the splash frame's own surface (see quillmarch_e2e.sh).
readonly frame_click_x=210
readonly frame_click_y=249
# The main window's client area is 262 pixels high, below the menu bar. A
# point inside each box (Name at 120,1800 twips, Translation at 4080,1800,
# both 3852 x 1572).
readonly main_client_height=262
readonly box_y=$((1800 / 15 + 50))
readonly name_box_x=$((120 / 15 + 100))
readonly translation_box_x=$((4080 / 15 + 100))

require_tools Xvfb xdotool xclip timeout
[ -x "$app" ] || fail "no program at $app"
export HOME="$tmp/home"
mkdir -p "$HOME"
start_x_server

for selection in clipboard primary; do
  ! timeout 5 xclip -o -selection "$selection" >/dev/null 2>&1 ||
    fail "something owns the $selection selection of a fresh X server"
done

start app "$app"
wait_until 10 find_splash || fail "no splash window within 10 s"
xdotool mousemove --window "$splash" "$frame_click_x" "$frame_click_y" click 1
main=$(timeout 10 xdotool search --sync --onlyvisible --name "^${main_title}\$" | head -n 1) ||
  fail "no main window within 10 s of the frame click"
xdotool windowfocus --sync "$main"
eval "$(xdotool getwindowgeometry --shell "$main" | grep -E '^(X|Y|HEIGHT)=')"
client_y=$((Y + HEIGHT - main_client_height))

alive_after() {  # WHAT
  sleep 0.3
  kill -0 "$app_pid" 2>/dev/null && return 0
  wait "$app_pid" || ended_status=$?
  fail "$1 ended the program (status ${ended_status:-0})"
}

for box in name:$name_box_x translation:$translation_box_x; do
  what=${box%%:*}
  # A click in the box gives it the focus, then each way of pasting.
  xdotool mousemove "$((X + ${box#*:}))" "$((client_y + box_y))" click 1
  xdotool key --clearmodifiers ctrl+v
  alive_after "Ctrl+V in the $what box with nothing on the clipboard"
  xdotool key --clearmodifiers shift+Insert
  alive_after "Shift+Insert in the $what box with nothing on the clipboard"
  xdotool click 2
  alive_after "a middle-click in the $what box with no primary selection"
done

# Text that is there is pasted: into the Name box, which Clipboard (Alt+L)
# copies out with the empty translation.
printf 'Garbar' | xclip -selection clipboard
xdotool mousemove "$((X + name_box_x))" "$((client_y + box_y))" click 1
xdotool key --clearmodifiers ctrl+a ctrl+v alt+l
clip=""
read_clipboard() {
  clip=$(timeout 2 xclip -o -selection clipboard 2>/dev/null || true)
  [ "$clip" = "Garbar: (Translation - )." ]
}
wait_until 5 read_clipboard ||
  fail "the pasted text did not reach the Name box; the clipboard holds '$clip'"
echo "PASS"
