"""The find bar: Ctrl+F opens it, typing finds case-insensitively in the page, F3 and Shift+F3
go through the matches, Escape closes it; a page that takes Ctrl+F keeps it."""
import subprocess
import time
import unittest

import harness
import x11


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "50", text], check=True, capture_output=True)


class FindBar(harness.E2ETestCase):
    scenario = "find"

    def selection(self, count):
        return self.stand_in.wait_for_report("selection", count=count)

    def selections(self):
        return [r for r in self.stand_in.reports("selection") if r.get("text")]

    def wait_for_selection(self, where, after):
        return harness.wait_until(
            lambda: [r for r in self.selections()[after:] if r.get("where") == where],
            15.0, "the match in #%s selected" % where)

    def test_ctrl_f_finds_and_steps_through_matches_escape_closes(self):
        program = self.launch()
        self.stand_in.wait_for_report("ready", timeout=30.0)
        window = program.window()

        x11.key(window, "ctrl+f")
        # The bar opens once the page has had the key and left it alone.
        self.stand_in.wait_for_report("key", count=2)
        time.sleep(1.0)
        type_text("apple")
        self.wait_for_selection("one", 0)  # "Apple": case-insensitive
        # The page saw Ctrl+F (and left it alone), then nothing of the typing.
        self.assertEqual(sorted(r["key"] for r in self.stand_in.reports("key")), ["Control", "f"])
        seen = len(self.selections())
        x11.key(window, "Return")
        self.wait_for_selection("three", seen)
        seen = len(self.selections())
        x11.key(window, "shift+Return")
        self.wait_for_selection("one", seen)

        x11.key(window, "Escape")
        type_text("x")  # the focus is back in the page
        harness.wait_until(lambda: [r for r in self.stand_in.reports("key") if r["key"] == "x"],
                           15.0, "the typed key in the page")

        seen = len(self.selections())
        x11.key(window, "F3")  # the bar opens again with its last search
        self.wait_for_selection("three", seen)
        self.assertEqual(program.close_window(), 0)

    def test_a_page_that_takes_ctrl_f_keeps_it(self):
        program = self.launch()
        self.stand_in.wait_for_report("ready", timeout=30.0)
        window = program.window()
        x11.key(window, "k")
        self.stand_in.wait_for_report("key")
        x11.key(window, "ctrl+f")
        self.stand_in.wait_for_report("kept")
        type_text("z")
        harness.wait_until(lambda: [r for r in self.stand_in.reports("key") if r["key"] == "z"],
                           15.0, "the typed key in the page")
        self.assertEqual(program.close_window(), 0)


if __name__ == "__main__":
    unittest.main()
