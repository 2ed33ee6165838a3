"""Browser keys in the Windows web view, through the stand-in engine: the engine's own
accelerator keys are switched off, and each key the page's focus sends is decided as on Linux
(nib/browsing/view_keys.h): reload and print reach the page first and act only when the page
leaves them alone (a terminal-like page keeps them), the other browser keys stay off for the
engine (the page still gets them), and the page's own keys pass."""
import unittest

import stand_in_run
import wine

F3, F5, F12, LEFT, RIGHT, PLUS, BROWSER_BACK = 114, 116, 123, 37, 39, 187, 166
KEYS = {"A": 65, "F": 70, "P": 80, "R": 82}


class KeysTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.played = stand_in_run.run([
            "key:%d" % F5,
            "key:shift+%d" % F5,
            "key:ctrl+%d" % KEYS["R"],
            "key:ctrl+shift+%d" % KEYS["R"],
            "key:ctrl+%d" % KEYS["P"],
            "kept-key:%d" % F5,
            "kept-key:ctrl+%d" % KEYS["R"],
            "kept-key:ctrl+%d" % KEYS["P"],
            "key:ctrl+%d" % KEYS["F"],
            "key:%d" % F3,
            "key:%d" % F12,
            "key:alt+%d" % LEFT,
            "key:ctrl+%d" % PLUS,  # zoom keys are off in this window's definition
            "key:ctrl+%d" % KEYS["A"],
        ])

    def test_the_engines_own_browser_keys_are_off(self):
        self.assertEqual(self.played.status, 0, self.played.stderr)
        settings = self.played.details("setting")
        self.assertIn("put_AreBrowserAcceleratorKeysEnabled=0", settings)
        self.assertIn("put_IsZoomControlEnabled=0", settings)

    def test_each_key_as_on_linux(self):
        def what_happened(events):
            done = [detail.split(" ", 1)[1] for name, detail in events if name == "key"]
            for name, detail in events:
                if name in ("reload", "protocol-method", "execute-script", "zoom"):
                    done.append((name + " " + detail).strip())
            return done
        self.assertEqual([what_happened(events) for _, events in self.played.after_steps()], [
            # The page had them first and left them alone.
            ["browser-key-off", "reload"],
            ["browser-key-off", 'protocol-method Page.reload {"ignoreCache":true}'],
            ["browser-key-off", "reload"],
            ["browser-key-off", 'protocol-method Page.reload {"ignoreCache":true}'],
            ["browser-key-off", "execute-script window.print()"],
            # A terminal keeps them.
            ["browser-key-off"],
            ["browser-key-off"],
            ["browser-key-off"],
            ["browser-key-on"],  # the engine's find bar, unless the page takes Ctrl+F
            ["browser-key-off"],
            ["browser-key-off"],
            ["browser-key-off"],
            ["browser-key-off"],
            ["passed"],
        ])

    def test_without_per_key_control_the_setting_alone_keeps_the_keys_off(self):
        run = stand_in_run.run(["key:ctrl+%d" % KEYS["F"], "key:%d" % F5,
                                "key:alt+%d" % LEFT, "key:alt+%d" % RIGHT,
                                "key:%d" % BROWSER_BACK],
                               env={"QM_STAND_IN_WITHOUT":
                                    "ICoreWebView2AcceleratorKeyPressedEventArgs2"})
        self.assertEqual(run.status, 0, run.stderr)
        # History keys are kept from the engine whole: no way back to the start page. F5 still
        # reaches the page first, and reloads it.
        self.assertEqual([d.split(" ", 1)[1] for d in run.details("key")],
                         ["passed", "passed", "handled", "handled", "handled"])
        self.assertEqual(run.details("page-key"), ["70 left alone", "116 left alone"])
        self.assertEqual(run.names().count("reload"), 1)


if __name__ == "__main__":
    wine.main()
