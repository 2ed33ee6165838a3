"""A page's notifications reach the desktop's notification service as the app's: with the
product's name and icon and the app's desktop entry. Clicking one brings the window that made it
forward and fires the page's click; the service closing one fires the page's close; the page's
close() withdraws it."""
import os
import subprocess
import time
import unittest

import harness
import x11

PRODUCT, IDENTIFIER = "quillmere", "com.quillmere.app"


def focused_window():
    out = subprocess.run(["xdotool", "getwindowfocus", "-f"], capture_output=True, text=True)
    return int(out.stdout.strip() or 0)


def map_state(window):
    out = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True).stdout
    return "IsViewable" if "IsViewable" in out else "unmapped"


class Notifications(harness.E2ETestCase):
    scenario = "notify"

    def setUp(self):
        super().setUp()
        self.sandbox.start_notification_server()
        os.makedirs(self.sandbox.data_folder(), exist_ok=True)
        with open(os.path.join(self.sandbox.data_folder(), "permissions"), "w") as f:
            f.write("%s notifications allow\n" % self.stand_in.origin)
        self.program = self.launch()
        self.window = self.program.window()
        ready = self.stand_in.wait_for_report("ready", timeout=30.0)
        self.assertEqual(ready["permission"], "granted")

    def shown(self, count):
        return harness.wait_until(lambda: len(self.sandbox.notifications()) >= count and
                                  self.sandbox.notifications(), 15.0,
                                  "%d notification(s) at the service" % count)[count - 1]

    def test_a_notification_is_the_apps_and_its_click_brings_the_window_forward(self):
        shown = self.shown(1)
        self.assertEqual((shown["app"], shown["icon"], shown["desktop_entry"]),
                         (PRODUCT, IDENTIFIER, IDENTIFIER))
        self.assertEqual((shown["summary"], shown["body"]), ("First", "From the page"))
        self.assertEqual(shown["actions"][0], "default")

        subprocess.run(["xdotool", "windowunmap", "--sync", str(self.window)], check=True)
        self.assertNotEqual(focused_window(), self.window)
        self.sandbox.play_notification_user("Invoke", shown["id"], "default", "token-1_TIME0")
        harness.wait_until(lambda: map_state(self.window) == "IsViewable", 15.0,
                           "the window shown again")
        harness.wait_until(lambda: focused_window() == self.window, 15.0,
                           lambda: "the focus on the window (it is on %d)" % focused_window())
        self.assertEqual(self.stand_in.wait_for_report("clicked")["title"], "First")
        self.assertEqual(self.program.close_window(), 0)

    def test_closing_either_side_closes_the_other(self):
        first = self.shown(1)
        x11.key(self.window, "c")
        harness.wait_until(lambda: self.sandbox.withdrawn_notifications() == [first["id"]], 15.0,
                           "the page's close() to withdraw its notification")

        x11.key(self.window, "b")
        second = self.shown(2)
        self.sandbox.play_notification_user("Dismiss", second["id"])
        harness.wait_until(lambda: "Second" in [r["title"] for r in self.stand_in.reports("closed")],
                           15.0, "the page told of the service's close")
        # Nothing clicks a closed notification, and nothing is withdrawn twice.
        self.sandbox.play_notification_user("Invoke", second["id"], "default", "")
        time.sleep(1.0)
        self.assertEqual(self.stand_in.reports("clicked"), [])
        self.assertEqual(self.sandbox.withdrawn_notifications(), [first["id"]])
        self.assertEqual(self.program.close_window(), 0)


if __name__ == "__main__":
    unittest.main()
