"""A file dragged from another program onto a hosted page that takes drops: the page gets its
standard drag-and-drop events (the host no longer swallows them), and the window stays on the
page. The host's own drag events for the same drag are shown by test_command_groups.

Not shown here: the file's contents in the page. The test helper's synthetic drag offers the
file as a text/uri-list, and this engine hands the page the drop without File objects for it
(dataTransfer.files is empty, the uri-list's file address is withheld), so the test asserts the
events and the file's name only where the engine exposes it."""
import os
import time
import unittest

import harness


class FileDrops(harness.E2ETestCase):
    scenario = "drops"

    def test_the_page_receives_the_drop_and_stays(self):
        program = self.launch_loaded()
        window = program.window()
        dropped = os.path.join(self.sandbox.root, "notes for upload.txt")
        with open(dropped, "w") as f:
            f.write("dropped contents\n")
        self.drag_file_onto(window, dropped)
        self.assertIn("text/uri-list", self.stand_in.wait_for_report("dragenter")["types"])
        drop = self.stand_in.wait_for_report("drop")
        self.assertIn("text/uri-list", drop["types"])
        if drop["names"]:
            self.assertEqual((drop["names"], drop["texts"]),
                             (["notes for upload.txt"], ["dropped contents\n"]))
        self.assertEqual(drop["href"], self.stand_in.origin + "/")
        time.sleep(0.5)
        self.assertEqual(len(self.stand_in.reports("load")), 1, "the page was replaced")
        self.assertTrue(program.running())


if __name__ == "__main__":
    unittest.main()
