"""The private origin and the command channel under the hosted app, through the stand-in engine:
the hosted app cannot send the window to the private origin, no form of the private host
(user information, a port, https) reaches the network, and the channel admits no call from a worker or
from a private-origin document while the top document is the hosted app. A runtime whose
request filters miss cross-origin frames and workers is not accepted."""
import unittest

import stand_in_run
import wine


class PrivateOriginTest(unittest.TestCase):
    def test_nothing_slips_past_to_the_private_origin(self):
        run = stand_in_run.run(["top-navigation:%d" % n for n in range(5)] +
                               ["request:%d" % n for n in range(6)])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("top-navigation"), [
            "http://nib.localhost/index.html allowed",  # the program's own start page
            "http://nib.localhost/index.html cancelled",
            "http://x@nib.localhost/index.html cancelled",
            "http://nib.localhost:8080/index.html cancelled",
            "http://nib-ipc.localhost/plugin%3Aapp%7Cversion cancelled",
            "https://example.com/next allowed",
        ])
        # The https forms of both hosts are answered too, never sent to the network.
        self.assertEqual(run.details("request"),
                         ["0 400", "1 400", "2 400", "3 400", "4 400", "5 400"])

    def test_a_runtime_whose_filters_miss_frames_and_workers_is_not_accepted(self):
        # Its filter would leave the requests of cross-origin frames and workers to the own hosts
        # unanswered, and the engine would send them to the network.
        run = stand_in_run.run(["top-navigation:0", "request:0"],
                               env={"QM_STAND_IN_WITHOUT": "ICoreWebView2_22"})
        self.assertEqual(run.status, 101, run.stderr)
        too_old = "the WebView2 runtime is too old"
        self.assertIn(too_old, run.stderr)
        [dialog] = run.details("dialog-shown")
        self.assertIn(too_old, dialog)
        self.assertEqual(run.details("filter"), [])
        self.assertNotIn("navigate", run.names())


if __name__ == "__main__":
    wine.main()
