"""quillmere as a desktop app: one running copy, the window remembered across runs, and links of
the app's own scheme opening in it.

The test build turns each on per run (QUILLMERE_TEST_DESKTOP); one running copy is on by
default, as in shipped builds. The display has no window manager: "minimised" is the window
unmapped, as an iconified window is, and "brought forward" is the window mapped again with the
keyboard focus.
"""
import os
import signal
import subprocess
import unittest

import harness
import x11
from test_web_process import web_processes

SCHEME = "ledgerlark"
LINKS_ON = {"QUILLMERE_TEST_DESKTOP": "deep-link-scheme=" + SCHEME}
REMEMBER = {"QUILLMERE_TEST_DESKTOP": "remember-window=1"}
# A session without a bus: the running copy is found through the lock in the runtime folder.
NO_BUS = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=/nonexistent/qm-no-bus"}
STATE_FILE = "window-state"

LINKED_PAGE = (b"<!DOCTYPE html><html><head><meta charset='UTF-8'><title>Linked</title>"
               b"<script src='/common.js'></script></head><body><p>linked</p><script>"
               b"addEventListener('load', () => qm.report('linked', {href: location.href,"
               b" historyLength: history.length}));</script></body></html>")


def map_state(window):
    out = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True).stdout
    return "IsViewable" if "IsViewable" in out else "unmapped"


def focused_window():
    out = subprocess.run(["xdotool", "getwindowfocus", "-f"], capture_output=True, text=True)
    return int(out.stdout.strip() or 0)


def program_windows(programs):
    return [w for p in programs for w in x11.visible_top_level_windows(p.pid)]


class DesktopCase(harness.E2ETestCase):
    def second_start(self, args=(), **env):
        """A later start: it must end with 0 on its own, without a window of its own."""
        program = self.launch(args=args, **env)
        self.assertEqual(program.wait(30.0), 0, program.stderr())
        return program


class OneRunningCopy(DesktopCase):
    def bring_forward_after_minimising(self, first, **env):
        window = first.window()
        subprocess.run(["xdotool", "windowunmap", "--sync", str(window)], check=True)
        self.assertNotEqual(focused_window(), window)
        self.second_start(**env)
        harness.wait_until(lambda: map_state(window) == "IsViewable", 15.0,
                           "the first window to be shown again")
        harness.wait_until(lambda: focused_window() == window, 15.0,
                           lambda: "the focus on the first window (it is on %d)" % focused_window())
        return window

    def test_second_start_brings_the_first_window_forward_and_ends(self):
        first = self.launch_loaded()
        window = self.bring_forward_after_minimising(first)
        self.assertTrue(first.running())
        self.assertEqual(program_windows(self._programs), [window])
        self.assertEqual(len(web_processes(first.pid)), 1)
        self.assertEqual(len(self.stand_in.records("/")), 1, "the hosted app was loaded again")

    def test_two_starts_at_once_give_one_window(self):
        both = [self.launch(), self.launch()]
        harness.wait_until(lambda: any(not p.running() for p in both), 30.0,
                           "one of the two starts to hand over and end")
        ended = next(p for p in both if not p.running())
        self.assertEqual(ended.wait(), 0, ended.stderr())
        survivor = next(p for p in both if p is not ended)
        survivor.window()
        self.assertEqual(len(program_windows(both)), 1)

    def test_without_a_bus_the_runtime_folder_lock_decides_and_a_dead_copys_lock_does_not_block(self):
        first = self.launch(**NO_BUS)
        self.stand_in.wait_for_report("load", timeout=30.0)
        self.bring_forward_after_minimising(first, **NO_BUS)
        first.process.send_signal(signal.SIGKILL)
        first.process.wait()
        self.assertTrue(any(n.endswith(".lock") for n in os.listdir(self.sandbox.runtime_dir)))
        again = self.launch(**NO_BUS)
        again.window()
        self.assertTrue(again.running())

    def test_turned_off_each_start_opens_its_own_window(self):
        off = {"QUILLMERE_TEST_DESKTOP": "single-instance=0"}
        # Each on a data folder of its own: two engines on one folder is what the option avoids.
        other_data = os.path.join(self.sandbox.root, "other-data")
        os.makedirs(other_data)
        both = [self.launch(**off), self.launch(XDG_DATA_HOME=other_data, **off)]
        for program in both:
            program.window()
        self.assertEqual(len(program_windows(both)), 2)


class RememberedWindow(DesktopCase):
    def state_file(self):
        return os.path.join(self.sandbox.data_folder(), STATE_FILE)

    def test_geometry_comes_back_after_a_restart(self):
        first = self.launch(**REMEMBER)
        window = first.window()
        subprocess.run(["xdotool", "windowsize", "--sync", str(window), "900", "640"], check=True)
        subprocess.run(["xdotool", "windowmove", "--sync", str(window), "130", "170"], check=True)
        harness.wait_until(lambda: os.path.exists(self.state_file()), 10.0,
                           "the window state to be saved after the move")
        self.assertEqual(first.close_window(), 0)
        with open(self.state_file()) as f:
            saved = f.read()
        self.assertIn("\nx=130\ny=170\nwidth=900\nheight=640\n", saved)
        self.assertEqual([n for n in os.listdir(self.sandbox.data_folder()) if n.endswith(".tmp")],
                         [])

        again = self.launch(**REMEMBER)
        self.assertEqual(x11.geometry(again.window()), (130, 170, 900, 640))

    def write_state(self, text):
        os.makedirs(self.sandbox.data_folder(), exist_ok=True)
        with open(self.state_file(), "w") as f:
            f.write(text)

    def test_a_position_off_every_display_comes_back_on_the_display(self):
        self.write_state("nib-window 1\nx=-40000\ny=25000\nwidth=800\nheight=600\n"
                         "maximized=0\nfullscreen=0\n")
        program = self.launch(**REMEMBER)
        # Centred on the 1920x1080 display, at the saved size.
        self.assertEqual(x11.geometry(program.window()), (560, 240, 800, 600))

    def test_a_corrupt_file_is_ignored_and_replaced(self):
        self.write_state("nib-window 1\nx=\x00\x01garbage")
        program = self.launch(**REMEMBER)
        window = program.window()
        self.assertEqual(x11.geometry(window)[2:], (1200, 800))
        self.assertEqual(program.close_window(), 0)
        with open(self.state_file()) as f:
            self.assertTrue(f.read().startswith("nib-window 1\n"))

    def test_off_by_default_nothing_is_saved(self):
        program = self.launch()
        subprocess.run(["xdotool", "windowmove", "--sync", str(program.window()), "40", "50"],
                       check=True)
        self.assertEqual(program.close_window(), 0)
        self.assertFalse(os.path.exists(self.state_file()))


class Links(DesktopCase):
    def serve_linked_page(self, path):
        self.stand_in.extra_files[path] = ("text/html; charset=utf-8", LINKED_PAGE)

    def test_a_cold_start_shows_the_start_page_then_the_linked_address(self):
        self.serve_linked_page("/invoice/42")
        self.launch(args=[SCHEME + "://invoice/42?tab=notes#top"], **LINKS_ON)
        report = self.stand_in.wait_for_report("linked", timeout=30.0)
        self.assertEqual(report["href"], self.stand_in.origin + "/invoice/42?tab=notes#top")
        self.assertEqual(report["historyLength"], 1, "the start page stayed in the history")
        self.assertEqual(self.stand_in.records("/"), [], "the hosted app's root was loaded")

    def test_a_link_reaches_the_running_copy(self):
        self.serve_linked_page("/invoice/7")
        first = self.launch_loaded(**LINKS_ON)
        self.second_start(args=[SCHEME + "://invoice/7#lines"], **LINKS_ON)
        report = self.stand_in.wait_for_report("linked", timeout=30.0)
        self.assertEqual(report["href"], self.stand_in.origin + "/invoice/7#lines")
        self.assertTrue(first.running())
        self.assertEqual(len(program_windows(self._programs)), 1)

    def test_hostile_links_never_leave_the_hosted_origin(self):
        first = self.launch_loaded(**LINKS_ON)
        hostile = [
            SCHEME + "://user@evil.example/x",
            SCHEME + "://invoice:8080/x",
            SCHEME + ":////evil.example/",
            SCHEME + "://invoice//evil.example",
            SCHEME + "://invoice/%2f%2fevil.example",
            SCHEME + "://invoice\\evil.example",
            SCHEME + "://invoice/../../x",
            SCHEME + "://invoice/x\r\nHost: evil.example",
            SCHEME + "://127.0.0.1:9/x",
            SCHEME + "://invoice/" + "a" * 5000,
            SCHEME + "://invoice/');location='https://evil.example",
        ]
        for count, link in enumerate(hostile, start=2):
            self.second_start(args=[link], **LINKS_ON)
            report = self.stand_in.wait_for_report("load", timeout=20.0, count=count)
            self.assertEqual(report["href"], self.stand_in.origin + "/", link)
        # Arguments that are no links of the scheme bring the window forward and nothing else.
        for argument in ["https://evil.example/", "--disable-web-security", "file:///etc/passwd"]:
            self.second_start(args=[argument], **LINKS_ON)
        self.assertTrue(first.running())
        self.assertEqual(len(self.stand_in.reports("load")), len(hostile) + 1)
        self.assertEqual({r.path for r in self.stand_in.records()} - {"/", "/common.js",
                                                                      "/report", "/beacon"},
                         set())
        self.assertEqual(self.sandbox.handled_urls(), [])

    def test_without_a_scheme_the_argument_is_not_read(self):
        self.serve_linked_page("/invoice/42")
        self.launch(args=[SCHEME + "://invoice/42"])
        report = self.stand_in.wait_for_report("load", timeout=30.0)
        self.assertEqual(report["href"], self.stand_in.origin + "/")
        self.assertEqual(self.stand_in.records("/invoice/42"), [])


if __name__ == "__main__":
    unittest.main()
