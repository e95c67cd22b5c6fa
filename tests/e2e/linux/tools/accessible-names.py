#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# accessible-names.py APP
#   Prints, one a line, "role|name" of every accessible object of the
#   application APP, as AT-SPI reads them; waits up to ten seconds for the
#   application to appear on the accessibility bus.
# accessible-names.py --focus APP SECONDS
#   Listens for SECONDS as a screen reader does and prints "focus|NAME|STATE"
#   for each object of APP that the focus moves to (an object:state-changed:
#   focused event turning the state on), in the order they come; STATE is
#   "focused" when the object, asked back at once, says it has the focus.
#   Prints "listening" first, once the listener is registered.
import sys
import time

import pyatspi
from gi.repository import GLib


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    try:
        print(f"{node.getRoleName()}|{node.name}", flush=True)
        for child in node:
            walk(child, depth + 1)
    except Exception:  # an object gone while it is read
        pass


def find_application(wanted):
    deadline = time.time() + 10
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == wanted:
                return app
        time.sleep(0.3)
    print(f"no application {wanted} on the accessibility bus", file=sys.stderr)
    return None


def listen_for_focus(wanted, seconds):
    def on_focused(event):
        if event.detail1 != 1:
            return
        try:
            app = event.source.getApplication()
            if app is not None and app.name.lower() == wanted:
                focused = event.source.getState().contains(pyatspi.STATE_FOCUSED)
                state = "focused" if focused else "unfocused"
                print(f"focus|{event.source.name}|{state}", flush=True)
        except Exception:  # an object gone while it is read
            pass

    pyatspi.Registry.registerEventListener(on_focused, "object:state-changed:focused")
    print("listening", flush=True)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--focus":
        wanted = sys.argv[2].lower()
        if find_application(wanted) is None:
            return 1
        listen_for_focus(wanted, float(sys.argv[3]))
        return 0
    app = find_application(sys.argv[1].lower())
    if app is None:
        return 1
    walk(app)
    return 0


sys.exit(main())
