"""Another program holding text on the display's clipboard: `clipboard_owner.py TEXT` owns the
CLIPBOARD selection with TEXT, prints "ready" and serves it until it is ended."""
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

if __name__ == "__main__":
    Gtk.init(None)
    Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).set_text(sys.argv[1], -1)
    print("ready", flush=True)
    Gtk.main()
