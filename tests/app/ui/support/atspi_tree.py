#!/usr/bin/python3
"""Prints one process's accessibility tree as a screen reader sees it over AT-SPI.

Usage: atspi_tree.py PID
One line per object: depth, role name, name, 1 when showing, tab-separated. Waits up to 20 s
for the process to register with the accessibility bus; exit status 2 when it never does.
"""
import sys
import time

import pyatspi


def find(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away while listed
            continue
    return None


def walk(node, depth):
    if depth > 40:
        return
    showing = node.getState().contains(pyatspi.STATE_SHOWING)
    name = (node.name or "").replace("\t", " ").replace("\n", " ")
    print(f"{depth}\t{node.getRoleName()}\t{name}\t{int(showing)}")
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1)


def main():
    pid = int(sys.argv[1])
    deadline = time.monotonic() + 20
    app = find(pid)
    while app is None and time.monotonic() < deadline:
        time.sleep(0.2)
        app = find(pid)
    if app is None:
        print(f"process {pid} is not on the accessibility bus", file=sys.stderr)
        return 2
    walk(app, 0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
