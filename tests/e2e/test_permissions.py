"""A page's permission request is put to the user, whose answer is kept across a restart."""
import os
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


if __name__ == "__main__":
    unittest.main()
