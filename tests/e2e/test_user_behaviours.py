"""What the web view does for its user: downloads, fullscreen, print, dialogs, spelling."""
import os
import time
import unittest

import harness
import x11

REPORT = b"quarterly figures\n" * 1000


class Downloads(harness.E2ETestCase):
    scenario = "downloads"

    def test_saved_to_downloads_without_overwriting_or_partial_files(self):
        self.stand_in.extra_files["/files/report.txt"] = ("text/plain", REPORT)
        self.stand_in.extra_files["/attachment"] = (
            "application/octet-stream", REPORT,
            (("Content-Disposition", 'attachment; filename="report.txt"'),))
        program = self.launch()
        window = program.window()
        self.stand_in.wait_for_report("downloads-started")
        folder = os.path.join(self.sandbox.home, "Downloads")
        expected = ["notes.txt", "report (1).txt", "report (2).txt", "report.txt"]
        harness.wait_until(lambda: sorted(os.listdir(folder)) == expected, 20.0,
                           lambda: "downloads %s; the folder has %s" % (
                               expected, sorted(os.listdir(folder))))
        for name in expected:
            with open(os.path.join(folder, name), "rb") as f:
                self.assertEqual(f.read(), b"notes from a blob\n" if name == "notes.txt"
                                 else REPORT, name)
        # The attachment was no page: the app stayed, without an error page.
        self.assertEqual(self.stand_in.reports("downloads-started")[0]["href"],
                         self.stand_in.origin + "/")
        time.sleep(0.5)
        x11.screenshot(os.path.join(harness.artifacts_dir(), "downloads-bar.png"))
        self.assertTrue(program.running())
        del window


if __name__ == "__main__":
    unittest.main()
