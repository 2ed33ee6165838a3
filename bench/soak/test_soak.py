"""Unit tests of the soak benchmark's step mix and growth figure."""

import sys
import unittest
from collections import Counter
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from soak import app_window_variant, growth_per_1000, memory_figures, plan  # noqa: E402


class SoakTest(unittest.TestCase):
    def test_the_full_run_is_the_day_asked_for(self):
        self.assertEqual(Counter(plan()), {"navigate": 2000, "reload": 200, "download": 200,
                                           "app-window": 100})
        self.assertEqual(Counter(plan(0.1)), {"navigate": 200, "reload": 20, "download": 20,
                                              "app-window": 10})
        self.assertEqual(Counter(plan(downloads=False)), {"navigate": 2200, "reload": 200,
                                                          "app-window": 100})
        self.assertEqual(Counter(plan(windows_only=True)), {"navigate": 500, "app-window": 500})
        # The app windows are spread over the day, not bunched at one end.
        steps = plan()
        windows = [i for i, step in enumerate(steps) if step == "app-window"]
        self.assertEqual({b - a for a, b in zip(windows, windows[1:])}, {25})

    def test_app_windows_open_and_close_every_way_alike(self):
        variants = Counter(app_window_variant(index) for index in range(100))
        self.assertEqual(variants, {("link", "page"): 25, ("script", "page"): 25,
                                    ("link", "button"): 25, ("script", "button"): 25})
        # A quick run (ten windows) still meets all four.
        self.assertEqual(len({app_window_variant(index) for index in range(10)}), 4)

    def test_growth_is_the_least_squares_slope_per_thousand_steps(self):
        cases = [
            ([(0, 5), (100, 5), (200, 5)], 0.0),                 # flat
            ([(500, 100), (600, 110), (700, 120)], 100.0),       # 0.1 a step
            ([(0, 10), (100, 30), (200, 10), (300, 30)], 40.0),  # noise: a small slope
            ([(100, 7)], 0.0),                                   # one point says nothing
        ]
        for points, expected in cases:
            with self.subTest(points=points):
                self.assertAlmostEqual(growth_per_1000(points), expected)

    def test_own_memory_is_the_private_dirty_pages(self):
        rollup = ("55d0c0a00000-7ffd1b5fe000 ---p 00000000 00:00 0  [rollup]\n"
                  "Rss:              120000 kB\nPss:               70000 kB\n"
                  "Pss_Anon:          30000 kB\nShared_Clean:      60000 kB\n"
                  "Private_Clean:      5000 kB\nPrivate_Dirty:     31000 kB\n"
                  "Swap:                  0 kB\n")
        self.assertEqual(memory_figures(rollup), (70000, 31000))


if __name__ == "__main__":
    unittest.main()
