"""An app window has the main window's protections: a page that asks for a permission gets the
program's prompt, a page on a server with a self-signed certificate gets the program's error
page, and a killed web process is replaced with the page reloaded."""
import os
import shutil
import tempfile
import unittest

import harness
import stand_in
import x11
from test_offline import TLS_PORT, self_signed_certificate
from test_web_process import web_processes

HERE = os.path.dirname(os.path.abspath(__file__))
DOC_1 = (90, 30)  # the links in the main window's page (pages/unsaved.html)
TLS_LINK = (90, 150)
NOTIFY_LINK = (90, 210)


def page(name):
    with open(os.path.join(HERE, "pages", name), "rb") as f:
        return ("text/html; charset=utf-8", f.read())


class AppWindowProtections(harness.E2ETestCase):
    scenario = "unsaved"

    def setUp(self):
        super().setUp()
        self.stand_in.extra_files["/unsaved-doc"] = page("unsaved.html")
        self.stand_in.extra_files["/tls-doc"] = page("to-tls.html")
        self.stand_in.extra_files["/notify-doc"] = page("notifications.html")

    def open_app_window(self, link):
        program = self.launch()
        self.stand_in.wait_for_report("ready", timeout=30.0)
        main = program.window()
        x11.click(main, *link)
        windows = harness.wait_until(
            lambda: [w for w in x11.visible_top_level_windows(program.pid) if w != main],
            15.0, "the app window")
        return program, main, windows[0]

    def test_a_permission_request_gets_the_programs_prompt(self):
        self.sandbox.start_notification_server()
        program, main, app_window = self.open_app_window(NOTIFY_LINK)
        x11.click(app_window, 300, 300)
        prompt = harness.wait_until(
            lambda: [w for w in x11.visible_top_level_windows(program.pid)
                     if w not in (main, app_window)], 20.0, "the permission prompt")[0]
        self.assertEqual(x11.title(prompt), "Permission request")
        x11.key(prompt, "alt+a")  # Allow
        answer = self.stand_in.wait_for_report("notifications")
        self.assertEqual((answer["before"], answer["result"]), ("default", "granted"))
        with open(os.path.join(self.sandbox.data_folder(), "permissions")) as f:
            self.assertIn("%s notifications allow\n" % self.stand_in.origin, f.read())
        self.assertEqual(program.close_window(), 0)

    def test_a_self_signed_certificate_gets_the_programs_error_page(self):
        folder = tempfile.mkdtemp(prefix="qm-tls-")
        self.addCleanup(shutil.rmtree, folder, True)
        tls = stand_in.StandIn(port=TLS_PORT, tls=self_signed_certificate(folder)).start()
        self.addCleanup(tls.stop)
        program, _, app_window = self.open_app_window(TLS_LINK)
        # The window's title follows its page: the program's error page, not the engine's, for
        # the address of another origin, which the title names first.
        expected = "%s - Page not available" % tls.origin
        harness.wait_until(lambda: x11.title(app_window) == expected, 20.0,
                           lambda: "the error page in the app window; its title is %r" %
                           x11.title(app_window))
        self.assertEqual(tls.records(), [])
        self.assertEqual(program.close_window(), 0)

    def test_a_killed_web_process_is_replaced_and_the_page_reloaded(self):
        program, _, app_window = self.open_app_window(DOC_1)
        self.stand_in.wait_for_report("ready", count=2)  # main's page and the document
        victims = harness.wait_until(lambda: web_processes(program.pid), 20.0,
                                     "a web content process of the program")
        for victim in victims:
            os.kill(victim, 9)  # children of the program this test started
        harness.wait_until(
            lambda: [r for r in self.stand_in.reports("ready") if r["name"] == "doc-1"][1:],
            30.0, "the document reloaded")
        self.assertIn(app_window, x11.visible_top_level_windows(program.pid))
        self.assertEqual(program.close_window(), 0)


if __name__ == "__main__":
    unittest.main()
