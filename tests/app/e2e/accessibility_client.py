"""A screen-reader client on the accessibility bus, as Orca is one: it finds
the program's windows through AT-SPI and works them by their actions.

    accessibility_client.py PATH_TO_QUILLMARCH [--places]

Starts the program and checks, printing what it hears:
- the splash window is named by the program's title and version, and its
  frame is a focused button with a press action;
- the splash window and its button are where the X server shows them, at
  whatever QT_SCALE_FACTOR the program runs;
- pressing it returns at once and opens the main window, and the closed
  splash leaves the accessibility tree;
- the menu bar's Help title and the open Help menu's items are where the X
  server shows the menu's window: a click at the middle the bus gives the
  title opens the menu, and one at the middle of Making a Name shows its box;
- Help > Instructions returns at once, its box shows, the main window's
  Gnomish button, clicked through the X server, makes no name while it is
  open, and its OK button closes it, after which the same click makes one.
With --places it checks where things are, up to the menus, and stops.
Every wait has a time limit. Exits 0 on success, 1 on a failure.
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

SPLASH_NAME = "Quillmarch Version 1.1.0"
MAIN_TITLE = "Kelvaris' Quillmarch"
# A method call that takes longer than this is the fault itself; the
# program answers in milliseconds.
QUICK_SECONDS = 2.0


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, seconds=10.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    fail("%s within %.0f s" % (what, seconds))


def children(node):
    try:
        return [c for c in node if c is not None]
    except Exception:  # a node that went while being read
        return []


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def role(node):
    return node.getRoleName()


def states(node):
    return node.getState()


def press(node, action_name):
    """Runs the named action and returns how long the call took."""
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    # Qt names its actions in title case ("Press"), GTK in lower case.
    lowered = [n.lower() for n in names]
    if action_name.lower() not in lowered:
        fail("%r (%s) has no %r action, only %r" %
             (node.name, role(node), action_name, names))
    start = time.monotonic()
    try:
        actions.doAction(lowered.index(action_name.lower()))
    except Exception as error:  # the bus's time limit, among others
        fail("the %r action of %r did not return: %s" %
             (action_name, node.name, error))
    return time.monotonic() - start


def x11_windows(pid):
    """The place and size of each of the program's visible windows on X11,
    by window id."""
    found = {}
    for window in subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
            capture_output=True, text=True, timeout=10).stdout.split():
        shell = subprocess.run(
            ["xdotool", "getwindowgeometry", "--shell", window],
            capture_output=True, text=True, check=True, timeout=10).stdout
        values = dict(line.split("=", 1) for line in shell.split())
        found[window] = tuple(
            int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
    return found


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def x11_geometry(pid):
    """The place and size of the program's one visible window on X11."""
    windows = x11_windows(pid)
    if len(windows) != 1:
        fail("the program shows %d windows, not one" % len(windows))
    return next(iter(windows.values()))


def click_middle(node):
    x, y, width, height = extents(node)
    subprocess.run(["xdotool", "mousemove", str(x + width // 2),
                    str(y + height // 2), "click", "1"],
                   check=True, timeout=10)


def check_near(scale, what, bus, x11):
    """Bus and X11 agree within the rounding of a scaled pixel."""
    print("scale %g, %s: bus %r, X11 %r" % (scale, what, bus, x11))
    if any(abs(a - b) > 2 for a, b in zip(bus, x11)):
        fail("at scale %g the bus puts the %s at %r, X11 at %r" %
             (scale, what, bus, x11))


def close_box(box, what, message_box):
    """Presses the message box's button and waits for the box to close."""
    ok = next((d for d in descendants(box)
               if d.getRole() == pyatspi.ROLE_PUSH_BUTTON), None)
    if ok is None:
        fail("%s has no button" % what)
    press(ok, "press")
    wait_for("%s to close" % what, lambda: message_box() is None, 5)


def check_menus(process, main, message_box):
    """The Help title opens its menu at a click where the bus puts it, the
    bus puts the menu and its items where X11 shows the menu's window, and
    a click at the middle of an item chooses that item."""
    scale = float(os.environ.get("QT_SCALE_FACTOR", "1"))
    shown = x11_windows(process.pid)
    if len(shown) != 1:
        fail("the program shows %d windows, not the main window alone" %
             len(shown))
    main_id, (x, y, width, _) = next(iter(shown.items()))
    bar = next((d for d in descendants(main)
                if d.getRole() == pyatspi.ROLE_MENU_BAR), None)
    if bar is None:
        fail("the main window has no menu bar")
    titles = children(bar)
    if [t.name for t in titles] != ["Help"]:
        fail("the menu bar holds %r, not the Help title" %
             [t.name for t in titles])
    title = titles[0]
    click_middle(title)
    menu = wait_for(
        "the Help menu to open at a click on the middle of its title",
        lambda: next((m for m in children(title)
                      if m.getRole() == pyatspi.ROLE_POPUP_MENU and
                      states(m).contains(pyatspi.STATE_SHOWING)), None), 5)
    popups = wait_for(
        "the Help menu's window on X11",
        lambda: {k: v for k, v in x11_windows(process.pid).items()
                 if k != main_id}, 5)
    mx, my, mwidth, mheight = next(iter(popups.values()))
    # The title is at the top of the window's client area, the menu opens
    # at its bottom left corner, and the items fill the menu's width, one
    # below the other from its top to its bottom.
    tx, ty, twidth, theight = extents(title)
    check_near(scale, "Help title's left, top, bottom",
               (tx, ty, ty + theight), (mx, y, my))
    if not (x <= tx and tx + twidth <= x + width):
        fail("at scale %g the Help title at %r lies outside the window %r" %
             (scale, extents(title), shown[main_id]))
    check_near(scale, "Help menu", extents(menu), (mx, my, mwidth, mheight))
    items = children(menu)
    if [i.name for i in items] != ["Instructions", "Making a Name"]:
        fail("the Help menu holds %r" % [i.name for i in items])
    top = my
    for item in items:
        ix, iy, iwidth, iheight = extents(item)
        check_near(scale, "%s item" % item.name, (ix, iy, iwidth),
                   (mx, top, mwidth))
        top = iy + iheight
    check_near(scale, "Help menu's bottom", (top,), (my + mheight,))

    click_middle(items[1])
    box = wait_for("the Making a Name box at a click on its item",
                   message_box, 5)
    texts = [d.name for d in descendants(box)]
    if not any(t.startswith("Once a name has been generated") for t in texts):
        fail("the click on Making a Name showed %r" % texts)
    close_box(box, "the Making a Name box", message_box)


def check_place(process, splash, button):
    """The bus puts the splash and its button where X11 shows them: the
    button is the frame, 2 + 10, 2 + 4 logical pixels into the window and
    472 x 270 in size, each pixel `scale` of the X server's."""
    scale = float(os.environ.get("QT_SCALE_FACTOR", "1"))
    x, y, width, height = x11_geometry(process.pid)
    frame = (x + round(12 * scale), y + round(6 * scale),
             round(472 * scale), round(270 * scale))
    for what, bus, x11 in (("splash", extents(splash), (x, y, width, height)),
                           ("splash's button", extents(button), frame)):
        print("scale %g, %s: bus %r, X11 %r" % (scale, what, bus, x11))
        if any(abs(a - b) > 1 for a, b in zip(bus, x11)):
            fail("at scale %g the bus puts the %s at %r, X11 at %r" %
                 (scale, what, bus, x11))


def main():
    program = sys.argv[1]
    # Long enough to see a call that blocks, short enough to end in time.
    Atspi.set_timeout(5000, 5000)
    process = subprocess.Popen([program])
    try:
        run(process, places_only="--places" in sys.argv[2:])
    finally:
        process.kill()
        process.wait()


def run(process, places_only):
    def find_app():
        for app in children(pyatspi.Registry.getDesktop(0)):
            try:
                if app.get_process_id() == process.pid:
                    return app
            except Exception:
                pass
        return None

    app = wait_for("the program on the accessibility bus", find_app)

    def windows():
        return children(app)

    splash = wait_for(
        "a window named %r" % SPLASH_NAME,
        lambda: next((w for w in windows() if w.name == SPLASH_NAME), None))
    print("splash: %s %r" % (role(splash), splash.name))
    if splash.getRole() != pyatspi.ROLE_FRAME:
        fail("the splash is a %s, not a window (frame)" % role(splash))

    button = wait_for(
        "a button on the splash",
        lambda: next((d for d in descendants(splash)
                      if d.getRole() == pyatspi.ROLE_PUSH_BUTTON), None))
    print("splash: %s %r, description %r" %
          (role(button), button.name, button.description))
    if not button.name:
        fail("the splash's button has no name")
    wait_for("the splash's button to have the focus",
             lambda: states(button).contains(pyatspi.STATE_FOCUSED), 5)

    check_place(process, splash, button)

    took = press(button, "press")
    print("press took %.3f s" % took)
    if took > QUICK_SECONDS:
        fail("the press action took %.1f s to return" % took)

    main = wait_for(
        "a main window after the press",
        lambda: next((w for w in windows() if w.name == MAIN_TITLE and
                      states(w).contains(pyatspi.STATE_SHOWING)), None))
    print("main window: %s %r" % (role(main), main.name))
    wait_for("the closed splash to leave the accessibility tree",
             lambda: [w.name for w in windows()] == [MAIN_TITLE], 5)

    def message_box():
        for window in windows():
            if window.name == "Quillmarch" and window is not main:
                return window
        for d in descendants(main):
            if d.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
                return d
        return None

    check_menus(process, main, message_box)
    if places_only:
        print("PASS")
        return

    instructions = wait_for(
        "the Instructions menu item",
        lambda: next((d for d in descendants(main)
                      if d.getRole() == pyatspi.ROLE_MENU_ITEM and
                      d.name == "Instructions"), None))
    actions = instructions.queryAction()
    default_action = actions.getName(0)
    took = press(instructions, default_action)
    print("Instructions (%s) took %.3f s" % (default_action, took))
    if took > QUICK_SECONDS:
        fail("Help > Instructions took %.1f s to return" % took)

    box = wait_for("the Instructions box", message_box, 5)
    texts = [d.name for d in descendants(box)]
    print("box: %s %r" % (role(box), box.name))
    if not any(t.startswith("Fairly simple to use") for t in texts):
        fail("the box does not read the instructions: %r" % texts)

    # Modal for the user: a real click on the Gnomish button, through the
    # X server, makes no name while the box is open.
    gnomish = next((d for d in descendants(main)
                    if d.getRole() == pyatspi.ROLE_PUSH_BUTTON and
                    d.name == "Gnomish"), None)
    name_box = next((d for d in descendants(main)
                     if d.getRole() == pyatspi.ROLE_TEXT and
                     d.name == "Name"), None)
    if gnomish is None or name_box is None:
        fail("the main window has no Gnomish button or no Name box")
    extents = gnomish.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    def click_gnomish():
        subprocess.run(["xdotool", "mousemove",
                        str(extents.x + extents.width // 2),
                        str(extents.y + extents.height // 2), "click", "1"],
                       check=True, timeout=10)

    click_gnomish()
    time.sleep(0.3)
    typed = name_box.queryText().getText(0, -1)
    if typed:
        fail("a click on Gnomish made %r while the box was open" % typed)

    close_box(box, "the Instructions box", message_box)
    # With the box gone the same click makes a name.
    click_gnomish()
    wait_for("a name after the box closed",
             lambda: name_box.queryText().getText(0, -1), 5)
    print("PASS")


if __name__ == "__main__":
    main()
