"""App windows of quillmere.exe under Wine, with the stand-in engine playing a page that asks
for a sign-in pop-up of another site after a click: the program takes a deferral, makes a
controller in the main window's environment, hands its web view to the engine before the request
completes, and closes the window when its page closes itself; a request for the private origin
opens nothing. The program still ends with 0 when the main window closes."""
import unittest

import stand_in_run
import wine

POP_UP = "https://login.example.com/auth?state=1"


class PopupsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.play = stand_in_run.run(env={"QM_STAND_IN_PLAY": "popups"})

    def names(self):
        return self.play.names()

    def test_the_pop_up_is_an_app_window_in_the_same_environment(self):
        run = self.play
        self.assertEqual(run.status, 0, run.stderr)
        self.assertEqual(run.details("new-window"), [
            POP_UP + " deferred",
            POP_UP + " handled new-window",
            "http://nib.localhost/index.html handled"])
        # A second controller, made in the one environment, handed over before completing.
        self.assertEqual(run.details("controller-environment"), ["1", "1"])
        self.assertEqual(run.details("put_NewWindow"), ["same-environment=1"])
        names = self.names()
        self.assertLess(names.index("put_NewWindow"),
                        names.index("new-window", names.index("new-window") + 1))
        # Its web view answers the host's addresses itself (calls refused: no channel) and
        # listens for its page closing the window.
        self.assertEqual(run.details("filter")[2:],
                         ["*nib.localhost* context=0 kinds=0xffffffff",
                          "*nib-ipc.localhost* context=0 kinds=0xffffffff"])
        # Of the scripts only the one that hands back the keys the page left alone (the same key
        # decisions as the main window's): none of the program's page scripts, no channel.
        scripts = run.details("add-script")
        self.assertEqual(len(scripts), 4)
        self.assertTrue(scripts[3].startswith("// The keys the page left alone"), scripts[3])

    def test_the_page_closing_itself_closes_the_window_and_not_the_program(self):
        names = self.names()
        closing = names.index("window-close-requested")
        self.assertIn("add_WindowCloseRequested", names[:closing])
        # The app window's controller closes at once; the main one only after the close sent.
        self.assertIn("controller-closed", names[closing:names.index("close-sent")])
        self.assertEqual(self.play.status, 0)


if __name__ == "__main__":
    wine.main()
