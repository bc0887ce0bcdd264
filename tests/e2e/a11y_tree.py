#!/usr/bin/python3
"""Starts the program and reads its windows the way a screen reader does, through AT-SPI.

Checks that the splash's bar is a progress bar with a value, and that the main window offers
its tabs as a page tab list and names every button, text box, list and drop-down.
"""
import subprocess
import sys
import time

import pyatspi

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def walk(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from walk(child)


def apps_on_bus():
    found = []
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        try:
            found.append((app, app.get_process_id()))
        except Exception:  # an application ending while it is asked
            pass
    return found


# By process id: what the bus calls the program is checked on its own, with its own message.
def find_app(pid, deadline):
    while time.monotonic() < deadline:
        for app, app_pid in apps_on_bus():
            if app_pid == pid:
                return app
        time.sleep(0.05)
    return None


def start(program, log):
    return subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=log)


def splash_bar(app):
    for node in walk(app):
        if node.getRoleName() == "progress bar":
            return node
    return None


def main_window(app):
    for i in range(app.childCount):
        frame = app.getChildAtIndex(i)
        if frame is not None and frame.name == "Vorlund" and any(
            n.getRoleName() == "page tab list" for n in walk(frame)
        ):
            return frame
    return None


def main():
    program = sys.argv[1]
    log = open(program + ".log", "w+b")
    proc = start(program, log)
    try:
        app = find_app(proc.pid, time.monotonic() + 15)
        if app is None and proc.poll() is None:
            # The bus and its registry are started beside the program; should the program's
            # greeting have been lost among them, a second start shows whether it ever comes.
            print("not on the accessibility bus after 15 s; starting the program again")
            proc.kill()
            proc.wait()
            proc = start(program, log)
            app = find_app(proc.pid, time.monotonic() + 20)
        if app is None:
            print("the program never showed up on the accessibility bus")
            print("  program:", "running" if proc.poll() is None else "ended with %r" % proc.returncode)
            print("  on the bus:", [(a.name, pid) for a, pid in apps_on_bus()])
            log.seek(0)
            print("  its messages:", log.read().decode(errors="replace")[-2000:])
            return 1
        check(app.name == "vorlund", "the program is known on the bus as %r" % app.name)

        # The splash counts for about a second and a half.
        bar = None
        deadline = time.monotonic() + 10
        while bar is None and time.monotonic() < deadline and main_window(app) is None:
            bar = splash_bar(app)
            if bar is None:
                time.sleep(0.02)
        check(bar is not None, "the splash shows no progress bar")
        if bar is not None:
            value = bar.queryValue()
            check(0 <= value.currentValue <= 100, "the bar's value %r is out of range" % value.currentValue)
            check(value.minimumValue == 0 and value.maximumValue == 100,
                  "the bar's range is %r to %r" % (value.minimumValue, value.maximumValue))

        frame = None
        deadline = time.monotonic() + 20
        while frame is None and time.monotonic() < deadline:
            frame = main_window(app)
            time.sleep(0.1)
        if frame is None:
            print("the main window never showed up on the accessibility bus")
            return 1
        nodes = list(walk(frame))

        lists = [n for n in nodes if n.getRoleName() == "page tab list"]
        check(len(lists) == 1, "expected one page tab list, found %d" % len(lists))
        tabs = [lists[0].getChildAtIndex(i) for i in range(lists[0].childCount)] if lists else []
        check([t.getRoleName() for t in tabs] == ["page tab"] * 5, "the tabs are not five page tabs")
        check([t.name for t in tabs] == ["General", "Members", "Clan Wars", "Notes", "About"],
              "tab names: %r" % [t.name for t in tabs])
        selected = [t.name for t in tabs if t.getState().contains(pyatspi.STATE_SELECTED)]
        check(selected == ["General"], "selected tabs: %r" % selected)

        bars = [n for n in nodes if n.getRoleName() == "menu bar"]
        check(len(bars) == 1, "expected one menu bar, found %d" % len(bars))
        menus = [bars[0].getChildAtIndex(i) for i in range(bars[0].childCount)] if bars else []
        check([(m.getRoleName(), m.name) for m in menus] == [("menu item", n) for n in ("File", "Edit", "View", "Help")],
              "menus: %r" % [(m.getRoleName(), m.name) for m in menus])

        buttons = [n.name for n in nodes if n.getRoleName() == "push button"]
        check(sorted(buttons) == sorted(["Exit", "Save", "Save", "Delete", "Add", "Save", "Delete", "Add", "Save", "Save"]),
              "push buttons: %r" % buttons)

        named = {(n.getRoleName(), n.name) for n in nodes}
        for role, name in [("text", "Clan Name"), ("text", "Clan Tag"), ("list", "Members"), ("text", "Name"),
                           ("combo box", "Rank"), ("list", "Current Clan Wars"), ("text", "Notes")] + [
                              ("text", "Rank tag %d" % i) for i in range(1, 6)]:
            check((role, name) in named, "no %s named %r" % (role, name))
        unnamed = [n.getRoleName() for n in nodes
                   if n.getRoleName() in ("text", "list", "combo box", "push button") and not n.name
                   and n.parent.getRoleName() != "combo box"]
        check(not unnamed, "controls without a name: %r" % unnamed)
    finally:
        proc.kill()
        proc.wait()

    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


sys.exit(main())
