"""The private origin and the command channel under the hosted app, through the stand-in engine:
the hosted app cannot send the window to the private origin, no form of the private host
(user information, a port, https) reaches the network, and the channel admits no call from a worker or
from a private-origin document while the top document is the hosted app."""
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

    def test_older_runtimes_keep_the_old_filter_and_the_guards(self):
        run = stand_in_run.run(["top-navigation:0", "request:0"],
                               env={"QM_STAND_IN_WITHOUT": "ICoreWebView2_22"})
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("filter"), ["*nib.localhost* context=0",
                                                 "*nib-ipc.localhost* context=0"])
        self.assertEqual(run.details("top-navigation")[1:],
                         ["http://nib.localhost/index.html cancelled"])
        self.assertEqual(run.details("request"), ["0 400"])

if __name__ == "__main__":
    wine.main()
