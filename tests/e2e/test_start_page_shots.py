"""The start page is blank in the light or dark colour the system prefers and fills the window.
Screenshots of it go to QM_E2E_ARTIFACTS."""
import os
import time
import unittest

import harness
import x11

LOOK = """
qm.report("look", {
  background: getComputedStyle(document.documentElement).backgroundColor,
  prefersDark: matchMedia("(prefers-color-scheme: dark)").matches,
  containers: document.querySelectorAll("main.container:empty").length,
  text: document.body.innerText.trim(),
  viewport: [innerWidth, innerHeight],
});
"""


class StartPageLook(harness.E2ETestCase):
    def _check(self, name, prefers_dark, background, colour):
        program = self.run_in_start_page(LOOK)
        look = self.stand_in.wait_for_report("look", timeout=30.0)
        self.assertEqual((look["prefersDark"], look["background"], look["containers"],
                          look["text"]), (prefers_dark, background, 1, ""))
        # The web view fills the window's whole 1200 x 800 content area: no menu bar above it.
        self.assertEqual(look["viewport"], [1200, 800])

        window = program.window()
        x, y, width, height = x11.geometry(window)
        path = os.path.join(harness.artifacts_dir(), "start-page-%s.png" % name)
        colours = []
        deadline = time.monotonic() + 15.0
        while time.monotonic() < deadline:
            x11.screenshot(path)
            colours = [x11.pixel(path, x + dx, y + dy) for dx, dy in (
                (5, 5), (width // 2, height // 2), (width - 5, height - 5))]
            if colours == [colour] * 3:
                break
            time.sleep(0.2)
        print("screenshot of the %s start page: %s" % (name, path))
        self.assertEqual(colours, [colour] * 3)


class LightStartPage(StartPageLook):
    def test_light(self):
        self._check("light", False, "rgb(246, 246, 246)", "#f6f6f6")


class DarkStartPage(StartPageLook):
    dark = True

    def test_dark(self):
        self._check("dark", True, "rgb(47, 47, 47)", "#2f2f2f")


class HostedPageOnTheBrowserCanvas(harness.E2ETestCase):
    """Under a dark desktop theme the start page is dark, but a hosted page that sets no
    background of its own is drawn on white, as a browser draws it."""
    scenario = "unstyled"
    dark = True

    def test_hosted_page_without_background_on_white(self):
        program = self.launch_loaded()
        window = program.window()
        x, y, width, height = x11.geometry(window)
        path = os.path.join(harness.artifacts_dir(), "hosted-unstyled-dark-theme.png")
        colour = None
        deadline = time.monotonic() + 15.0
        while time.monotonic() < deadline:
            x11.screenshot(path)
            colour = x11.pixel(path, x + width - 5, y + height - 5)  # away from the text
            if colour == "#ffffff":
                break
            time.sleep(0.2)
        self.assertEqual(colour, "#ffffff")


if __name__ == "__main__":
    unittest.main()
