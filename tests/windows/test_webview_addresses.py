"""Addresses that leave the hosted app, through the stand-in engine under Wine: a click on a mail
or phone link hands the address to the system's handler (registered as `"recorder" "%1"`, as
real handlers are) in its encoded form and leaves the page as it is; other schemes go nowhere,
never to the engine's own prompt; a `_blank` link to another site reaches the system's browser,
while a sized sign-in pop-up and a blank pop-up keep their opener; no form of the program's own
hosts opens a window or leaves the program."""
import os
import shutil
import tempfile
import time
import unittest

import stand_in_run
import wine

SCHEMES = ("https", "mailto", "tel")


def class_command(scheme):
    return r"HKLM\Software\Classes\%s\shell\open\command" % scheme


class AddressesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        wine.require_display()
        cls.folder = tempfile.mkdtemp(prefix="qm-addresses-")
        recorder = os.path.join(cls.folder, "record_url.exe")
        shutil.copyfile(os.environ["QM_RECORD_URL"], recorder)
        cls.urls_path = os.path.join(cls.folder, "urls.txt")
        for scheme in SCHEMES:
            wine.run("reg", ["add", class_command(scheme), "/ve", "/d",
                             '"%s" "%%1"' % stand_in_run.windows_path(recorder), "/f"])
        cls.play = stand_in_run.run(
            ["link-click:%d" % n for n in range(5)] + ["new-window:%d" % n for n in range(8)],
            env={"QM_URL_RECORD": stand_in_run.windows_path(cls.urls_path),
                 "QM_STAND_IN_CLOSE_AFTER_MS": "2000"})
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and len(cls.handled()) < 4:
            time.sleep(0.1)

    @classmethod
    def tearDownClass(cls):
        for scheme in SCHEMES:
            wine.run("reg", ["delete", class_command(scheme), "/f"])
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def handled(cls):
        try:
            with open(cls.urls_path, encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def test_the_system_handler_gets_each_address_encoded_as_one_argument(self):
        self.assertEqual(self.play.status, 0, self.play.stderr)
        self.assertEqual(sorted(self.handled()), sorted([
            "tel:+1%20555%22%20--evil-option",
            "mailto:help@example.com?subject=Hi%20there",
            "https://example.org/help",
            "tel:1%22%20--evil-option",
        ]))

    def test_links_to_other_schemes_leave_the_page_as_it_is(self):
        self.assertEqual(self.play.details("top-navigation")[1:], [
            'tel:+1 555" --evil-option cancelled',
            "mailto:help@example.com?subject=Hi there cancelled",
            "ms-settings:privacy cancelled",
            "search-ms:query=x cancelled",
            "someapp://open?x=1 cancelled",
        ])

    def test_new_windows_by_the_browsers_pop_up_rule(self):
        self.assertEqual(self.play.details("new-window"), [
            "https://example.org/help handled",  # a _blank link: the system's browser
            "https://login.example.com/auth?state=2 deferred",
            "https://login.example.com/auth?state=2 handled new-window",
            "about:blank deferred",
            "about:blank handled new-window",
            "http://nib.localhost./index.html handled",
            "http://%6Eib.localhost/ handled",
            "https://nib.localhost/index.html handled",
            "http://nib-ipc.localhost./plugin%3Aapp%7Cversion handled",
            'tel:1" --evil-option handled',
        ])


if __name__ == "__main__":
    wine.main()
