"""Menus of quillmere.exe under Wine, driven by a page of the stand-in engine: a window menu
bar as the system shows it (labels, check marks, disabled items, separators, icons, wide
texts), accelerators reaching the page's menu listener (pressed in the host window, and in the
page as the engine reports them), a disabled item's accelerator doing
nothing, popup menus opened where the page asked with an item chosen from the keyboard, and
predefined items acting instead of being reported: an editing command run by the engine, the
about dialog, and Quit closing the window. The menus' own unit tests
(win32_menu_test.exe) run here too."""
import json
import os
import re
import unittest

import stand_in_run
import wine


class MenusTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The play answers the about dialog itself.
        run = stand_in_run.run(env={"QM_STAND_IN_PLAY": "menus", "QM_STAND_IN_DIALOG_BUTTON": ""})
        cls.status, cls.stderr, cls.events = run.status, run.stderr, run.events

    def details(self, what):
        return [detail for name, detail in self.events if name == what]

    def menu_events(self):
        """Payloads of the nib://menu events delivered to the page's listener, in order."""
        found = []
        for script in self.details("execute-script"):
            match = re.search(r"deliver\(7,(\{.*\})\);$", script)
            if match:
                event = json.loads(match.group(1))
                self.assertEqual(event["event"], "nib://menu")
                found.append(event["payload"])
        return found

    def test_menus_and_accelerators_in_process(self):
        status, out, err = wine.run(os.environ["QM_WIN32_MENU_TEST"])
        self.assertEqual(status, 0, out + err)
        self.assertIn("[  PASSED  ]", out)

    def test_ends_cleanly(self):
        self.assertEqual(self.status, 0, self.stderr)
        self.assertEqual(self.stderr, "")
        failed = [(name, detail) for name, detail in self.events if detail.startswith("failed")]
        self.assertEqual(failed, [])

    def test_the_bar_as_the_window_shows_it(self):
        self.assertEqual(self.details("bar-item"), [
            "Tools",
            "Tools/Sh&&out\\tCtrl+Shift+K",  # "&" marks no access key: it is shown as written
            "Tools/Wrap\\tCtrl+Alt+W",
            "Tools/Off\\tCtrl+Shift+O [disabled]",
            "Tools/ [separator]",
            "Tools/Copy",
            "Tools/Gr\u00fc\u00dfe \u2713",
            "Tools/Iconic [bitmap]",
        ])
        # The web view shrinks by the bar's height; the window keeps its size.
        [client] = self.details("client")
        width, height = map(int, client.split("x"))
        self.assertEqual(width, 1200)
        self.assertTrue(700 < height < 800, client)
        self.assertEqual(self.details("bounds")[-1], "0,0,%d,%d" % (width, height))

    def test_accelerators_reach_the_page_and_toggle_check_items(self):
        # Each key and the events it brought, in order: the disabled item's key brings none.
        sequence = []
        for name, detail in self.events:
            if name == "press":
                sequence.append(detail)
            elif name == "execute-script" and "deliver(7," in detail and sequence:
                sequence.append(json.loads(detail[detail.index("{"):detail.rindex("}") + 1])
                                ["payload"])
        self.assertEqual(sequence[:7], ["Ctrl+Shift+K", "shout", "Ctrl+Shift+O",
                                        "Ctrl+Shift+K in the page", "shout", "Ctrl+Alt+W",
                                        "wrap"])
        # Pressed while the page has focus, the engine reports the key and is told it is taken.
        self.assertEqual(self.details("key"), ["ctrl+shift+75 handled"])
        self.assertIn("Tools/Wrap\\tCtrl+Alt+W [checked]", self.details("bar-after-toggle"))

    def test_popup_menus_open_where_asked_and_report_the_chosen_item(self):
        self.assertEqual(self.details("popup"), ["ok null"])
        self.assertEqual(self.details("popup-again"), ["ok null"])
        self.assertEqual(self.details("popup-at")[:2], ["30,40", "5,5"])
        self.assertEqual(self.details("popup-item")[:4], ["Pick", "Copy"] * 2)
        self.assertIn("pick", self.menu_events())

    def test_a_predefined_editing_item_runs_in_the_engine_and_sends_no_event(self):
        editing = [call for call in self.details("protocol-method")
                   if call.startswith("Input.dispatchKeyEvent")]
        self.assertEqual(editing, [
            'Input.dispatchKeyEvent {"type":"rawKeyDown","commands":["copy"]}',
            'Input.dispatchKeyEvent {"type":"keyUp"}'])
        names = [name for name, _ in self.events]
        after_copy = names[names.index("popup-again"):]
        self.assertNotIn("execute-script", after_copy)  # nor do About and Quit


    def test_about_shows_the_name_and_version_and_quit_closes_the_window(self):
        self.assertEqual(self.details("popup-item")[4:], ["About quillmere", "Quit"] * 2)
        self.assertEqual(self.details("dialog-text"), ["quillmere\\n0.1.0"])
        # The play closes the window itself only when it is still open seconds later.
        self.assertNotIn("close-sent", [name for name, _ in self.events])
        self.assertEqual(self.status, 0, self.stderr)


if __name__ == "__main__":
    wine.main()
