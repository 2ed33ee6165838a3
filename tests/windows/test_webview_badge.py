"""The hosted app's unread count on the Windows taskbar, through the stand-in engine: where the
build turns it on, the Badging API's script is added to the documents, the top document's
setAppBadge() puts the count on the window's taskbar button (paced: a count held back arrives by
itself), clearAppBadge() takes it off, and a message from any other document changes nothing.
Without the switch no script is added."""
import unittest

import stand_in_run

BADGE_ON = {"QUILLMERE_TEST_DESKTOP": "badge=1"}


def overlays(played):
    return played.details("overlay")


class BadgeTest(unittest.TestCase):
    def test_counts_reach_the_taskbar_paced_and_only_from_the_hosted_top_document(self):
        played = stand_in_run.run([
            "badge:3", "overlay",
            "badge:150", "overlay",  # sooner than the pacing allows: held back
            "wait:400", "overlay",   # then shown by itself
            "badge-clear", "overlay",
            "wait:300", "badge-from-frame:7", "overlay",
            "badge:0", "overlay",
        ], env=BADGE_ON)
        self.assertEqual(played.status, 0, played.stderr)
        self.assertEqual(played.details("badge-script"), ["posting through chrome.webview"])
        self.assertEqual(overlays(played), ["3", "3", "150", "none", "none", "none"])

    def test_off_by_default_no_script_and_nothing_shown(self):
        played = stand_in_run.run(["badge:3", "overlay"])
        self.assertEqual(played.status, 0, played.stderr)
        self.assertEqual(played.details("badge-script"), [])
        self.assertEqual(overlays(played), ["none"])


if __name__ == "__main__":
    unittest.main()
