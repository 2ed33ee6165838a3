"""Files dragged from a file manager onto a hosted page that takes drops: the page gets its
standard drag-and-drop events with the files (name, type and contents, as a browser gives them),
in the main window and in an app window, and the window stays on the page. The drag source offers
what the file managers offer (an address list alone, the GNOME and the KDE target lists). The
host's own drag events for the same drag are shown by test_command_groups."""
import os
import time
import unittest

import harness
import x11

APP_WINDOW_LINK = (90, 30)  # the page's "_blank" link to itself, top left
# A small binary file: a PNG signature and every byte value.
PICTURE = b"\x89PNG\r\n\x1a\n" + bytes(range(256))


class FileDrops(harness.E2ETestCase):
    scenario = "drops"

    def dropped_file(self, name, contents):
        path = os.path.join(self.sandbox.root, name)
        with open(path, "wb") as f:
            f.write(contents)
        return path

    def assert_drop_arrives(self, window, offer, count, where="main", picture=False):
        name = "notes for upload (%s).txt" % offer
        contents = "dropped from %s\nsecond line, ümlaut\n" % offer
        more = [self.dropped_file("picture.png", PICTURE)] if picture else []
        self.drag_file_onto(window, self.dropped_file(name, contents.encode()), offer, more)
        enter = self.stand_in.wait_for_report("dragenter", count=count)
        drop = self.stand_in.wait_for_report("drop", count=count)
        self.assertIn("Files", enter["types"])
        expected = [(name, "text/plain", "file", list(contents.encode()))]
        if picture:
            expected.append(("picture.png", "image/png", "file", list(PICTURE)))
        self.assertEqual(drop["where"], where)
        self.assertEqual(list(zip(drop["names"], drop["fileTypes"], drop["kinds"], drop["bytes"])),
                         expected)
        self.assertEqual(drop["texts"][0], contents)
        self.assertIn("Files", drop["types"])
        # The page gets the files, not where they lie.
        self.assertNotIn(self.sandbox.root, drop["uris"])

    def test_files_from_each_file_manager_reach_the_page_and_the_page_stays(self):
        program = self.launch_loaded()
        window = program.window()
        for count, offer in enumerate(["uri-list", "gnome", "kde"], start=1):
            with self.subTest(offer=offer):
                self.assert_drop_arrives(window, offer, count, picture=offer == "kde")
        time.sleep(0.5)
        self.assertEqual(len(self.stand_in.reports("load")), 1, "the page was replaced")
        self.assertTrue(program.running())

    def test_an_app_window_gets_the_dropped_file(self):
        program = self.launch_loaded()
        main = program.window()
        x11.click(main, *APP_WINDOW_LINK)
        harness.wait_until(lambda: len(x11.visible_top_level_windows(program.pid)) == 2, 10.0,
                           lambda: "the app window did not open")
        app_window = next(w for w in x11.visible_top_level_windows(program.pid) if w != main)
        self.assert_drop_arrives(app_window, "gnome", 1, where="app")


if __name__ == "__main__":
    unittest.main()
