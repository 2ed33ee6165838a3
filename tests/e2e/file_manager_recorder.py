#!/usr/bin/python3
"""A file manager that only records: owns org.freedesktop.FileManager1 on the session bus
(DBUS_SESSION_BUS_ADDRESS) and appends one JSON line per method call to the log file.

Usage: file_manager_recorder.py LOG
Prints "ready" on stdout once the name is owned. Runs until SIGTERM or SIGINT.
Needs Debian's python3-gi (the GLib bindings), so it runs under /usr/bin/python3.
"""
import json
import sys

import bus_recorder

NAME = "org.freedesktop.FileManager1"
PATH = "/org/freedesktop/FileManager1"
INTERFACE_XML = """
<node>
  <interface name="org.freedesktop.FileManager1">
    <method name="ShowFolders">
      <arg type="as" name="URIs" direction="in"/>
      <arg type="s" name="StartupId" direction="in"/>
    </method>
    <method name="ShowItems">
      <arg type="as" name="URIs" direction="in"/>
      <arg type="s" name="StartupId" direction="in"/>
    </method>
    <method name="ShowItemProperties">
      <arg type="as" name="URIs" direction="in"/>
      <arg type="s" name="StartupId" direction="in"/>
    </method>
  </interface>
</node>
"""


def main():
    log_path = sys.argv[1]

    def answer(method, parameters):
        uris, startup_id = parameters.unpack()
        with open(log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps({"method": method, "uris": uris, "startup_id": startup_id}) + "\n")
        return None

    bus_recorder.serve(NAME, PATH, INTERFACE_XML, answer)


if __name__ == "__main__":
    main()
