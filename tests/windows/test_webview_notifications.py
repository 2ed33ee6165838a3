"""Page notifications in the Windows web view, through the stand-in engine: the program takes
each one over (NotificationReceived marked handled, so the engine shows none of its own), shows
it as a balloon of the app and tells the page it showed; the user's click on the balloon brings
the minimised window forward and fires the page's click, then close; a balloon that times out
fires close; the page's close() withdraws it. A runtime without the interface (older than 128)
hands the program no notifications, and the permission for them is denied without asking."""
import unittest

import stand_in_run
import wine


def reports(run):
    return run.details("notification-report")


class NotificationTest(unittest.TestCase):
    def test_a_click_restores_and_focuses_the_window_then_clicks_and_closes(self):
        run = stand_in_run.run(["minimise", "notification", "wait:300", "balloon-click:1",
                                "wait:300"])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("notification-handled"), ["yes"])
        self.assertEqual(run.details("balloon-message"), ["sent"])
        self.assertEqual(run.details("after-click"), ["minimised=0 foreground=1"])
        self.assertEqual(reports(run), ["shown", "clicked", "closed"])

    def test_a_timed_out_or_withdrawn_balloon_ends_once(self):
        # The second notification is closed by its page: its balloon goes, and a late
        # system event for it (the shell's timeout) is not reported to the page again. The
        # program ends with a third one on show, whose balloon it takes away.
        run = stand_in_run.run(["notification", "balloon-timeout:1", "notification",
                                "notification-close", "balloon-timeout:2", "balloon-click:2",
                                "notification"])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("notification-handled"), ["yes", "yes", "yes"])
        self.assertEqual(reports(run), ["shown", "closed", "shown", "shown"])

    def test_without_the_interface_no_notification_is_taken_and_the_permission_is_denied(self):
        run = stand_in_run.run(["notification", "permission:4"],
                               env={"QM_STAND_IN_WITHOUT": "ICoreWebView2_24"})
        self.assertEqual(run.status, 0, run.stderr)
        self.assertNotIn("add_NotificationReceived", run.names())
        self.assertEqual(run.details("notification-handled"), ["no"])
        # Denied at once, with no prompt, and not kept in the engine's profile.
        self.assertEqual(run.details("permission-answer"),
                         ["kind=4 state=deny saves-in-profile=0"])


if __name__ == "__main__":
    wine.main()
