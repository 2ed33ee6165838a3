#!/usr/bin/python3
"""A notification server that only records: owns org.freedesktop.Notifications on the session
bus (DBUS_SESSION_BUS_ADDRESS) and appends one JSON line per call to the log file: each
notification shown (app name, icon, summary, body, actions and the desktop-entry hint, and the id
it was given) and each one withdrawn ({"closed": id}).

A test plays the user's part through the recorder's own interface on the same object,
org.quillmere.NotificationRecorder: Invoke(id, action, token) clicks a notification (the
service's ActivationToken signal with the token, where one is given, then ActionInvoked) and
Dismiss(id) closes one as the user would (NotificationClosed, reason 2).

Usage: notification_recorder.py LOG
Prints "ready" on stdout once the name is owned. Runs until SIGTERM or SIGINT.
Needs Debian's python3-gi (the GLib bindings), so it runs under /usr/bin/python3.
"""
import json
import signal
import sys

from gi.repository import Gio, GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"
CONTROL = "org.quillmere.NotificationRecorder"
DISMISSED_BY_USER = 2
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
    <signal name="ActivationToken"><arg type="u"/><arg type="s"/></signal>
  </interface>
  <interface name="org.quillmere.NotificationRecorder">
    <method name="Invoke">
      <arg type="u" direction="in"/><arg type="s" direction="in"/><arg type="s" direction="in"/>
    </method>
    <method name="Dismiss"><arg type="u" direction="in"/></method>
  </interface>
</node>
"""


def main():
    log_path = sys.argv[1]
    shown = []
    loop = GLib.MainLoop()
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE_XML)

    def log(entry):
        with open(log_path, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")

    def emit(connection, signal_name, signature, values):
        connection.emit_signal(None, PATH, NAME, signal_name, GLib.Variant(signature, values))

    def on_call(connection, sender, object_path, interface, method, parameters, invocation):
        reply = None
        if method == "Notify":
            app, _, icon, summary, body, actions, hints, _ = parameters.unpack()
            shown.append(summary)
            log({"id": len(shown), "app": app, "icon": icon, "summary": summary, "body": body,
                 "actions": actions, "desktop_entry": hints.get("desktop-entry")})
            reply = GLib.Variant("(u)", (len(shown),))
        elif method == "CloseNotification":
            log({"closed": parameters.unpack()[0]})
        elif method == "GetCapabilities":
            reply = GLib.Variant("(as)", (["body", "actions"],))
        elif method == "GetServerInformation":
            reply = GLib.Variant("(ssss)", ("recorder", "test", "1", "1.2"))
        elif method == "Invoke":
            number, action, token = parameters.unpack()
            if token:
                emit(connection, "ActivationToken", "(us)", (number, token))
            emit(connection, "ActionInvoked", "(us)", (number, action))
        elif method == "Dismiss":
            emit(connection, "NotificationClosed", "(uu)", (parameters.unpack()[0],
                                                            DISMISSED_BY_USER))
        invocation.return_value(reply)

    def on_bus(connection, _name):
        for interface in node.interfaces:
            connection.register_object(PATH, interface, on_call, None, None)

    def on_name(connection, _name):
        print("ready", flush=True)

    def on_lost(connection, _name):
        print("could not own %s" % NAME, file=sys.stderr, flush=True)
        loop.quit()

    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, on_bus, on_name,
                     on_lost)
    for signum in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signum, loop.quit)
    loop.run()


if __name__ == "__main__":
    main()
