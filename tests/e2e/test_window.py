"""The main window as the X display shows it, its data folder, and a normal end."""
import os
import subprocess
import unittest

import harness
import x11


class MainWindow(harness.E2ETestCase):
    scenario = "plain"

    def test_one_titled_window_of_1200_by_800_with_icon_then_close_ends_with_0(self):
        # A data folder whose parents do not exist yet: they are created too.
        data_home = os.path.join(self.sandbox.root, "not", "yet", "there")
        program = self.launch_loaded(XDG_DATA_HOME=data_home)
        window = program.window()

        self.assertEqual(x11.visible_top_level_windows(program.pid), [window])
        self.assertEqual(x11.title(window), "quillmere")
        self.assertEqual(x11.geometry(window)[2:], (1200, 800))
        self.assertIn((128, 128), x11.icon_sizes(window))
        # Both parts of the window class are the identifier, which names the desktop entry.
        wm_class = subprocess.run(["xprop", "-id", str(window), "WM_CLASS"], check=True,
                                  capture_output=True, text=True).stdout
        self.assertEqual(wm_class.split("=", 1)[1].strip(),
                         '"%s", "%s"' % (harness.IDENTIFIER, harness.IDENTIFIER))
        self.assertTrue(os.path.isdir(os.path.join(data_home, harness.IDENTIFIER)))

        self.assertEqual(program.close_window(), 0)


if __name__ == "__main__":
    unittest.main()
