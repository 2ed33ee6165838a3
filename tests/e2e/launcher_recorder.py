#!/usr/bin/python3
"""A launcher that only records: listens on the session bus (DBUS_SESSION_BUS_ADDRESS) for the
com.canonical.Unity.LauncherEntry Update signal, as docks do, and appends one JSON line per
signal to the log file: {"app": "application://...desktop", "count": 3, "count_visible": true}.

Usage: launcher_recorder.py LOG
Prints "ready" on stdout once it listens. Runs until SIGTERM or SIGINT.
Needs Debian's python3-gi (the GLib bindings), so it runs under /usr/bin/python3.
"""
import json
import signal
import sys

from gi.repository import Gio, GLib


def main():
    log_path = sys.argv[1]
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def on_update(connection, sender, path, interface, name, parameters):
        app, properties = parameters.unpack()
        with open(log_path, "a", encoding="utf-8") as f:
            f.write(json.dumps({"app": app, "count": properties.get("count"),
                                "count_visible": properties.get("count-visible")}) + "\n")

    bus.signal_subscribe(None, "com.canonical.Unity.LauncherEntry", "Update", None, None,
                         Gio.DBusSignalFlags.NONE, on_update)
    # The subscription is in place once the bus has answered a call made after it.
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "GetId", None, None, Gio.DBusCallFlags.NONE, -1, None)
    print("ready", flush=True)
    for signum in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signum, loop.quit)
    loop.run()


if __name__ == "__main__":
    main()
