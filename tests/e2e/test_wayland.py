"""quillmere in a Wayland session, under a headless compositor (weston): every window's app id is
the identifier, which the desktop entry is named after, the remembered window keeps its content
size across restarts although GTK draws the frame (title bar and shadow) itself there, and a
second start hands over to the first.

Skipped when weston is not installed or does not start. The program is ended with SIGTERM, as
the session ends it: the compositor has no close button to press.
"""
import os
import re
import shutil
import signal
import subprocess
import time
import unittest

import harness

SOCKET = "qm-wayland"
REMEMBER = {"QUILLMERE_TEST_DESKTOP": "remember-window=1"}
APP_ID = re.compile(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)')
GEOMETRY = re.compile(r"xdg_surface@\d+\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)")
SAVED_SIZE = re.compile(r"\nwidth=(\d+)\nheight=(\d+)\n")


class WaylandSession(harness.E2ETestCase):
    def setUp(self):
        super().setUp()
        weston = shutil.which("weston")
        if weston is None:
            self.skipTest("weston is not installed (scripts/deps/e2e.list)")
        log_path = os.path.join(self.sandbox.root, "weston.log")
        with open(log_path, "wb") as log:
            self.compositor = subprocess.Popen(
                [weston, "--backend=headless-backend.so", "--socket=" + SOCKET, "--width=1920",
                 "--height=1080", "--idle-time=0", "--no-config"],
                env=self.sandbox.env(), stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        self.addCleanup(harness.stop_process, self.compositor)
        socket = os.path.join(self.sandbox.runtime_dir, SOCKET)
        deadline = time.monotonic() + 15.0
        while not os.path.exists(socket):
            if self.compositor.poll() is not None or time.monotonic() > deadline:
                with open(log_path, encoding="utf-8", errors="replace") as f:
                    self.skipTest("weston did not start: " + f.read()[-500:])
            time.sleep(0.05)

    def launch_in_session(self, count, **env):
        """A start in the Wayland session, once the hosted app has loaded in its window."""
        program = self.launch(GDK_BACKEND="wayland", WAYLAND_DISPLAY=SOCKET, WAYLAND_DEBUG="client",
                              **env)
        self.stand_in.wait_for_report("load", timeout=30.0, count=count)
        harness.wait_until(lambda: GEOMETRY.search(program.stderr()), 10.0,
                           "the window's geometry")
        return program

    def run_until_loaded(self, count, **env):
        """One run in the Wayland session, ended by SIGTERM once the hosted app has loaded;
        returns its Wayland requests (WAYLAND_DEBUG)."""
        program = self.launch_in_session(count, **env)
        program.process.send_signal(signal.SIGTERM)
        self.assertEqual(program.wait(20.0), 0)
        return program.stderr()

    def test_the_windows_app_id_is_the_identifier(self):
        requests = self.run_until_loaded(1)
        self.assertEqual(set(APP_ID.findall(requests)), {harness.IDENTIFIER})

    def test_a_second_start_hands_over_to_the_first(self):
        first = self.launch_in_session(1)
        second = self.launch(GDK_BACKEND="wayland", WAYLAND_DISPLAY=SOCKET)
        self.assertEqual(second.wait(30.0), 0, second.stderr())
        self.assertTrue(first.running())
        self.assertEqual(len(APP_ID.findall(first.stderr())), 1, "a second window")
        self.assertEqual(len(self.stand_in.records("/")), 1, "the hosted app was loaded again")

    def test_restarts_keep_the_remembered_content_size(self):
        state_file = os.path.join(self.sandbox.data_folder(), "window-state")
        saved, shown = [], []
        for run in range(1, 4):
            requests = self.run_until_loaded(run, **REMEMBER)
            with open(state_file) as f:
                saved.append(tuple(map(int, SAVED_SIZE.search(f.read()).groups())))
            shown.append(GEOMETRY.findall(requests)[-1])
        # The definition's content size, saved as it was given; the frame GTK draws around it
        # (its title bar) stays the same on every run.
        self.assertEqual(saved, [(1200, 800)] * 3)
        self.assertEqual(len(set(shown)), 1, shown)


if __name__ == "__main__":
    unittest.main()
