"""A page's permission request is put to the user, whose answer is kept across a restart; a page
waiting for the user's answer is not taken for a hung one, and its reload takes the question
away."""
import os
import time
import unittest

import harness
import x11


class Permissions(harness.E2ETestCase):
    scenario = "notifications"

    def ask(self, program, start):
        """Clicks the page, which asks (the engine lets pages ask only on a user's gesture)."""
        window = program.window()
        self.stand_in.wait_for_report("load", count=start)
        x11.click(window, 300, 300)
        return window

    def test_notification_answer_is_asked_once_and_remembered(self):
        self.sandbox.start_notification_server()
        program = self.launch()
        window = self.ask(program, start=1)
        prompt = harness.wait_until(
            lambda: [w for w in x11.visible_top_level_windows(program.pid) if w != window],
            20.0, "the permission prompt")[0]
        self.assertEqual(x11.title(prompt), "Permission request")
        x11.key(prompt, "alt+a")  # Allow
        first = self.stand_in.wait_for_report("notifications")
        self.assertEqual((first["before"], first["result"]), ("default", "granted"))

        with open(os.path.join(self.sandbox.data_folder(), "permissions")) as f:
            self.assertIn("%s notifications allow\n" % self.stand_in.origin, f.read())
        self.assertEqual(program.close_window(), 0)

        program = self.launch()
        self.ask(program, start=2)
        second = self.stand_in.wait_for_report("notifications", count=2)
        self.assertEqual((second["before"], second["queried"], second["result"]),
                         ("granted", "granted", "granted"))
        self.assertEqual(len(x11.visible_top_level_windows(program.pid)), 1, "asked again")
        # Each run's notification reached the desktop's notification server.
        shown = harness.wait_until(lambda: len(self.sandbox.notifications()) >= 2 and
                                   self.sandbox.notifications(), 10.0, "two notifications")
        self.assertEqual([n["summary"] for n in shown], ["Hello from the stand-in"] * 2)


class WaitingForTheUser(harness.E2ETestCase):
    def question(self, program, window):
        return harness.wait_until(
            lambda: [w for w in x11.visible_top_level_windows(program.pid) if w != window],
            20.0, "the permission prompt")

    def test_a_clipboard_question_stays_alone_and_allow_returns_the_other_programs_text(self):
        self.stand_in.scenario = "clipboard"
        self.sandbox.start_clipboard_owner("text of another program")
        program = self.launch_loaded()
        window = program.window()
        x11.click(window, 300, 300)
        self.stand_in.wait_for_report("reading")
        prompt = self.question(program, window)[0]
        self.assertEqual(x11.title(prompt), "Permission request")
        # Past the engine's check and the program's wait before it asks whether to wait for a
        # hung page; the pointer moving over the page has the engine check on it.
        for step in range(20):
            x11.move_pointer(window, 200 + step * 10, 300)
            time.sleep(0.5)
        self.assertEqual(self.question(program, window), [prompt])
        x11.key(prompt, "alt+a")  # Allow
        self.assertEqual(self.stand_in.wait_for_report("clipboard").get("text"),
                         "text of another program")
        self.assertEqual(program.close_window(), 0)

    def test_a_reload_takes_the_pages_question_away(self):
        self.stand_in.scenario = "notifications"
        program = self.launch_loaded()
        window = program.window()
        x11.click(window, 300, 300)
        self.question(program, window)
        x11.key(window, "F5")
        self.stand_in.wait_for_report("load", count=2)
        harness.wait_until(lambda: x11.visible_top_level_windows(program.pid) == [window], 10.0,
                           "the question to go with the page")
        self.assertEqual(program.close_window(), 0)


if __name__ == "__main__":
    unittest.main()
