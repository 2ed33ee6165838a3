"""Reload (Ctrl+R, F5) and Print (Ctrl+P) reach the page first: a page that leaves them alone is
reloaded or printed, a terminal-like page that prevents their default keeps them. The keys are
real key presses (XTEST)."""
import unittest

import harness
import x11


class PageKeys(harness.E2ETestCase):
    scenario = "keys"

    def other_windows(self, program, window):
        return [w for w in x11.visible_top_level_windows(program.pid) if w != window]

    def test_reload_and_print_only_when_the_page_leaves_them_alone(self):
        program = self.launch()
        self.stand_in.wait_for_report("ready", timeout=30.0)
        window = program.window()

        # An ordinary page: Ctrl+R reaches it, then reloads it; Ctrl+P opens the print dialog.
        x11.key(window, "ctrl+r")
        self.stand_in.wait_for_report("ready", count=2, timeout=30.0)
        self.assertIn("r", [r["key"] for r in self.stand_in.reports("key")])
        x11.key(window, "ctrl+p")
        dialog = harness.wait_until(lambda: self.other_windows(program, window), 20.0,
                                    "the print dialog of Ctrl+P")[0]
        self.assertIn("p", [r["key"] for r in self.stand_in.reports("key")])
        x11.key(dialog, "Escape")
        harness.wait_until(lambda: not self.other_windows(program, window), 10.0,
                           "the print dialog to close")

        # A terminal keeps all three: no reload, no dialog, and the page goes on taking keys.
        loads = len(self.stand_in.records("/"))
        keys = len(self.stand_in.reports("key"))
        x11.key(window, "t")
        self.stand_in.wait_for_report("key", count=keys + 1)
        for combination in ("ctrl+r", "ctrl+p", "F5"):
            kept = len(self.stand_in.reports("kept"))
            x11.key(window, combination)
            self.stand_in.wait_for_report("kept", count=kept + 1)
        x11.key(window, "x")
        harness.wait_until(lambda: [r for r in self.stand_in.reports("key") if r["key"] == "x"],
                           15.0, "the typed key in the page")
        self.assertEqual([r["key"] for r in self.stand_in.reports("kept")], ["r", "p", "F5"])
        self.assertEqual(len(self.stand_in.records("/")), loads, "the terminal was reloaded")
        self.assertEqual(len(self.stand_in.reports("ready")), 2)
        self.assertEqual(self.other_windows(program, window), [])
        self.assertEqual(program.close_window(), 0)

    def test_an_app_window_hands_the_keys_to_its_page_too(self):
        program = self.launch()
        self.stand_in.wait_for_report("ready", timeout=30.0)
        main = program.window()
        x11.click(main, 100, 30)
        self.assertTrue(self.stand_in.wait_for_report("ready", count=2)["app_window"])
        app_window = harness.wait_until(lambda: self.other_windows(program, main), 20.0,
                                        "the app window")[0]
        x11.key(app_window, "ctrl+r")
        self.assertTrue(self.stand_in.wait_for_report("ready", count=3)["app_window"])
        keys = len(self.stand_in.reports("key"))
        x11.key(app_window, "t")
        self.stand_in.wait_for_report("key", count=keys + 1)
        x11.key(app_window, "ctrl+r")
        self.stand_in.wait_for_report("kept")
        x11.key(app_window, "x")
        harness.wait_until(lambda: [r for r in self.stand_in.reports("key") if r["key"] == "x"],
                           15.0, "the typed key in the app window's page")
        self.assertEqual(len(self.stand_in.reports("ready")), 3)
        self.assertEqual(program.close_window(), 0)


if __name__ == "__main__":
    unittest.main()
