"""Owns a well-known name on the session bus (DBUS_SESSION_BUS_ADDRESS) and answers its method
calls with a given function, for the recording desktop services of the end-to-end tests.

Prints "ready" on stdout once the name is owned; runs until SIGTERM or SIGINT. Needs Debian's
python3-gi (the GLib bindings), so the recorders run under /usr/bin/python3.
"""
import signal
import sys

from gi.repository import Gio, GLib


def serve(name, path, interface_xml, answer):
    """`answer(method, parameters)` returns the reply's GLib.Variant, or None for no values."""
    loop = GLib.MainLoop()
    interface = Gio.DBusNodeInfo.new_for_xml(interface_xml).interfaces[0]

    def on_call(connection, sender, object_path, iface, method, parameters, invocation):
        invocation.return_value(answer(method, parameters))

    def on_bus(connection, _name):
        connection.register_object(path, interface, on_call, None, None)

    def on_name(connection, _name):
        print("ready", flush=True)

    def on_lost(connection, _name):
        print("could not own %s" % name, file=sys.stderr, flush=True)
        loop.quit()

    Gio.bus_own_name(Gio.BusType.SESSION, name, Gio.BusNameOwnerFlags.NONE, on_bus, on_name,
                     on_lost)
    for signum in (signal.SIGTERM, signal.SIGINT):
        GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signum, loop.quit)
    loop.run()
