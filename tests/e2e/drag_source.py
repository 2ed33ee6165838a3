"""A tiny GTK window that offers one file as a drag source (text/uri-list), for dragging a real
file onto the program's web view with xdotool. Prints "ready <window id>" once shown.

    python3 drag_source.py FILE
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11, GLib, Gtk  # noqa: E402,F401


def main():
    path = sys.argv[1]
    window = Gtk.Window(title="drag source")
    window.set_default_size(120, 120)
    window.move(0, 0)
    area = Gtk.EventBox()
    area.add(Gtk.Label(label="drag me"))
    window.add(area)
    area.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [], Gdk.DragAction.COPY)
    area.drag_source_add_uri_targets()

    def on_get(_widget, _context, data, _info, _time):
        data.set_uris([GLib.filename_to_uri(path, None)])

    area.connect("drag-data-get", on_get)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()

    def announce():
        print("ready %d" % window.get_window().get_xid(), flush=True)
        return False

    GLib.timeout_add(300, announce)
    Gtk.main()


if __name__ == "__main__":
    main()
