"""Unit tests of the soak benchmark's step mix and growth figure."""

import sys
import unittest
from collections import Counter
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from soak import growth_per_1000, plan  # noqa: E402


class SoakTest(unittest.TestCase):
    def test_the_full_run_is_the_day_asked_for(self):
        self.assertEqual(Counter(plan()), {"navigate": 2000, "reload": 200, "download": 200})
        self.assertEqual(Counter(plan(0.1)), {"navigate": 200, "reload": 20, "download": 20})
        self.assertEqual(Counter(plan(downloads=False)), {"navigate": 2200, "reload": 200})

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


if __name__ == "__main__":
    unittest.main()
