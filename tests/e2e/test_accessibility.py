"""The program's own bars and prompts as a screen reader reads them (the AT-SPI tree on the
desktop's accessibility bus): each control named as a sighted user reads it, prompts named by
their message, and no hidden bar in the tree."""
import unittest

import harness
import x11

FIND_BAR = [("text", "Find in page"), ("push button", "Previous match"),
            ("push button", "Next match"), ("push button", "Close find bar")]


def named(tree):
    return [(node["role"], node["name"]) for node in tree]


class ScreenReader(harness.E2ETestCase):
    def setUp(self):
        super().setUp()
        self.sandbox.start_accessibility_bus()

    def test_the_find_bar_is_named_as_it_reads_and_is_in_the_tree_only_while_open(self):
        program = self.launch_loaded()
        window = program.window()
        closed = named(self.sandbox.accessibility_tree(program.pid))
        self.assertIn(("frame", "quillmere"), closed)
        for control in FIND_BAR:
            self.assertNotIn(control, closed)
        self.assertEqual([node for node in self.sandbox.accessibility_tree(program.pid)
                          if not node["showing"] and node["role"] in ("text", "push button")],
                         [], "hidden controls in the tree")

        x11.key(window, "ctrl+f")
        opened = harness.wait_until(
            lambda: [c for c in named(self.sandbox.accessibility_tree(program.pid))
                     if c in FIND_BAR], 10.0, "the find bar in the tree")
        self.assertEqual(opened, FIND_BAR)

        x11.key(window, "Escape")
        harness.wait_until(
            lambda: not [c for c in named(self.sandbox.accessibility_tree(program.pid))
                         if c in FIND_BAR], 10.0, "the closed find bar to leave the tree")

    def test_a_permission_prompt_is_an_alert_named_by_its_question(self):
        self.stand_in.scenario = "notifications"
        program = self.launch_loaded()
        x11.click(program.window(), 300, 300)
        question = "%s wants to show notifications." % self.stand_in.origin
        alert = harness.wait_until(
            lambda: [n for n in self.sandbox.accessibility_tree(program.pid)
                     if n["role"] == "alert"], 20.0, "the prompt in the tree")
        self.assertEqual([n["name"] for n in alert], [question])


class ScreenReaderInGerman(harness.E2ETestCase):
    """A German session's find bar and permission prompt read in German."""

    def setUp(self):
        super().setUp()
        self.sandbox.start_accessibility_bus()

    def test_the_find_bar_and_a_prompt_in_the_sessions_language(self):
        self.stand_in.scenario = "notifications"
        program = self.launch_loaded(LANGUAGE="de", LANG="de_DE.UTF-8")
        window = program.window()
        find_bar = [("text", "Auf der Seite suchen"), ("push button", "Vorheriger Treffer"),
                    ("push button", "Nächster Treffer"), ("push button", "Suchleiste schließen")]
        x11.key(window, "ctrl+f")
        opened = harness.wait_until(
            lambda: [c for c in named(self.sandbox.accessibility_tree(program.pid))
                     if c in find_bar], 10.0, "the German find bar in the tree")
        self.assertEqual(opened, find_bar)
        x11.key(window, "Escape")

        x11.click(window, 300, 300)
        alert = harness.wait_until(
            lambda: [n for n in self.sandbox.accessibility_tree(program.pid)
                     if n["role"] == "alert"], 20.0, "the prompt in the tree")
        self.assertEqual([n["name"] for n in alert],
                         ["%s möchte Benachrichtigungen anzeigen." % self.stand_in.origin])


if __name__ == "__main__":
    unittest.main()
