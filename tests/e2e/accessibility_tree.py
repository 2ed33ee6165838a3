"""Prints the accessibility tree (AT-SPI) of the application of process id `argv[1]`, as a
screen reader reads it: one JSON line per object with its depth, role, name and whether it shows.
The web page's own tree is left out. Run with the system's python3 (GLib's AT-SPI bindings)."""
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(node, depth):
    states = node.get_state_set()
    role = node.get_role_name()
    print(json.dumps({"depth": depth, "role": role, "name": node.get_name(),
                      "showing": states.contains(Atspi.StateType.SHOWING)}), flush=True)
    if role == "document web":
        return
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            walk(child, depth + 1)


if __name__ == "__main__":
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_process_id() == int(sys.argv[1]):
            walk(application, 0)
