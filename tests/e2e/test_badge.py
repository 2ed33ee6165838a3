"""The hosted app's unread count: where the build turns it on, navigator.setAppBadge(n) and
clearAppBadge() of the hosted origin's top-level document reach the launcher as the
com.canonical.Unity.LauncherEntry Update signal; a frame of another origin and a message
without the API change nothing; off by default the API is absent, as the engine has it."""
import time
import unittest

import harness
import x11

BADGE_ON = {"QUILLMERE_TEST_DESKTOP": "badge=1"}
ENTRY = "application://com.quillmere.app.desktop"

# Another origin's frame: the API is not there, and the handler alone is refused.
FRAME = (b"<!DOCTYPE html><html><head><meta charset='UTF-8'><script src='/common.js'></script>"
         b"</head><body><script>"
         b"const handlers = window.webkit && window.webkit.messageHandlers;"
         b"const handler = handlers && handlers.nibAppBadge;"
         b"if (handler) { handler.postMessage({ token: 'guessed', count: 7 });"
         b"  handler.postMessage({ count: 7 }); }"
         b"let parentRefused = null;"
         b"try { parent.navigator.setAppBadge(8); } catch (e) { parentRefused = e.name; }"
         b"qm.report('frame', { set: typeof navigator.setAppBadge, handler: !!handler,"
         b"  parentRefused });"
         b"</script></body></html>")


class Badge(harness.E2ETestCase):
    scenario = "badge"

    def setUp(self):
        super().setUp()
        self.sandbox.start_launcher_listener()
        self.stand_in.extra_files["/badge-frame"] = ("text/html; charset=utf-8", FRAME)

    def updates(self, count):
        return harness.wait_until(lambda: len(self.sandbox.launcher_updates()) >= count and
                                  self.sandbox.launcher_updates(), 15.0,
                                  "%d launcher update(s)" % count)

    def test_the_top_document_sets_and_clears_the_launchers_count(self):
        program = self.launch(**BADGE_ON)
        ready = self.stand_in.wait_for_report("ready", timeout=30.0)
        self.assertEqual((ready["set"], ready["clear"]), ("function", "function"))
        frame = self.stand_in.wait_for_report("frame")
        self.assertEqual((frame["set"], frame["parentRefused"]), ("undefined", "SecurityError"))

        window = program.window()
        x11.key(window, "x")
        self.assertEqual(self.stand_in.wait_for_report("tried")["refused"], "TypeError")
        x11.key(window, "3")
        self.assertEqual(self.updates(1),
                         [{"app": ENTRY, "count": 3, "count_visible": True}])
        x11.key(window, "c")
        self.assertEqual(self.updates(2)[1], {"app": ENTRY, "count": 0, "count_visible": False})
        time.sleep(0.5)
        self.assertEqual(len(self.sandbox.launcher_updates()), 2)  # nothing of the frame's
        self.assertEqual(program.close_window(), 0)

    def test_off_by_default_the_api_is_absent(self):
        program = self.launch()
        ready = self.stand_in.wait_for_report("ready", timeout=30.0)
        self.assertEqual((ready["set"], ready["clear"]), ("undefined", "undefined"))
        self.assertFalse(self.stand_in.wait_for_report("frame")["handler"])
        x11.key(program.window(), "3")
        self.stand_in.wait_for_report("no-api")
        time.sleep(0.5)
        self.assertEqual(self.sandbox.launcher_updates(), [])
        self.assertEqual(program.close_window(), 0)


if __name__ == "__main__":
    unittest.main()
