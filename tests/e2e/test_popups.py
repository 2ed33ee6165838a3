"""Pop-ups and the app's own second windows: a sign-in pop-up on a second origin hands its token
back to the opener and shares the session, same-origin "_blank" links open app windows, other
sites go to the system's handler, the pop-up blocker and the window limit hold, app windows have
no channel, and closing the main window ends the program with 0 whatever is open."""
import json
import os
import time
import unittest

import harness
import stand_in
import x11

PROVIDER_PORT = 47633
# A second loopback address: another origin, as a sign-in provider is.
PROVIDER = "http://127.0.0.2:%d" % PROVIDER_PORT
HOSTED = "http://127.0.0.1:47631"

# Centres of the buttons in the left column of the pop-ups page (180 by 60 each).
SIGN_IN = (90, 30)
BLANK_THEN_SET = (90, 90)
SAME_ORIGIN_LINK = (90, 150)
OTHER_ORIGIN_LINK = (90, 210)
ONE_MORE = (90, 270)
EXPORT_LINK = (90, 330)

PAGE = """<!DOCTYPE html><html><head><meta charset="UTF-8"><title>%s</title>
<script src="/common.js"></script></head><body><script>%s</script></body></html>"""

# The callback of the sign-in: hands the token to the opener and closes its window.
CALLBACK = PAGE % ("Signed in", """
  const token = new URLSearchParams(location.search).get("token");
  window.opener.postMessage({ token }, %s);
  window.close();""" % json.dumps(HOSTED))

# An app window of the app's own origin: what it has of the opener and of the host.
SECOND = PAGE % ("Second window", """
  (async () => {
    let refusal;
    try {
      const answer = await fetch("nib-ipc://localhost/" + encodeURIComponent("plugin:app|name"),
                                 { method: "POST", body: "{}", cache: "no-store" });
      refusal = { status: answer.status, text: await answer.text() };
    } catch (e) {
      refusal = { error: String(e) };
    }
    const invoked = await qm.invoke("plugin:app|name");
    qm.report("second", { hasOpener: window.opener !== null, refusal, invoked });
  })();""")

COUNTED = PAGE % ("Counted", "qm.report('counted');")


def redirect_to_callback(request):
    request.send_response(302)
    request.send_header("Location", HOSTED + "/callback?token=t-123")
    request.send_header("Content-Length", "0")
    request.end_headers()


class Popups(harness.E2ETestCase):
    scenario = "popups"

    def setUp(self):
        super().setUp()
        html = "text/html; charset=utf-8"
        self.stand_in.extra_files["/callback"] = (
            html, CALLBACK.encode(), (("Set-Cookie", "signed-in=t-123; Path=/"),))
        self.stand_in.extra_files["/second"] = (html, SECOND.encode())
        self.stand_in.extra_files["/counted"] = (html, COUNTED.encode())
        self.stand_in.extra_files["/after-sign-in"] = ("text/plain", b"ok")
        self.stand_in.extra_files["/export"] = (
            "text/csv", b"a,b\n1,2\n",
            (("Content-Disposition", 'attachment; filename="export.csv"'),))
        self.provider = stand_in.StandIn(host="127.0.0.2", port=PROVIDER_PORT)
        self.provider.handlers["/auth"] = redirect_to_callback
        self.provider.extra_files["/from-blank"] = (html, PAGE.encode() % (b"Provider", b""))
        self.provider.start()
        self.addCleanup(self.provider.stop)

    def opened(self, which):
        return [r["gotWindow"] for r in self.stand_in.reports("opened") if r["which"] == which]

    def wait_for_windows(self, program, count):
        def shown():
            windows = x11.visible_top_level_windows(program.pid)
            return windows if len(windows) == count else None
        return harness.wait_until(
            shown, 15.0, lambda: "%d windows; there are %s" % (
                count, x11.visible_top_level_windows(program.pid)))

    def test_sign_in_pop_up_hands_back_its_token_and_shares_the_session(self):
        program = self.launch_loaded()
        main = program.window()
        # Opened at load without a click: the pop-up blocker keeps it shut.
        self.stand_in.wait_for_report("opened")
        self.assertEqual(self.opened("no-gesture"), [False])

        x11.click(main, *SIGN_IN)
        token = self.stand_in.wait_for_report("token")
        self.assertEqual((token["token"], token["from"]), ("t-123", HOSTED))
        self.assertEqual(self.provider.records("/auth")[0].path, "/auth")
        after = self.stand_in.wait_for_request("/after-sign-in")
        self.assertIn("signed-in=t-123", after.headers.get("cookie", ""))
        # The callback page closed its window; the opener saw it close.
        self.assertTrue(self.stand_in.wait_for_report("sign-in-closed")["closed"])
        self.wait_for_windows(program, 1)

        # A blank pop-up whose location the opener sets afterwards reaches the provider.
        x11.click(main, *BLANK_THEN_SET)
        self.provider.wait_for_request("/from-blank")
        self.assertEqual(self.opened("blank"), [True])
        windows = self.wait_for_windows(program, 2)
        blank = next(w for w in windows if w != main)
        self.assertEqual(x11.geometry(blank)[2:], (400, 300))
        # A page of another origin says whose it is before its own title.
        harness.wait_until(lambda: x11.title(blank) == PROVIDER + " - Provider", 10.0,
                           lambda: "the pop-up's title; it is %r" % x11.title(blank))
        self.assertEqual(self.provider.records("/no-gesture"), [])
        self.assertEqual(self.sandbox.handled_urls(), [])

        # Closing the main window closes the pop-up with it and ends the program with 0.
        self.assertEqual(program.close_window(), 0)

    def test_links_open_app_windows_for_the_app_and_the_browser_for_other_sites(self):
        program = self.launch_loaded()
        main = program.window()

        x11.click(main, *SAME_ORIGIN_LINK)
        second = self.stand_in.wait_for_report("second")
        # Whatever the page sends to the host is refused, as for the hosted app in "main".
        refusal = "Command plugin:app|name not allowed by ACL"
        self.assertEqual(second["refusal"], {"status": 400, "text": refusal})
        self.assertEqual(second["invoked"], {"ok": False, "error": refusal})
        windows = self.wait_for_windows(program, 2)
        app_window = next(w for w in windows if w != main)
        # No size asked: 800 by 600, over the main window's centre.
        main_x, main_y, main_width, main_height = x11.geometry(main)
        self.assertEqual(x11.geometry(app_window), (main_x + (main_width - 800) // 2,
                                                    main_y + (main_height - 600) // 2, 800, 600))
        harness.wait_until(lambda: x11.title(app_window) == "Second window", 10.0,
                           lambda: "the title of the app window; it is %r" % x11.title(app_window))

        x11.click(main, *OTHER_ORIGIN_LINK)
        self.assertEqual(self.sandbox.wait_for_handled_urls(1), [PROVIDER + "/elsewhere"])
        self.assertEqual(self.provider.records("/elsewhere"), [])

        # Closing an app window leaves the program running.
        x11.request_close(app_window)
        self.wait_for_windows(program, 1)
        time.sleep(0.5)
        self.assertTrue(program.running())
        self.assertEqual(program.close_window(), 0)

    def test_a_new_window_that_downloads_closes_and_the_file_arrives(self):
        program = self.launch_loaded()
        main = program.window()
        x11.click(main, *EXPORT_LINK)
        folder = os.path.join(self.sandbox.home, "Downloads")
        harness.wait_until(
            lambda: os.path.isdir(folder) and os.listdir(folder) == ["export.csv"], 20.0,
            lambda: "export.csv in Downloads; it has %s" % (
                os.listdir(folder) if os.path.isdir(folder) else None))
        with open(os.path.join(folder, "export.csv"), "rb") as f:
            self.assertEqual(f.read(), b"a,b\n1,2\n")
        self.wait_for_windows(program, 1)
        self.assertTrue(program.running())
        self.assertEqual(program.close_window(), 0)

    def test_the_ninth_app_window_is_refused(self):
        program = self.launch_loaded()
        main = program.window()
        self.stand_in.wait_for_report("opened")  # the one without a click, refused
        for count in range(1, 10):
            x11.click(main, *ONE_MORE)
            self.stand_in.wait_for_report("opened", count=count + 1)  # after the no-gesture one
        self.assertEqual(self.opened("counted"), [True] * 8 + [False])
        self.stand_in.wait_for_report("counted", count=8)
        self.wait_for_windows(program, 9)
        time.sleep(0.5)
        self.assertEqual(len(self.stand_in.reports("counted")), 8)
        self.assertEqual(program.close_window(), 0)


if __name__ == "__main__":
    unittest.main()
