"""A tiny GTK window that offers files as a drag source, for dragging real files onto the
program's web view with xdotool. Prints "ready <window id>" once shown.

    python3 drag_source.py OFFER FILE...

OFFER is what the drag offers, as the file managers do:
  uri-list  a file address list and nothing else, copy only
  gnome     the GNOME file manager's targets: its copied-files list, the address list and the
            addresses as text, with copy, move and link
  kde       the KDE file manager's targets: the address list, its own KDE address list and the
            addresses as text, with copy, move and link
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import Gdk, GdkX11, GLib, Gtk  # noqa: E402,F401

TEXT = ["text/plain;charset=utf-8", "UTF8_STRING", "STRING", "text/plain"]
OFFERS = {
    "uri-list": (["text/uri-list"], Gdk.DragAction.COPY),
    "gnome": (["x-special/gnome-copied-files", "text/uri-list"] + TEXT,
              Gdk.DragAction.COPY | Gdk.DragAction.MOVE | Gdk.DragAction.LINK),
    "kde": (["text/uri-list", "application/x-kde4-urilist"] + TEXT,
            Gdk.DragAction.COPY | Gdk.DragAction.MOVE | Gdk.DragAction.LINK),
}


def main():
    targets, actions = OFFERS[sys.argv[1]]
    uris = [GLib.filename_to_uri(path, None) for path in sys.argv[2:]]
    window = Gtk.Window(title="drag source")
    window.set_default_size(120, 120)
    window.move(0, 0)
    area = Gtk.EventBox()
    area.add(Gtk.Label(label="drag me"))
    window.add(area)
    area.drag_source_set(Gdk.ModifierType.BUTTON1_MASK,
                         [Gtk.TargetEntry.new(t, 0, i) for i, t in enumerate(targets)], actions)

    def on_get(_widget, _context, data, info, _time):
        target = targets[info]
        if target == "text/uri-list":
            data.set_uris(uris)
        elif target == "x-special/gnome-copied-files":
            data.set(data.get_target(), 8, "\n".join(["copy"] + uris).encode())
        elif target in TEXT:
            data.set_text("\n".join(uris), -1)
        else:
            data.set(data.get_target(), 8, "".join(u + "\r\n" for u in uris).encode())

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
