#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints, one a line, "role|name" of every accessible object of the
# application whose name is given, as AT-SPI reads them; waits up to ten
# seconds for the application to appear on the accessibility bus.
import sys
import time

import pyatspi


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    try:
        print(f"{node.getRoleName()}|{node.name}", flush=True)
        for child in node:
            walk(child, depth + 1)
    except Exception:  # an object gone while it is read
        pass


def main():
    wanted = sys.argv[1].lower()
    deadline = time.time() + 10
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == wanted:
                walk(app)
                return 0
        time.sleep(0.3)
    print(f"no application {wanted} on the accessibility bus", file=sys.stderr)
    return 1


sys.exit(main())
