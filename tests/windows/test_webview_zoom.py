"""Page zoom in the Windows web view, through the stand-in engine: where the build turns it on,
Ctrl with plus, minus or 0 reaches the page first and, left alone, sets the controller's zoom
factor through the browser's levels; the engine zooms by Ctrl+wheel; either level is kept in the
data folder. Without the switch neither keys nor wheel zoom."""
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
                                   "key:ctrl+%d" % MINUS, "wheel-zoom:150"],
                                  env=ZOOM_ON)
        self.assertEqual(played.status, 0, played.stderr)
        # The engine zooms by the wheel; its own zoom keys are off with its other browser keys.
        self.assertIn("put_IsZoomControlEnabled=1", played.details("setting"))
        self.assertIn("put_AreBrowserAcceleratorKeysEnabled=0", played.details("setting"))
        # The page kept the first Ctrl+minus; the others it left alone.
        self.assertEqual([[d for n, d in events if n == "zoom"]
                          for _, events in played.after_steps()],
                         [["1.100"], ["1.250"], [], ["1.100"], ["1.000"], []])
        # The wheel's level is kept as the keys' are.
        self.assertEqual(played.details("wheel-zoom"), ["1.500"])
        with open(zoom_file()) as f:
            self.assertEqual(f.read(), "nib-zoom 1\npercent=150\n")

    def test_off_by_default_the_keys_zoom_nothing(self):
        played = stand_in_run.run(["key:ctrl+%d" % PLUS, "key:ctrl+%d" % ZERO, "wheel-zoom:150"])
        self.assertEqual(played.status, 0, played.stderr)
        self.assertIn("put_IsZoomControlEnabled=0", played.details("setting"))
        self.assertEqual(played.details("zoom"), [])
        self.assertEqual(played.details("wheel-zoom"), ["off"])
        self.assertFalse(os.path.exists(zoom_file()))


if __name__ == "__main__":
    wine.main()
