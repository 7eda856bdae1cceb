#!/usr/bin/env bash
# The desktop program as a screen-reader user hears it: the real Orca on a
# private accessibility bus, speaking through speech-dispatcher into a file,
# with openbox on a private X server.
#
#   orca_e2e.sh PATH_TO_QUILLMARCH PATH_TO_DESKTOP_ENTRY
#
# At scales 1, 1.5, 2 and 3: the splash is spoken as a button that tells
# the way in, and Orca's mouse-click command (keypad slash), which clicks
# where the bus says the button is, opens the main window. At scale 1,
# Enter on Gnomish makes a name, and Orca speaks it and its translation,
# as the Clipboard button then copies them, without the focus moving; the
# Clipboard and Clear buttons say "Copied" and "Cleared".
# Then the desktop entry's action opens the main window without the splash,
# at scale 2, where Orca's click on Gnomish makes a name that it speaks.
#
# The screen is 2560x1600, where a click at Qt's unscaled positions misses
# the splash at every scale above 1.
set -euo pipefail
source "$(dirname "$0")/common.sh"

readonly usage="usage: orca_e2e.sh PATH_TO_QUILLMARCH PATH_TO_DESKTOP_ENTRY"

# --- Inside the private D-Bus session -------------------------------------
if [ "${1:-}" = --in-session ]; then
  readonly app=$2 entry=$3
  speech=$tmp/speech.log
  export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_CACHE_HOME=$tmp/cache \
    XDG_DATA_HOME=$tmp/data
  mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" \
    "$XDG_CONFIG_HOME/speech-dispatcher/modules"
  : >"$speech"

  # speech-dispatcher's generic module runs a command for every utterance:
  # here one that adds it to the speech log as a line. No sound is made.
  cat >"$tmp/say.sh" <<SAY
#!/bin/sh
printf '%s\n' "\$1" >>"$speech"
SAY
  chmod +x "$tmp/say.sh"
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<CONF
AddModule "textlog" "sd_generic" "textlog.conf"
DefaultModule textlog
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/textlog.conf" <<CONF
GenericExecuteSynth "$tmp/say.sh '\$DATA'"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "textlog"
CONF

  start launcher /usr/libexec/at-spi-bus-launcher --launch-immediately
  bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress >/dev/null 2>&1
  }
  wait_until 10 bus_up || fail "the accessibility bus did not start within 10 s"

  # Speech heard since the mark, one line, blanks squeezed.
  mark=0
  set_mark() { mark=$(wc -l <"$speech"); }
  heard() { tail -n "+$((mark + 1))" "$speech" | tr '\n' ' ' | tr -s ' '; }
  hears() { [[ $(heard) == *"$1"* ]]; }
  wait_to_hear() {  # SECONDS TEXT
    wait_until "$1" hears "$2" || fail "Orca did not say \"$2\" within $1 s; it said: $(heard)"
  }
  # Orca answers keys only between what it does; a key it is slow to take
  # reaches the program. Waits until it has said nothing for a second.
  wait_for_quiet() {
    local size _
    for _ in $(seq 20); do
      size=$(stat -c %s "$speech")
      sleep 1
      [ "$(stat -c %s "$speech")" = "$size" ] && return 0
    done
    fail "Orca did not fall quiet within 20 s"
  }

  start orca orca --replace -u "$tmp/orca" --debug-file="$tmp/orca-debug.txt"
  wait_until 30 hears "Screen reader on" || fail "Orca did not start within 30 s"
  # speech-dispatcher runs on its own once Orca has started it.
  pid_file=$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid
  wait_until 5 test -s "$pid_file" || fail "speech-dispatcher left no process id"
  background_pids=("$(cat "$pid_file")" "${background_pids[@]}")
  wait_for_quiet

  start_program() {  # SCALE ARGUMENT...
    local scale=$1
    shift
    set_mark
    QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_SCALE_FACTOR=$scale \
      start app "$app" "$@"
  }
  still_running() {  # WHAT
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended $1"
  }
  quit_program() {
    xdotool key --clearmodifiers alt+q
    wait_for_end "$app_pid" "Alt+Q"
  }

  # The name and translation shown, as Clipboard (Alt+L) copies them; it
  # says "Copied".
  copied_name=""
  copied_translation=""
  # Presses KEY and waits SECONDS to hear TEXT, pressing it once more if
  # Orca says nothing: under load Orca can fail to answer the key in time
  # (the program logs "keyEventError ... NoReply") and the key is lost.
  # For keys that may safely be pressed twice.
  press_to_hear() {  # KEY SECONDS TEXT
    set_mark
    xdotool key --clearmodifiers "$1"
    wait_until "$2" hears "$3" && return 0
    echo "Orca said nothing of \"$3\" after $1; pressing it again"
    press_to_hear_once "$@"
  }
  press_to_hear_once() {
    set_mark
    xdotool key --clearmodifiers "$1"
    wait_to_hear "$2" "$3"
  }
  copy_name() {
    press_to_hear alt+l 10 "Copied"
    local clip
    clip=$(timeout 5 xclip -o -selection clipboard) || fail "nothing on the clipboard after Alt+L"
    local re='^(.+): \(Translation - (.+)\)\.$'
    [[ $clip =~ $re ]] || fail "the clipboard holds no name: $clip"
    copied_name=${BASH_REMATCH[1]}
    copied_translation=${BASH_REMATCH[2]}
  }

  # A name made by ACTION (a key, Orca's click) is spoken as it is shown,
  # and the focus stays on the button: Orca names no other control.
  make_name() {  # WHAT KEY
    set_mark
    xdotool key "$2"
    wait_to_hear 10 "Translation:"
    wait_for_quiet
    local said
    said=$(heard)
    echo "$1 made a name; Orca said: $said"
    [[ $said != *"push button"* ]] || fail "the focus moved after $1: $said"
    copy_name
    local spoken="$copied_name. Translation: $copied_translation"
    [[ $said == *"$spoken"* ]] || fail "Orca said \"$said\", not the name shown: $spoken"
    still_running "after the name was made"
  }

  for scale in 1 1.5 2 3; do
    start_program "$scale"
    wait_to_hear 15 "Open the main window push button"
    wait_to_hear 5 "keypad slash"
    wait_for_quiet
    echo "scale $scale, the splash: $(heard)"
    set_mark
    xdotool key KP_Divide
    wait_to_hear 10 "Gnomish push button"
    still_running "after Orca's click on the splash"
    echo "scale $scale, Orca's click: $(heard)"
    wait_for_quiet
    if [ "$scale" = 1 ]; then
      make_name "Enter on Gnomish" Return
      set_mark
      xdotool key --clearmodifiers alt+c
      wait_to_hear 10 "Cleared"
    fi
    quit_program
  done

  # The desktop entry's action: its Exec line with this build's program.
  action_exec=$(sed -n '/^\[Desktop Action /,/^\[/s/^Exec=//p' "$entry" | head -n 1)
  [[ $action_exec == "quillmarch "* ]] || fail "the desktop entry has no action that starts quillmarch"
  read -r -a action_arguments <<<"${action_exec#quillmarch }"
  start_program 2 "${action_arguments[@]}"
  wait_to_hear 15 "Gnomish push button"
  ! hears "Open the main window" || fail "the splash showed with $action_exec"
  wait_for_quiet
  echo "scale 2, $action_exec: $(heard)"
  make_name "Orca's click on Gnomish at scale 2" KP_Divide
  quit_program
  echo "PASS"
  exit 0
fi

# --- Outside: the X server and the window manager, then the session ------
readonly app=${1:?$usage}
readonly entry=${2:?$usage}
require_tools Xvfb openbox orca speech-dispatcher dbus-run-session dbus-send \
  xdotool xclip xprop timeout
[ -x /usr/libexec/at-spi-bus-launcher ] || fail "at-spi2-core is missing; scripts/setup installs it"
[ -x /usr/lib/speech-dispatcher-modules/sd_generic ] ||
  fail "speech-dispatcher's generic module is missing; scripts/setup installs speech-dispatcher"
[ -x "$app" ] || fail "no program at $app"
[ -f "$entry" ] || fail "no desktop entry at $entry"

timeout 10 dbus-run-session -- true >"$tmp/dbus.log" 2>&1 ||
  skip "no D-Bus session can start here: $(tail -n 3 "$tmp/dbus.log" | tr '\n' ' ')"

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
# DISPLAY first, then the session bus: the other way round the
# accessibility registry cannot make Orca's clicks.
start_x_server 2560x1600
start openbox openbox --sm-disable
wait_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
  fail "openbox did not start within 10 s"

status=0
timeout 200 dbus-run-session -- bash "$0" --in-session "$app" "$entry" \
  >"$tmp/session.out" 2>&1 || status=$?
# The session bus's own notes, on the limits it cannot raise, are no news.
grep -v '^dbus-daemon\[' "$tmp/session.out" || true
[ "$status" -eq 0 ] || fail "the screen-reader checks failed"
