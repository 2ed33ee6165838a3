"""What the end-to-end tests read from, and send to, the X display (DISPLAY).

Reads go through the ordinary tools (xdotool, xwininfo, xprop, ImageMagick); closing a window
the way a window manager's close button does (a WM_DELETE_WINDOW client message) goes through
libX11 directly, since xdotool can only destroy a window and the test display has no window
manager.
"""
import ctypes
import ctypes.util
import re
import subprocess
import time


def _run(*argv):
    return subprocess.run(argv, check=True, capture_output=True, text=True).stdout


def visible_top_level_windows(pid):
    """Ids of the mapped windows directly below the root that belong to process `pid`."""
    result = subprocess.run(["xdotool", "search", "--maxdepth", "1", "--onlyvisible", "--pid",
                             str(pid)], capture_output=True, text=True)
    return [int(w) for w in result.stdout.split()]


def wait_for_window(pid, timeout=30.0, alive=lambda: True):
    """The first visible top-level window of `pid`; fails when `alive()` turns false."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        windows = visible_top_level_windows(pid)
        if windows:
            return windows[0]
        if not alive():
            raise AssertionError("the program ended before it showed a window")
        time.sleep(0.05)
    raise AssertionError("no window of pid %d appeared within %.0f s" % (pid, timeout))


def title(window):
    """The window's _NET_WM_NAME (UTF-8), or its WM_NAME when it has none."""
    for atom in ("_NET_WM_NAME", "WM_NAME"):
        out = _run("xprop", "-id", str(window), atom)
        match = re.search(r'= "(.*)"$', out.strip())
        if match:
            return match.group(1)
    return None


def geometry(window):
    """(x, y, width, height) of the window's area in root coordinates, border excluded."""
    out = _run("xwininfo", "-id", str(window))
    values = {}
    for key, name in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                      ("width", "Width"), ("height", "Height")):
        values[key] = int(re.search(r"^\s*%s:\s*(-?\d+)" % name, out, re.M).group(1))
    return values["x"], values["y"], values["width"], values["height"]


def icon_sizes(window):
    """The (width, height) of every image in the window's _NET_WM_ICON."""
    out = _run("xprop", "-id", str(window), "-notype", "32c", "_NET_WM_ICON")
    if "=" not in out:
        return []
    numbers = [int(n) for n in out.split("=", 1)[1].replace(",", " ").split()]
    sizes = []
    i = 0
    while i + 2 <= len(numbers):
        width, height = numbers[i], numbers[i + 1]
        if width <= 0 or height <= 0:
            break
        sizes.append((width, height))
        i += 2 + width * height
    return sizes


def property_names(window):
    return [line.split("(")[0].split(":")[0].strip()
            for line in _run("xprop", "-id", str(window)).splitlines() if line[:1].isalpha()]


def screenshot(path):
    """The whole screen, as a person would see it, to a PNG file."""
    subprocess.run(["import", "-window", "root", str(path)], check=True, capture_output=True)


def pixel(png, x, y):
    """The colour at (x, y) of a PNG file, as "#rrggbb" in lower case."""
    out = _run("convert", str(png), "-format", "%%[hex:p{%d,%d}]" % (x, y), "info:")
    return "#" + out.strip().lower()[:6]


def click(window, x, y, modifiers=()):
    """A primary-button click at (x, y) of the window's area."""
    argv = ["xdotool", "mousemove", "--window", str(window), str(x), str(y)]
    for key in modifiers:
        argv += ["keydown", key]
    argv += ["click", "1"]
    for key in modifiers:
        argv += ["keyup", key]
    subprocess.run(argv, check=True, capture_output=True)


def move_pointer(window, x, y):
    """Moves the pointer to (x, y) of the window's area."""
    subprocess.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y)], check=True,
                   capture_output=True)


def key(window, *keys):
    """Gives the window the keyboard focus (there is no window manager to do it) and presses
    each key combination, e.g. "F5" or "ctrl+p", through the XTEST extension."""
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True,
                   capture_output=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True,
                   capture_output=True)


# ------------------------------------------------------------------ WM_DELETE_WINDOW

class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


_CLIENT_MESSAGE = 33
_NO_EVENT_MASK = 0
_CURRENT_TIME = 0


def request_close(window):
    """Asks the window's client to close it, as a window manager's close button does."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_Event)]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        raise RuntimeError("cannot open the X display")
    try:
        event = _Event()
        event.client.type = _CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.client.data[1] = _CURRENT_TIME
        if not xlib.XSendEvent(display, window, 0, _NO_EVENT_MASK, ctypes.byref(event)):
            raise RuntimeError("XSendEvent failed for window %d" % window)
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)


class RootEvents:
    """A connection of its own to the display that receives the root window's substructure
    events (windows mapped, client messages to the window manager) while it is open."""

    _SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

    def __init__(self):
        xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xlib.XPending.argtypes = [ctypes.c_void_p]
        xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
        xlib.XInternAtom.restype = ctypes.c_ulong
        xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        xlib.XGetAtomName.restype = ctypes.c_void_p
        xlib.XGetAtomName.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        xlib.XFree.argtypes = [ctypes.c_void_p]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._xlib = xlib
        self._display = xlib.XOpenDisplay(None)
        if not self._display:
            raise RuntimeError("cannot open the X display")
        xlib.XSelectInput(self._display, xlib.XDefaultRootWindow(self._display),
                          self._SUBSTRUCTURE_NOTIFY_MASK)
        xlib.XSync(self._display, 0)

    def pending(self):
        """The events received since the last call."""
        xlib = self._xlib
        xlib.XSync(self._display, 0)
        while xlib.XPending(self._display):
            event = _Event()
            xlib.XNextEvent(self._display, ctypes.byref(event))
            yield event

    def atom(self, name):
        return self._xlib.XInternAtom(self._display, name.encode(), 0)

    def atom_name(self, atom):
        pointer = self._xlib.XGetAtomName(self._display, atom)
        if not pointer:
            return None
        name = ctypes.string_at(pointer).decode()
        self._xlib.XFree(pointer)
        return name

    def close(self):
        self._xlib.XCloseDisplay(self._display)


class WmStateRequests(RootEvents):
    """Collects the window-state changes clients ask the window manager for (_NET_WM_STATE
    client messages to the root window). The test display has no window manager to carry them
    out, so the request itself is what a test can see."""

    def __init__(self):
        super().__init__()
        self._state = self.atom("_NET_WM_STATE")
        self.requests = []

    def poll(self):
        """Every request so far as (window, "add" | "remove" | "toggle", state name)."""
        for event in self.pending():
            message = event.client
            if message.type == _CLIENT_MESSAGE and message.message_type == self._state:
                action = {0: "remove", 1: "add", 2: "toggle"}.get(message.data[0], "?")
                self.requests.append((message.window, action,
                                      self.atom_name(message.data[1] & 0xFFFFFFFF)))
        return self.requests
