"""What the page has its say in, through the stand-in engine. Closing the window as a browser
closes a tab: the page is sent away to "about:blank" first, so its beforeunload handler runs and
the engine's leave-page prompt asks where the page wants it; "Stay" keeps the window, "Leave"
closes it; window.close() from the page takes the same path; a hung page is closed once the
engine reports it. And a file dropped where the page does not take it is never opened in the
app's place."""
import unittest

import stand_in_run
import wine

UNRESPONSIVE = 2  # COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE


class CloseTest(unittest.TestCase):
    def test_stay_keeps_the_window_then_leave_closes_it(self):
        run = stand_in_run.run(["page-asks:1", "close", "wait:500", "navigation-completed"])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("leave-page"), ["stay", "leave"])
        self.assertEqual(run.details("navigate")[1:], ["about:blank", "about:blank"])
        # The step after "Stay" still ran: the window and the process stayed.
        self.assertEqual(run.details("step")[-1], "navigation-completed")
        self.assertEqual(run.names().count("close-sent"), 2)

    def test_a_stay_the_engine_never_reports_leaves_the_window_closable(self):
        # No navigation starts or completes after "Stay": after a few seconds the window is open
        # again, and the next close asks the page again.
        run = stand_in_run.run(["page-keeps-silently:1", "close", "wait:4500", "close",
                                "wait:2000", "navigation-completed"])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("leave-page"), ["stay silently", "leave"])
        self.assertEqual(run.details("navigate")[1:], ["about:blank", "about:blank"])
        self.assertNotIn("navigation-completed", run.details("step"))  # closed before
        self.assertEqual(run.names().count("close-sent"), 2)

    def test_a_close_that_supersedes_a_load_under_way_closes_the_window(self):
        # The load's cancelled completion is not the page's answer; the blank page's is.
        run = stand_in_run.run(["load-under-way", "close", "wait:2000", "navigation-completed"])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("leave-page"), ["leave"])
        self.assertIn("failed status=14 http=0", run.details("navigation-completed"))
        self.assertNotIn("navigation-completed", run.details("step"))  # closed before
        self.assertEqual(run.names().count("close-sent"), 1)

    def test_window_close_from_the_page_asks_it_and_ends_with_0(self):
        run = stand_in_run.run(["window-close-requested", "wait:2000", "navigation-completed"])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("leave-page"), ["leave"])
        self.assertNotIn("navigation-completed", run.details("step"))  # closed before
        self.assertNotIn("close-sent", run.names())

    def test_a_hung_page_does_not_hold_the_window(self):
        run = stand_in_run.run(["page-hangs", "close", "wait:500",
                                "process-failed:%d" % UNRESPONSIVE, "wait:2000",
                                "navigation-completed"])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("leave-page"), ["no answer"])
        self.assertNotIn("navigation-completed", run.details("step"))
        self.assertEqual(run.names().count("close-sent"), 1)

    def test_a_close_waiting_for_the_page_goes_ahead_when_the_browser_process_ends(self):
        run = stand_in_run.run(["page-hangs", "close", "wait:300", "process-failed:0",
                                "wait:2000", "navigation-completed"])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("leave-page"), ["no answer"])
        self.assertNotIn("navigation-completed", run.details("step"))  # closed before


class DroppedFileTest(unittest.TestCase):
    def test_the_engine_opens_no_dropped_file_in_the_apps_place(self):
        run = stand_in_run.run(["file-navigation"])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual([detail for detail in run.details("top-navigation")
                          if detail.startswith("file:")],
                         ["file:///C:/users/Public/dropped.txt cancelled"])


if __name__ == "__main__":
    wine.main()
