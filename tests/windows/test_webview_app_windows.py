"""An app window under Wine gets the main window's protections, through the stand-in engine
playing a sign-in pop-up asked for with window features: it opens where and as large as the page
asked, shows and takes the keyboard, its title follows its page's, a refused certificate gets
the program's answer, its permission request goes through the program's prompt and file, and its
renderer's end is recovered; then it closes itself and the program still ends with 0."""
import os
import unittest

import stand_in_run
import wine

ALLOW_BUTTON = "100"
DIALOG_TITLE = "Permission request"


class AppWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dialog = []

        def answer_the_prompt():
            status, out, _ = wine.run(os.environ["QM_WINDOW_TEXTS"],
                                      [DIALOG_TITLE, "--press", ALLOW_BUTTON])
            if status == 0:
                cls.dialog.extend(line.split("\t", 1)[-1] for line in out.splitlines())

        cls.play = stand_in_run.run(env={"QM_STAND_IN_PLAY": "app-window"},
                                    during=answer_the_prompt)

    def test_it_opens_as_the_page_asked_and_takes_the_keyboard(self):
        run = self.play
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("put_NewWindow"), ["same-environment=1"])
        # 480 by 360 at (30, 40): the page's features, at the test display's 96 DPI.
        self.assertEqual(run.details("app-window-shown"), ["visible client=480x360 at=30,40"])
        names = run.names()
        handed = names.index("put_NewWindow")
        self.assertIn("move-focus", names[handed:names.index("app-window-shown")])
        self.assertEqual(run.details("window-title"), ["Sign in to Example"])

    def test_certificate_errors_permissions_and_crashes_are_the_programs(self):
        run = self.play
        self.assertEqual(run.details("certificate-error"), ["status=2 action=cancel"])
        self.assertIn("wants to show notifications.", "\n".join(self.dialog))
        self.assertEqual(run.details("permission-answer"),
                         ["kind=4 state=allow saves-in-profile=0"])
        names = run.names()
        self.assertIn("reload", names[names.index("process-failed"):])

    def test_it_closes_itself_and_the_program_ends_with_0(self):
        names = self.play.names()
        closing = names.index("window-close-requested")
        self.assertIn("controller-closed", names[closing:names.index("close-sent")])
        self.assertEqual(self.play.status, 0)


if __name__ == "__main__":
    wine.main()
