"""Page zoom: where the build turns it on, Ctrl with plus, minus or 0 and Ctrl with the wheel
zoom the page through the browser's levels and the level comes back at the next start; a page
that takes a zoom key keeps it; without the switch the keys change nothing."""
import os
import subprocess
import time
import unittest

import harness
import x11

ZOOM_ON = {"QUILLMERE_TEST_DESKTOP": "zoom=1"}
ZOOM_FILE = "page-zoom"


def width_ratio(report):
    return report["outerWidth"] / report["innerWidth"]


class Zoom(harness.E2ETestCase):
    scenario = "zoom"

    def zoom_file(self):
        return os.path.join(self.sandbox.data_folder(), ZOOM_FILE)

    def start(self, **env):
        program = self.launch(**env)
        ready = self.stand_in.wait_for_report("ready", timeout=30.0,
                                              count=len(self.stand_in.reports("ready")) + 1)
        return program, program.window(), ready

    def metrics_after(self, seen, what):
        return harness.wait_until(
            lambda: self.stand_in.reports("metrics")[seen:], 15.0, what)[-1]

    def test_zoom_keys_and_wheel_step_the_level_which_the_next_start_keeps(self):
        program, window, ready = self.start(**ZOOM_ON)
        self.assertAlmostEqual(width_ratio(ready), 1.0, places=2)

        x11.key(window, "ctrl+plus")
        zoomed = self.metrics_after(0, "the page resized by Ctrl+plus")
        self.assertAlmostEqual(width_ratio(zoomed), 1.1, delta=0.01)
        # An engine may count page zoom in devicePixelRatio too (this one keeps it).
        self.assertIn(zoomed["ratio"], (1.1, ready["ratio"]))
        harness.wait_until(lambda: os.path.exists(self.zoom_file()), 10.0, "the level kept")

        seen = len(self.stand_in.reports("metrics"))
        subprocess.run(["xdotool", "mousemove", "--window", str(window), "200", "200",
                        "keydown", "ctrl", "click", "4", "keyup", "ctrl"], check=True)
        self.assertAlmostEqual(width_ratio(self.metrics_after(seen, "Ctrl+wheel")), 1.25,
                               delta=0.01)
        self.assertEqual(program.close_window(), 0)
        with open(self.zoom_file()) as f:
            self.assertEqual(f.read(), "nib-zoom 1\npercent=125\n")

        again, window, ready = self.start(**ZOOM_ON)
        self.assertAlmostEqual(width_ratio(ready), 1.25, delta=0.01)
        seen = len(self.stand_in.reports("metrics"))
        x11.key(window, "ctrl+0")
        self.assertAlmostEqual(width_ratio(self.metrics_after(seen, "Ctrl+0")), 1.0, delta=0.01)
        self.assertEqual(again.close_window(), 0)

    def test_a_page_that_takes_a_zoom_key_keeps_it(self):
        program, window, _ = self.start(**ZOOM_ON)
        x11.key(window, "k")
        self.stand_in.wait_for_report("key")
        x11.key(window, "ctrl+minus")
        self.stand_in.wait_for_report("kept")
        time.sleep(1.0)
        self.assertEqual(self.stand_in.reports("metrics"), [])
        self.assertFalse(os.path.exists(self.zoom_file()))
        self.assertEqual(program.close_window(), 0)

    def test_screen_readers_are_told_the_level_which_then_goes(self):
        self.sandbox.start_accessibility_bus()
        program, window, _ = self.start(**ZOOM_ON)
        x11.key(window, "ctrl+plus")
        harness.wait_until(lambda: ("notification", "Zoom 110%") in [
            (n["role"], n["name"]) for n in self.sandbox.accessibility_tree(program.pid)
            if n["showing"]], 10.0, "the level in the accessibility tree")
        harness.wait_until(lambda: "notification" not in [
            n["role"] for n in self.sandbox.accessibility_tree(program.pid)], 10.0,
            "the level gone after a moment")
        self.assertEqual(program.close_window(), 0)

    def test_off_by_default_the_keys_and_the_wheel_change_nothing(self):
        program, window, _ = self.start()
        x11.key(window, "ctrl+plus", "ctrl+minus")
        subprocess.run(["xdotool", "mousemove", "--window", str(window), "200", "200",
                        "keydown", "ctrl", "click", "4", "keyup", "ctrl"], check=True)
        harness.wait_until(lambda: len(self.stand_in.reports("key")) >= 2, 15.0,
                           "the keys in the page")
        time.sleep(1.0)
        self.assertEqual(self.stand_in.reports("metrics"), [])
        self.assertEqual(program.close_window(), 0)
        self.assertFalse(os.path.exists(self.zoom_file()))


if __name__ == "__main__":
    unittest.main()
