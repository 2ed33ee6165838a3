"""Page zoom in the Windows web view, through the stand-in engine: where the build turns it on,
Ctrl with plus, minus or 0 reaches the page first and, left alone, sets the controller's zoom
factor through the browser's levels, kept in the data folder; the engine's own zoom stays off.
Without the switch the keys zoom nothing."""
import os
import unittest

import stand_in_run
import wine

PLUS, MINUS, ZERO = 187, 189, 48
ZOOM_ON = {"QUILLMERE_TEST_DESKTOP": "zoom=1"}


def zoom_file():
    return os.path.join(wine.local_app_data(), stand_in_run.IDENTIFIER, "page-zoom")


class ZoomTest(unittest.TestCase):
    def test_zoom_keys_left_alone_step_the_zoom_factor_and_the_level_is_kept(self):
        played = stand_in_run.run(["key:ctrl+%d" % PLUS, "key:ctrl+shift+%d" % PLUS,
                                   "kept-key:ctrl+%d" % MINUS, "key:ctrl+%d" % MINUS,
                                   "key:ctrl+%d" % MINUS],
                                  env=ZOOM_ON)
        self.assertEqual(played.status, 0, played.stderr)
        self.assertIn("put_IsZoomControlEnabled=0", played.details("setting"))
        # The page kept the first Ctrl+minus; the others it left alone.
        self.assertEqual([[d for n, d in events if n == "zoom"]
                          for _, events in played.after_steps()],
                         [["1.100"], ["1.250"], [], ["1.100"], ["1.000"]])
        with open(zoom_file()) as f:
            self.assertEqual(f.read(), "nib-zoom 1\npercent=100\n")

    def test_off_by_default_the_keys_zoom_nothing(self):
        played = stand_in_run.run(["key:ctrl+%d" % PLUS, "key:ctrl+%d" % ZERO])
        self.assertEqual(played.status, 0, played.stderr)
        self.assertEqual(played.details("zoom"), [])
        self.assertFalse(os.path.exists(zoom_file()))


if __name__ == "__main__":
    unittest.main()
