#!/usr/bin/env bash
# The desktop program on the accessibility bus, worked by a screen-reader
# client (AT-SPI through pyatspi) on a private X server and a private
# D-Bus session.
#
#   accessibility_e2e.sh PATH_TO_QUILLMARCH
#
# accessibility_client.py says what it checks.
set -euo pipefail
source "$(dirname "$0")/common.sh"

readonly app=${1:?usage: accessibility_e2e.sh PATH_TO_QUILLMARCH}
readonly here=$(cd "$(dirname "$0")" && pwd)
readonly python=/usr/bin/python3  # Debian's, which has pyatspi

require_tools Xvfb xdotool xprop dbus-run-session dbus-send timeout
[ -x /usr/libexec/at-spi-bus-launcher ] || fail "at-spi2-core is missing; scripts/setup installs it"
"$python" -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing; scripts/setup installs it"
[ -x "$app" ] || fail "no program at $app"

timeout 10 dbus-run-session -- true >"$tmp/dbus.log" 2>&1 ||
  skip "no D-Bus session can start here: $(tail -n 3 "$tmp/dbus.log" | tr '\n' ' ')"

export HOME="$tmp/home"
mkdir -p "$HOME"
# Wide enough for the windows at scale 3.
start_x_server 2560x1600

# In the session: the accessibility bus, switched on as a screen reader
# switches it on, then the client, which starts the program.
cat >"$tmp/session.sh" <<SESSION
set -euo pipefail
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=\$!
trap 'kill \$launcher 2>/dev/null || true' EXIT
for _ in \$(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
  string:IsEnabled variant:boolean:true >/dev/null
# Qt's own unscaled positions would put the splash, the menu's title and
# its items at 1/1.5, 1/2, 1/3 of their places. All is checked at 1 and 2,
# the places alone at the others.
"$python" "$here/accessibility_client.py" "$app"
QT_SCALE_FACTOR=2 "$python" "$here/accessibility_client.py" "$app"
for scale in 1.5 3; do
  QT_SCALE_FACTOR=\$scale "$python" "$here/accessibility_client.py" "$app" --places
done
SESSION
timeout 60 dbus-run-session -- bash "$tmp/session.sh" || fail "the accessibility checks failed"
