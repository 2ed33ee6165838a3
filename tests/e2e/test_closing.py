"""Closing the window as a browser closes a tab: the page's leave-page prompt first, Ctrl+W and
Ctrl+Q, window.close() from the page, a hung page that cannot hold the window open, and the
session's end (SIGTERM, SIGINT), which closes without asking the page."""
import os
import signal
import subprocess
import time
import unittest

import harness
import x11

# Longer than the program waits for a page that shows no prompt.
PAST_THE_WAIT = 5.0


class Closing(harness.E2ETestCase):
    scenario = "closing"

    def loaded(self, **env):
        program = self.launch(**env)
        self.stand_in.wait_for_report("ready", timeout=30.0, count=len(self._programs))
        return program, program.window()

    def assert_still_running(self, program, seconds):
        time.sleep(seconds)
        self.assertTrue(program.running(), "the window closed although the page asked to stay")

    def test_leave_page_prompt_stay_keeps_the_window_leave_ends_with_0(self):
        program, window = self.loaded()
        # The engine asks only for a page the user has interacted with (a click).
        x11.click(window, 600, 600)
        x11.key(window, "a")
        self.stand_in.wait_for_report("armed")

        x11.request_close(window)
        self.stand_in.wait_for_report("beforeunload")
        self.assert_still_running(program, PAST_THE_WAIT)  # the prompt waits for the user
        x11.key(window, "Escape")  # "Stay"
        self.assert_still_running(program, 1.0)

        x11.key(window, "ctrl+w")  # asks the page again
        self.stand_in.wait_for_report("beforeunload", count=2)
        self.assert_still_running(program, 1.0)
        x11.key(window, "Return")  # "Leave"
        self.assertEqual(program.wait(15.0), 0)

    def test_without_a_handler_ctrl_q_ends_with_0(self):
        program, window = self.loaded()
        x11.key(window, "ctrl+q")
        self.assertEqual(program.wait(15.0), 0)

    def test_a_hung_page_does_not_hold_the_window(self):
        program, window = self.loaded()
        x11.key(window, "h")
        self.stand_in.wait_for_report("hanging")
        time.sleep(1.0)
        x11.request_close(window)
        self.assertEqual(program.wait(20.0), 0)

    def test_window_close_from_the_page_runs_its_handlers_and_ends_with_0(self):
        program, window = self.loaded()
        x11.key(window, "c")
        self.stand_in.wait_for_report("beforeunload")
        self.assertEqual(program.wait(15.0), 0)

    def test_a_page_that_takes_ctrl_w_and_ctrl_q_keeps_them(self):
        program, window = self.loaded()
        x11.key(window, "k")
        self.stand_in.wait_for_report("keeping")
        x11.key(window, "ctrl+w", "ctrl+q")
        self.stand_in.wait_for_report("kept", count=2)
        self.assert_still_running(program, 1.0)
        self.assertEqual(program.close_window(), 0)

    def test_the_sessions_end_closes_without_asking_and_saves_the_window(self):
        state_file = os.path.join(self.sandbox.data_folder(), "window-state")
        for number, (sent, prompt_open) in enumerate(((signal.SIGTERM, False),
                                                      (signal.SIGINT, True)), start=1):
            with self.subTest(signal=sent.name, prompt_open=prompt_open):
                program, window = self.loaded(QUILLMERE_TEST_DESKTOP="remember-window=1")
                x11.click(window, 600, 600)
                x11.key(window, "a")
                self.stand_in.wait_for_report("armed", count=number)
                width = 900 + number * 10
                subprocess.run(["xdotool", "windowsize", "--sync", str(window), str(width),
                                "640"], check=True)
                if prompt_open:
                    x11.request_close(window)
                    self.stand_in.wait_for_report("beforeunload")
                asked = len(self.stand_in.reports("beforeunload"))
                program.process.send_signal(sent)
                self.assertEqual(program.wait(15.0), 0, program.stderr())
                self.assertEqual(len(self.stand_in.reports("beforeunload")), asked)
                with open(state_file) as f:
                    self.assertIn("\nwidth=%d\nheight=640\n" % width, f.read())


if __name__ == "__main__":
    unittest.main()
