"""The start page replaces itself with the hosted app; going back does not return to it."""
import unittest

import harness


class Redirect(harness.E2ETestCase):
    scenario = "history"

    def test_hosted_app_replaces_the_start_page_in_history(self):
        self.launch()
        first = self.stand_in.wait_for_request("/")
        self.assertEqual(first.method, "GET")
        # The page went back once and was still there 1.5 s later to report it.
        report = self.stand_in.wait_for_report("after-back")
        self.assertEqual(report["href"], self.stand_in.origin + "/")
        self.assertEqual(report["historyLength"], 1)
        self.assertEqual(len(self.stand_in.records("/")), 1, "the hosted app was loaded again")


if __name__ == "__main__":
    unittest.main()
