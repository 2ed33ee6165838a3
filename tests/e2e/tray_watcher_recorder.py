#!/usr/bin/python3
"""A tray that only records: owns org.kde.StatusNotifierWatcher on the session bus
(DBUS_SESSION_BUS_ADDRESS), as a desktop's tray does, and appends one JSON line to the log file
for each item registered ({"registered": name, "sender": unique name, "title", "icon", "menu"})
and for each new layout of a registered item's menu ({"layout": menu}). A menu is a list of its
items: {"id", "label", "toggle-type", "toggle-state"}.

Usage: tray_watcher_recorder.py LOG
Prints "ready" on stdout once the name is owned. Runs until SIGTERM or SIGINT.
Needs Debian's python3-gi (the GLib bindings), so it runs under /usr/bin/python3.
"""
import json
import signal
import sys

from gi.repository import Gio, GLib

NAME = "org.kde.StatusNotifierWatcher"
PATH = "/StatusNotifierWatcher"
INTERFACE_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
  </interface>
</node>
"""


def main():
    log_path = sys.argv[1]
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    registered = []

    def write(entry):
        with open(log_path, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")

    def item_property(sender, name):
        reply = bus.call_sync(sender, "/StatusNotifierItem", "org.freedesktop.DBus.Properties",
                              "Get", GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", name)),
                              None, Gio.DBusCallFlags.NONE, 5000, None)
        return reply.unpack()[0]

    def menu(sender, path):
        reply = bus.call_sync(sender, path, "com.canonical.dbusmenu", "GetLayout",
                              GLib.Variant("(iias)", (0, -1, [])), None, Gio.DBusCallFlags.NONE,
                              5000, None)
        _, (_, _, children) = reply.unpack()
        return [{"id": child[0], "label": child[1].get("label"),
                 "toggle-type": child[1].get("toggle-type"),
                 "toggle-state": child[1].get("toggle-state")} for child in children]

    def read_item(sender, service):
        path = item_property(sender, "Menu")
        write({"registered": service, "sender": sender, "title": item_property(sender, "Title"),
               "icon": item_property(sender, "IconName"), "menu": menu(sender, path)})

        def on_layout(connection, signal_sender, signal_path, interface, name, parameters):
            try:
                write({"layout": menu(sender, path)})
            except GLib.Error:
                pass  # the program ended meanwhile

        bus.signal_subscribe(sender, "com.canonical.dbusmenu", "LayoutUpdated", path, None,
                             Gio.DBusSignalFlags.NONE, on_layout)
        return False

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        if method == "RegisterStatusNotifierItem":
            service = parameters.unpack()[0]
            registered.append(service)
            invocation.return_value(None)
            # The item answers once its program is back in its loop.
            GLib.idle_add(read_item, sender, service)
        else:
            invocation.return_value(None)

    def on_get(connection, sender, path, interface, name):
        if name == "RegisteredStatusNotifierItems":
            return GLib.Variant("as", registered)
        if name == "IsStatusNotifierHostRegistered":
            return GLib.Variant("b", True)
        return GLib.Variant("i", 0)

    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE_XML)
    bus.register_object(PATH, info.interfaces[0], on_call, on_get, None)

    def on_name(connection, name):
        print("ready", flush=True)

    Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE, on_name, None)
    for signum in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signum, loop.quit)
    loop.run()


if __name__ == "__main__":
    main()
