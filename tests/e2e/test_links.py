"""Links and new-window requests in the hosted app: links to other sites go to the system's
default handler, a script's pop-up opens in an app window (test_popups.py), other schemes are
dropped; plain links stay with the engine."""
import time
import unittest

import harness
import x11

# Centres of the four quarters of the links page (1200 x 800 viewport).
BLANK_LINK = (300, 200)
OPEN_FTP = (900, 200)
OPEN_HTTPS = (300, 600)
PLAIN_LINK = (900, 600)


class HostedLinks(harness.E2ETestCase):
    scenario = "links"

    def test_new_window_requests_reach_the_default_handler_and_plain_links_navigate(self):
        program = self.launch_loaded()
        window = program.window()

        x11.click(window, *BLANK_LINK)
        self.assertEqual(self.sandbox.wait_for_handled_urls(1),
                         ["https://example.test/blank-link?x=1"])

        # An ftp: address is dropped; the https: pop-up after it opens in an app window.
        x11.click(window, *OPEN_FTP)
        self.stand_in.wait_for_report("opened", count=1)
        x11.click(window, *OPEN_HTTPS)
        self.stand_in.wait_for_report("opened", count=2)
        self.assertEqual([r["gotWindow"] for r in self.stand_in.reports("opened")],
                         [False, True])
        popups = harness.wait_until(
            lambda: [w for w in x11.visible_top_level_windows(program.pid) if w != window],
            15.0, "the pop-up's window")
        x11.request_close(popups[0])
        harness.wait_until(lambda: x11.visible_top_level_windows(program.pid) == [window], 15.0,
                           "the pop-up's window to close")
        self.assertEqual(self.sandbox.handled_urls(), ["https://example.test/blank-link?x=1"])

        x11.click(window, *PLAIN_LINK)
        report = self.stand_in.wait_for_report("next")
        self.assertEqual(report["href"], "http://localhost:47631/next")

        time.sleep(0.5)
        self.assertEqual(len(self.sandbox.handled_urls()), 1)
        self.assertEqual(x11.visible_top_level_windows(program.pid), [window])


# Centres of the two halves of the phone-links page (1200 x 800 viewport).
TEL_LINK = (600, 200)
STILL_HERE = (600, 600)


class PhoneLinks(harness.E2ETestCase):
    scenario = "phone-links"

    def test_a_same_window_tel_link_reaches_the_handler_encoded_and_the_page_stays(self):
        program = self.launch_loaded()
        window = program.window()
        loaded = self.stand_in.wait_for_report("loaded")

        x11.click(window, *TEL_LINK)
        self.assertEqual(self.sandbox.wait_for_handled_urls(1),
                         ["tel:+1%20555%22%20--evil-option"])

        x11.click(window, *STILL_HERE)
        here = self.stand_in.wait_for_report("here")
        self.assertEqual(here["token"], loaded["token"])
        self.assertEqual(here["href"], loaded["href"])
        self.assertEqual(len(self.stand_in.reports("loaded")), 1)


if __name__ == "__main__":
    unittest.main()
