"""quillmere.exe as a desktop app under Wine with the recording stand-in engine: a second start
hands over to the running copy (it ends with 0 and starts no engine; the first window comes
forward), a link reaches the main window's navigation, and the remembered window comes back."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import stand_in_run
import wine

IDENTIFIER = "com.quillmere.app"
HOSTED_APP_URL = "http://127.0.0.1:47631"
LINK = "ledgerlark://invoice/42?tab=notes#top"
LINKS_ON = "deep-link-scheme=ledgerlark"


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def find_window(program, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline and program.process.poll() is None:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^quillmere$"],
                               capture_output=True, text=True).stdout.split()
        if found:
            return int(found[0])
        time.sleep(0.1)
    raise AssertionError("no window titled quillmere appeared")


def window_state(action="show"):
    """What the system says of the window "quillmere": "iconic=0 foreground=1"."""
    status, out, err = wine.run(os.environ["QM_WINDOW_STATE"], ["quillmere", action])
    if status != 0:
        raise AssertionError("window_state.exe %s failed: %s" % (action, err))
    return out.strip()


class DesktopTest(unittest.TestCase):
    def setUp(self):
        wine.require_display()
        self.folder = tempfile.mkdtemp(prefix="qm-desktop-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.exe = os.path.join(self.folder, "quillmere.exe")
        shutil.copyfile(os.environ["QM_WINDOWS_EXE"], self.exe)
        shutil.copyfile(os.environ["QM_STAND_IN_LOADER"],
                        os.path.join(self.folder, "WebView2Loader.dll"))
        self.data_folder = os.path.join(wine.local_app_data(), IDENTIFIER)
        shutil.rmtree(self.data_folder, ignore_errors=True)

    def start(self, name, desktop, args=(), close_after_ms=20000, env=None):
        record = os.path.join(self.folder, name + ".txt")
        program = wine.Program(self.exe, dict(env or {},
                                              QM_STAND_IN_RECORD=windows_path(record),
                                              QM_STAND_IN_CLOSE_AFTER_MS=str(close_after_ms),
                                              QUILLMERE_TEST_DESKTOP=desktop), args=args)
        self.addCleanup(program.stop)
        return program, record

    @staticmethod
    def events(record, what):
        try:
            with open(record, encoding="utf-8") as f:
                lines = [line.rstrip("\n").split("\t", 1) for line in f]
        except FileNotFoundError:
            return []
        stand_in_run.check_implemented(lines)
        return [detail for name, detail in lines if name == what]

    def wait_for_event(self, record, what, detail, timeout=30.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if detail in self.events(record, what):
                return
            time.sleep(0.1)
        self.fail("no %s %r; seen: %s" % (what, detail, self.events(record, what)))

    def test_second_start_hands_over_and_its_link_reaches_the_navigation(self):
        first, first_record = self.start("first", LINKS_ON)
        find_window(first)
        self.wait_for_event(first_record, "execute-script",
                            "window.location.replace('%s')" % HOSTED_APP_URL)
        window_state("minimize")
        # Without other windows Wine may leave a minimised window in the foreground.
        self.wait_for_state("iconic=1", prefix=True)
        second, second_record = self.start("second", LINKS_ON, args=[LINK])
        self.assertEqual(second.wait(60), 0, second.stderr())
        self.assertFalse(os.path.exists(second_record), "the second start started an engine")
        self.wait_for_event(first_record, "execute-script",
                            "window.location.assign('%s/invoice/42?tab=notes#top')"
                            % HOSTED_APP_URL)
        self.assertIsNone(first.process.poll())
        self.wait_for_state("iconic=0 foreground=1")

    def wait_for_state(self, expected, prefix=False, timeout=10.0):
        def matches(state):
            return state.startswith(expected) if prefix else state == expected
        deadline = time.monotonic() + timeout
        state = window_state()
        while not matches(state) and time.monotonic() < deadline:
            time.sleep(0.2)
            state = window_state()
        self.assertTrue(matches(state), "the window is %r, not %r" % (state, expected))

    def test_a_link_at_a_cold_start_replaces_the_start_page_with_its_address(self):
        program, record = self.start("cold", LINKS_ON, args=[LINK], close_after_ms=500)
        self.assertEqual(program.wait(60), 0, program.stderr())
        # The start page; "about:blank" is the close at the end, which asks the page first.
        self.assertEqual(self.events(record, "navigate"),
                         ["http://nib.localhost/index.html", "about:blank"])
        self.assertEqual(self.events(record, "execute-script"),
                         ["window.location.replace('%s/invoice/42?tab=notes#top')"
                          % HOSTED_APP_URL])

    def test_a_second_start_waits_for_a_first_copy_still_starting(self):
        # The first copy reads no message for 12 s while it looks for the engine.
        first, first_record = self.start("starting", LINKS_ON,
                                         env={"QM_STAND_IN_VERSION_DELAY_MS": "12000"})
        time.sleep(2)
        second, second_record = self.start("second", LINKS_ON, args=[LINK])
        self.assertEqual(second.wait(90), 0, second.stderr())
        self.assertFalse(os.path.exists(second_record), "the second start started an engine")
        self.assertIsNone(first.process.poll())

    def test_a_link_handed_to_a_copy_that_ends_before_reading_it_opens(self):
        first, _ = self.start("ending", LINKS_ON, env={"QM_STAND_IN_VERSION_DELAY_MS": "30000"})
        time.sleep(2)
        second, second_record = self.start("second", LINKS_ON, args=[LINK], close_after_ms=500)
        time.sleep(3)
        first.stop()  # ends before it ever read the hand-over
        self.assertEqual(second.wait(60), 0, second.stderr())
        self.assertEqual(self.events(second_record, "execute-script"),
                         ["window.location.replace('%s/invoice/42?tab=notes#top')"
                          % HOSTED_APP_URL])

    def test_the_window_comes_back_where_it_was(self):
        os.makedirs(self.data_folder, exist_ok=True)
        state = os.path.join(self.data_folder, "window-state")
        with open(state, "w") as f:
            f.write("nib-window 1\nx=200\ny=150\nwidth=900\nheight=600\n"
                    "maximized=0\nfullscreen=0\n")
        program, record = self.start("remembered", "remember-window=1", close_after_ms=1500)
        self.assertEqual(program.wait(60), 0, program.stderr())
        self.assertEqual(self.events(record, "create-controller"), ["client=900x600"])
        with open(state) as f:
            saved = f.read()
        # Saved again on close, where the window was.
        self.assertIn("\nwidth=900\nheight=600\n", saved)
        self.assertIn("\nx=200\ny=150\n", saved)

    def test_the_sessions_end_closes_without_asking_the_page_and_saves_the_window(self):
        os.makedirs(self.data_folder, exist_ok=True)
        state = os.path.join(self.data_folder, "window-state")
        with open(state, "w") as f:
            f.write("nib-window 1\nx=200\ny=150\nwidth=900\nheight=600\n"
                    "maximized=0\nfullscreen=0\n")
        program, record = self.start("session-end", "remember-window=1", close_after_ms=60000)
        find_window(program)
        self.wait_for_event(record, "navigate", "http://nib.localhost/index.html")
        os.remove(state)
        self.assertEqual(window_state("end-session"), "query=1")
        self.assertEqual(program.wait(60), 0, program.stderr())
        # Closed at once: the page was not sent to "about:blank" to be asked.
        self.assertEqual(self.events(record, "navigate"), ["http://nib.localhost/index.html"])
        with open(state) as f:
            self.assertIn("\nx=200\ny=150\nwidth=900\nheight=600\n", f.read())


if __name__ == "__main__":
    wine.main()
