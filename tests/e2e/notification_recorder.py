#!/usr/bin/python3
"""A notification server that only records: owns org.freedesktop.Notifications on the session
bus (DBUS_SESSION_BUS_ADDRESS) and appends one JSON line per notification to the log file.

Usage: notification_recorder.py LOG
Prints "ready" on stdout once the name is owned. Runs until SIGTERM or SIGINT.
Needs Debian's python3-gi (the GLib bindings), so it runs under /usr/bin/python3.
"""
import json
import sys

from gi.repository import GLib

import bus_recorder

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
INTERFACE_XML = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>
"""


def main():
    log_path = sys.argv[1]
    shown = []

    def answer(method, parameters):
        if method == "Notify":
            app, _, _, summary, body, _, _, _ = parameters.unpack()
            shown.append(summary)
            with open(log_path, "a", encoding="utf-8") as log:
                log.write(json.dumps({"app": app, "summary": summary, "body": body}) + "\n")
            return GLib.Variant("(u)", (len(shown),))
        if method == "GetCapabilities":
            return GLib.Variant("(as)", (["body"],))
        if method == "GetServerInformation":
            return GLib.Variant("(ssss)", ("recorder", "test", "1", "1.2"))
        return None

    bus_recorder.serve(NAME, PATH, INTERFACE_XML, answer)


if __name__ == "__main__":
    main()
