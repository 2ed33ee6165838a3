"""Running in the background on Windows, through the stand-in engine: the program's
notification-area icon is added, and added again when the taskbar restarts (TaskbarCreated);
closing the window hides it and a click on the icon shows it; the icon's menu holds "Show",
"Start at login" and "Quit", its "Start at login" writes and removes the user's Run value, and
"Quit" ends the program with 0. Without the feature there is no icon and closing ends it."""
import unittest

import stand_in_run
import wine

BACKGROUND = {"QUILLMERE_TEST_DESKTOP": "run-in-background=1",
              # The stand-in's own close at the end only hides the window: "Quit" has to end it.
              "QM_STAND_IN_CLOSE_AFTER_MS": "20000"}


class TrayIconTest(unittest.TestCase):
    def test_the_icon_its_menu_start_at_login_and_quit(self):
        run = stand_in_run.run(
            ["tray-probe", "tray-drop", "tray-probe", "taskbar-created", "wait:300",
             "tray-probe", "close", "wait:300", "window-shown", "tray-click", "wait:300",
             "window-shown", "tray-menu:2", "wait:600", "run-values", "tray-menu:2", "wait:600",
             "run-values", "close", "wait:300", "tray-menu:3", "wait:5000"],
            env=BACKGROUND, timeout=60)
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("tray-icon"), ["present", "absent", "present"])
        self.assertEqual(run.details("window-shown"), ["no", "yes"])
        product = "quillmere"  # the product name of the unbranded build
        items = run.details("tray-item")
        self.assertEqual(items[:3], ["Show " + product, "Start at login", "Quit " + product])
        self.assertEqual(items[3:6], ["Show " + product, "Start at login,checked",
                                      "Quit " + product])
        values = run.details("run-value")
        identifier = stand_in_run.IDENTIFIER
        written = [v for v in values if v.startswith(identifier + "=")]
        self.assertEqual(len(written), 1, values)
        command = written[0][len(identifier) + 1:]
        self.assertRegex(command, r'^"[A-Z]:\\.*\\quillmere\.exe" --hidden$')
        self.assertNotIn(written[0], values[values.index(written[0]) + 1:])
        # Quit ended the program through the page's leave-page prompt, before the stand-in's
        # own close at the end of the steps (only the scenario's two closes were sent).
        self.assertIn("leave-page", run.names())
        self.assertEqual(run.names().count("close-sent"), 2)

    def test_without_the_feature_there_is_no_icon_and_closing_ends_the_program(self):
        run = stand_in_run.run(["tray-probe"])
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("tray-icon"), ["absent"])


if __name__ == "__main__":
    wine.main()
