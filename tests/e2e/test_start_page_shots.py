"""The start page, held on screen while the hosted app is slow to answer, is blank in the light
or dark colour the system prefers. Screenshots go to QM_E2E_ARTIFACTS."""
import os
import time
import unittest

import harness
import x11


class StartPageLook(harness.E2ETestCase):
    def _shoot(self, name, expected_colour):
        self.stand_in.hold_root()
        self.addCleanup(self.stand_in.release_root)
        program = self.launch()
        self.stand_in.wait_for_request("/")  # the redirect has started; the start page stays
        window = program.window()
        x, y, width, height = x11.geometry(window)
        path = os.path.join(harness.artifacts_dir(), "start-page-%s.png" % name)
        colours = []
        deadline = time.monotonic() + 15.0
        while time.monotonic() < deadline:
            x11.screenshot(path)
            colours = [x11.pixel(path, x + dx, y + dy) for dx, dy in (
                (5, 5), (width // 2, height // 2), (width - 5, height - 5))]
            if colours == [expected_colour] * 3:
                break
            time.sleep(0.2)
        print("screenshot of the %s start page: %s" % (name, path))
        self.assertEqual(colours, [expected_colour] * 3)
        self.stand_in.release_root()
        self.stand_in.wait_for_report("load")


class LightStartPage(StartPageLook):
    def test_light(self):
        self._shoot("light", "#f6f6f6")


class DarkStartPage(StartPageLook):
    dark = True

    def test_dark(self):
        self._shoot("dark", "#2f2f2f")


if __name__ == "__main__":
    unittest.main()
