"""No lost work in any window: an app window's close asks its page, and quitting (Ctrl+Q, or
closing the main window while app windows are open) asks every unsaved page in turn, closing
nothing before all agreed; one "Stay" keeps the program and every window open."""
import os
import time
import unittest

import harness
import x11

HERE = os.path.dirname(os.path.abspath(__file__))
DOC_1 = (90, 30)  # the links in the main window's page
DOC_2 = (90, 90)
STAY, LEAVE = "Escape", "Return"  # the engine's leave-page prompt


class UnsavedWindows(harness.E2ETestCase):
    scenario = "unsaved"

    def setUp(self):
        super().setUp()
        with open(os.path.join(HERE, "pages", "unsaved.html"), "rb") as f:
            self.stand_in.extra_files["/unsaved-doc"] = ("text/html; charset=utf-8", f.read())

    def windows(self, program, count):
        def shown():
            found = x11.visible_top_level_windows(program.pid)
            return found if len(found) == count else None
        return harness.wait_until(shown, 15.0, lambda: "%d windows; there are %s" % (
            count, x11.visible_top_level_windows(program.pid)))

    def asked(self, name):
        return [r for r in self.stand_in.reports("beforeunload") if r["name"] == name]

    def wait_asked(self, name, count):
        harness.wait_until(lambda: len(self.asked(name)) >= count, 15.0,
                           lambda: "%s asked %d times; it was asked %d" % (
                               name, count, len(self.asked(name))))

    def arm(self, window, name, count):
        x11.click(window, 400, 400)  # the engine asks only on a page the user touched
        x11.key(window, "a")
        harness.wait_until(lambda: len(self.stand_in.reports("armed")) >= count, 10.0,
                           lambda: "%s armed" % name)

    def click_until_requested(self, window, link, count):
        """Clicks a link until the app window it opens asks for its page (a loaded machine may
        drop a synthetic click), then waits for that page."""
        for _ in range(3):
            x11.click(window, *link)
            try:
                self.stand_in.wait_for_request("/unsaved-doc", timeout=5.0, count=count)
                break
            except TimeoutError:
                continue
        self.stand_in.wait_for_report("ready", count=count + 1)

    def open_unsaved(self, *docs):
        """The program with "main" and an app window per document, every page unsaved; the
        windows by name."""
        program = self.launch()
        self.stand_in.wait_for_report("ready", timeout=30.0)
        main = program.window()
        named = {"main": main}
        self.arm(main, "main", 1)
        for count, (doc, link) in enumerate(docs, start=1):
            before = set(x11.visible_top_level_windows(program.pid))
            self.click_until_requested(main, link, count)
            named[doc] = (set(self.windows(program, count + 1)) - before).pop()
            self.arm(named[doc], doc, count + 1)  # while it is the window on top
        return program, named

    def assert_open(self, program, count, seconds=1.0):
        time.sleep(seconds)
        self.assertTrue(program.running(), "the program ended although a page asked to stay")
        self.assertEqual(len(x11.visible_top_level_windows(program.pid)), count)

    def test_an_app_window_asks_before_it_closes_and_stay_keeps_it(self):
        program, w = self.open_unsaved(("doc-1", DOC_1))
        x11.request_close(w["doc-1"])
        self.wait_asked("doc-1", 1)
        self.assert_open(program, 2)
        x11.key(w["doc-1"], STAY)
        self.assert_open(program, 2)
        x11.key(w["doc-1"], "ctrl+w")  # Ctrl+W closes the app window, not "main"
        self.wait_asked("doc-1", 2)
        x11.key(w["doc-1"], LEAVE)
        self.windows(program, 1)
        self.assert_open(program, 1)
        self.assertEqual(self.asked("main"), [])

    def test_ctrl_q_asks_every_unsaved_window_and_one_stay_keeps_all(self):
        program, w = self.open_unsaved(("doc-1", DOC_1), ("doc-2", DOC_2))
        x11.key(w["main"], "ctrl+q")
        self.wait_asked("doc-2", 1)  # the newest first, one prompt at a time
        self.assert_open(program, 3, 0.5)
        self.assertEqual((self.asked("doc-1"), self.asked("main")), ([], []))
        x11.key(w["doc-2"], LEAVE)
        self.wait_asked("doc-1", 1)
        self.assert_open(program, 3, 0.5)  # nothing closes before every page agreed
        x11.key(w["doc-1"], STAY)
        self.assert_open(program, 3)
        self.assertEqual(self.asked("main"), [])

        # The next quit asks every page again, and ends the program once all agreed.
        x11.key(w["main"], "ctrl+q")
        for name in ("doc-2", "doc-1", "main"):
            self.wait_asked(name, 2 if name != "main" else 1)
            x11.key(w[name], LEAVE)
        self.assertEqual(program.wait(15.0), 0)

    def test_stay_then_quit_and_quit_then_stay_then_close_never_end_without_a_prompt(self):
        program, w = self.open_unsaved(("doc-1", DOC_1))
        # Ctrl+W in the app window, Stay, then Ctrl+Q: the app window is asked again.
        x11.key(w["doc-1"], "ctrl+w")
        self.wait_asked("doc-1", 1)
        x11.key(w["doc-1"], STAY)
        x11.key(w["main"], "ctrl+q")
        self.wait_asked("doc-1", 2)
        x11.key(w["doc-1"], STAY)
        self.assert_open(program, 2)
        self.assertEqual(self.asked("main"), [])

        # Ctrl+Q, Stay, then Ctrl+W in "main": the app window, which would close with main, is
        # asked first, and its Stay keeps both.
        x11.key(w["main"], "ctrl+q")
        self.wait_asked("doc-1", 3)
        x11.key(w["doc-1"], STAY)
        x11.key(w["main"], "ctrl+w")
        self.wait_asked("doc-1", 4)
        self.assert_open(program, 2)
        x11.key(w["doc-1"], STAY)
        self.assert_open(program, 2)
        self.assertEqual(self.asked("main"), [])

        # Closing "main" once more, everyone leaving: the program ends with 0.
        x11.request_close(w["main"])
        self.wait_asked("doc-1", 5)
        x11.key(w["doc-1"], LEAVE)
        self.wait_asked("main", 1)
        x11.key(w["main"], LEAVE)
        self.assertEqual(program.wait(15.0), 0)


if __name__ == "__main__":
    unittest.main()
