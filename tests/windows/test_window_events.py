"""quillmere.exe under Wine with the stand-in engine playing its window scenario: a local page
listens to the host events, the window is resized, moved, deactivated and activated, an element
goes fullscreen and back, a file from another program is dropped on the page (whose window and
drop target belong to the stand-in's page process, as the real engine's belong to its browser
process), a new document commits, and the window is asked to close. Checks what reached the
page's listeners, what the program told the engine (focus, moves, external drops on) and where
the window went."""
import json
import re
import unittest

import stand_in_run
import wine

DROPPED_PATH = "C:\\users\\Zo\u00eb\\Documents\\r\u00e9sum\u00e9 \u65e5\u672c.txt"
PERSONALIZE = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"
DELIVERY = re.compile(r"window\.__nibChannel\.deliver\((\d+),(.*)\);$")


def numbers(text):
    return [int(n) for n in re.findall(r"-?\d+", text)]


class WindowEventsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        run = stand_in_run.run(env={"QM_STAND_IN_SCENARIO": "window"})
        cls.status, cls.stderr, cls.events = run.status, run.stderr, run.events
        steps = [name for name, _ in cls.events]
        if "theme-darkening" in steps and "theme-restored" not in steps:
            # The program ended with the prefix's apps set to dark: light again for other tests.
            wine.run("reg", ["delete", PERSONALIZE, "/v", "AppsUseLightTheme", "/f"])

    def names(self):
        return [name for name, _ in self.events]

    def details(self, what):
        return [detail for name, detail in self.events if name == what]

    def index(self, what):
        return self.names().index(what)

    def deliveries(self, start=0, end=None):
        """(handler, event, payload) of every host event delivered to the page in the range."""
        found = []
        for name, detail in self.events[start:end]:
            match = DELIVERY.search(detail) if name == "execute-script" else None
            if match:
                message = json.loads(match.group(2))
                found.append((int(match.group(1)), message["event"], message["payload"]))
        return found

    def payloads(self, event, start=0, end=None):
        return [payload for _, name, payload in self.deliveries(start, end) if name == event]

    def test_ends_normally_and_listens(self):
        self.assertEqual(self.status, 0, self.stderr)
        listens = self.details("listen")
        self.assertEqual(len(listens), 12, listens)
        for answer in listens:
            self.assertRegex(answer, r" 200 \d+$")

    def test_resize_and_move_reach_the_page_with_the_content_area(self):
        width, height, x, y = numbers(self.details("resized")[0])
        self.assertIn({"width": width, "height": height},
                      self.payloads("nib://resize", self.index("resizing"), self.index("moving")))
        _, _, x, y = numbers(self.details("moved")[0])
        self.assertIn({"x": x, "y": y},
                      self.payloads("nib://move", self.index("moving"), self.index("deactivating")))

    def test_a_new_scale_is_reported_with_the_content_size(self):
        width, height, _, _ = numbers(self.details("scale-changed")[0])
        self.assertEqual(
            self.payloads("nib://scale-change", self.index("activated"),
                          self.index("scale-changed")),
            [{"scaleFactor": 1.0, "size": {"width": width, "height": height}}])

    def test_the_engine_is_told_of_moves(self):
        between = self.names()[self.index("moving"):self.index("moved")]
        self.assertIn("parent-moved", between)

    def test_activation_reports_focus_and_hands_the_keyboard_to_the_page(self):
        start, middle, end = (self.index("deactivating"), self.index("activating"),
                              self.index("activated"))
        self.assertEqual(self.payloads("nib://blur", start, middle), [None])
        self.assertEqual(self.payloads("nib://focus", middle, end), [None])
        self.assertIn("move-focus", self.names()[middle:end])
        self.assertEqual(set(self.details("move-focus")), {"0"})  # programmatic
        # The page has the keyboard from the start, before anything activates the window again.
        self.assertIn("move-focus", self.names()[:self.index("navigate")])

    def test_the_page_gets_the_dropped_file(self):
        # The engine's child window, of another process, covers the client area; the page's own
        # drop target there receives the file. (The program reading that window's drop target
        # and calling through it was an access violation.)
        self.assertEqual(self.details("page-window"), ["drops registered by another process"])
        self.assertEqual(self.details("allow-external-drop"), ["1"])
        self.assertEqual(self.details("page-drop"), [DROPPED_PATH])
        self.assertEqual(self.details("page-drag-leave"), [""])  # the cancelled drag
        # The start page, and "about:blank" of the close at the end (which asks the page first).
        self.assertEqual(len(self.details("navigate")), 2, self.details("navigate"))
        self.assertEqual(self.details("navigate")[-1], "about:blank")

    def test_a_drag_over_the_page_is_the_pages_alone(self):
        # Copied on the drop (DROPEFFECT_COPY) by the page, nothing on the cancel.
        self.assertEqual(self.details("drag-done"), ["dropped effect=1", "cancelled effect=0"])
        self.assertEqual(self.details("page-drag-enter"), [DROPPED_PATH, DROPPED_PATH])
        # The program leaves the engine's window alone: in windowed hosting no documented event
        # tells the host of a drag over the page, so its drag events do not fire there.
        start = self.index("drag-at")
        end = len(self.events) - self.names()[::-1].index("drag-done")
        for event in ("nib://drag-enter", "nib://drag-over", "nib://drag-drop",
                      "nib://drag-leave"):
            self.assertEqual(self.payloads(event, start, end), [], event)

    def test_fullscreen_covers_the_monitor_and_returns(self):
        [monitor] = self.details("monitor")
        [before] = self.details("window-before-fullscreen")
        [inside] = self.details("window-in-fullscreen")
        [after] = self.details("window-after-fullscreen")
        self.assertEqual(inside, monitor + " frameless")
        self.assertTrue(before.endswith(" framed"), before)
        self.assertEqual(after, before)

    def test_the_theme_follows_the_system(self):
        accent, dark, light, restored = (self.index(step) for step in (
            "accent-changing", "theme-darkening", "theme-lightening", "theme-restored"))
        self.assertEqual(self.payloads("nib://theme-changed", accent, dark), [])
        self.assertEqual(self.payloads("nib://theme-changed", dark, light), ["dark"])
        self.assertEqual(self.payloads("nib://theme-changed", light, restored), ["light"])
        # The colour beneath the page follows: the start page's dark colour, then its light one.
        backgrounds = [detail for name, detail in self.events[accent:restored]
                       if name == "background"]
        self.assertEqual(backgrounds, ["2f2f2fff", "f6f6f6ff"])

    def test_a_new_document_drops_the_old_pages_listeners(self):
        commit = self.index("content-loading")
        self.assertTrue(self.payloads("nib://resize", 0, commit))
        after = self.deliveries(commit)
        self.assertEqual([handler for handler, _, _ in after], [20], after)
        self.assertEqual(after[0][1:], ("nib://close-requested", None))
        self.assertGreater(self.names().index("execute-script", commit), self.index("close-sent"))

    def test_the_hosted_apps_document_is_drawn_on_a_browsers_canvas(self):
        # The hosted app's document commits (white beneath it), then a page of the program's own
        # (its early colour again).
        commit = self.index("content-loading")
        self.assertEqual([detail for name, detail in self.events[commit:]
                          if name == "background"], ["ffffffff", "f6f6f6ff"])


if __name__ == "__main__":
    wine.main()
