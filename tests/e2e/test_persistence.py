"""Cookies and local storage of the hosted app survive a restart."""
import unittest

import harness


class Persistence(harness.E2ETestCase):
    scenario = "persistence"

    def test_cookie_and_local_storage_survive_a_restart(self):
        first = self.launch()
        report = self.stand_in.wait_for_report("persistence", count=1)
        self.assertEqual((report["cookie"], report["local"]), (None, None))
        self.assertEqual(first.close_window(), 0)

        self.launch()
        report = self.stand_in.wait_for_report("persistence", count=2)
        self.assertEqual((report["cookie"], report["local"]), ("kept-cookie", "kept-local"))
        second_request = self.stand_in.records("/")[1]
        self.assertEqual(second_request.headers.get("cookie"), "qm_cookie=kept-cookie")


if __name__ == "__main__":
    unittest.main()
