"""Running in the background: with a tray on the session bus, closing the main window hides it
and the program's StatusNotifierItem stays registered, its menu's "Show" brings the window back,
"Start at login" writes and removes the autostart entry and "Quit" ends the program through the
page's leave-page prompt; a second start shows the hidden window; without a tray closing ends
the program, as the log says."""
import os
import subprocess
import time
import unittest

import harness
import x11

IN_BACKGROUND = {"QUILLMERE_TEST_DESKTOP": "run-in-background=1"}
PRODUCT = "quillmere"
MENU = ["Show " + PRODUCT, "Start at login", "Quit " + PRODUCT]


class Background(harness.E2ETestCase):
    scenario = "closing"

    def loaded(self, **env):
        program = self.launch(**env)
        self.stand_in.wait_for_report("ready", timeout=30.0)
        return program, program.window()

    def registered_item(self):
        return harness.wait_until(
            lambda: next((r for r in self.sandbox.tray_records() if "registered" in r), None),
            15.0, "the item registered with the tray")

    def call(self, item, path, method, *arguments):
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=" + item["sender"],
                        path, method, *arguments], env=self.sandbox.env(), check=True,
                       capture_output=True, timeout=10)

    def click_menu(self, item, label):
        entry = next(e for e in item["menu"] if e["label"] == label)
        self.call(item, "/MenuBar", "com.canonical.dbusmenu.Event", "int32:%d" % entry["id"],
                  "string:clicked", "variant:int32:0", "uint32:0")

    def wait_visible(self, program, visible):
        harness.wait_until(lambda: bool(x11.visible_top_level_windows(program.pid)) == visible,
                           10.0, "the window %s" % ("shown" if visible else "hidden"))

    def test_closing_hides_show_brings_it_back_and_quit_asks_the_page(self):
        self.sandbox.start_tray_watcher()
        program, window = self.loaded(**IN_BACKGROUND)
        item = self.registered_item()
        self.assertEqual((item["title"], item["icon"]), (PRODUCT, harness.IDENTIFIER))
        self.assertEqual([e["label"] for e in item["menu"]], MENU)
        self.assertEqual(item["menu"][1]["toggle-type"], "checkmark")

        x11.request_close(window)
        self.wait_visible(program, False)
        time.sleep(1.0)
        self.assertTrue(program.running())
        self.assertEqual(self.stand_in.reports("beforeunload"), [])  # nothing asked the page

        self.click_menu(item, MENU[0])
        self.wait_visible(program, True)
        x11.request_close(window)
        self.wait_visible(program, False)
        self.call(item, "/StatusNotifierItem", "org.kde.StatusNotifierItem.Activate",
                  "int32:0", "int32:0")  # a click on the icon
        self.wait_visible(program, True)

        # "Quit" asks the page, whose prompt keeps the program until the user leaves.
        x11.click(window, 600, 600)
        x11.key(window, "a")
        self.stand_in.wait_for_report("armed")
        x11.request_close(window)
        self.wait_visible(program, False)
        self.click_menu(item, MENU[2])
        self.stand_in.wait_for_report("beforeunload")
        self.wait_visible(program, True)
        time.sleep(1.0)
        self.assertTrue(program.running())
        x11.key(window, "Return")  # "Leave"
        self.assertEqual(program.wait(15.0), 0)

    def test_start_at_login_writes_and_removes_the_autostart_entry(self):
        self.sandbox.start_tray_watcher()
        program, _ = self.loaded(**IN_BACKGROUND)
        item = self.registered_item()
        entry = os.path.join(self.sandbox.config_home, "autostart", harness.IDENTIFIER + ".desktop")
        self.assertFalse(os.path.exists(entry))
        self.assertEqual(item["menu"][1]["toggle-state"], 0)

        self.click_menu(item, MENU[1])
        harness.wait_until(lambda: os.path.exists(entry), 10.0, "the autostart entry")
        with open(entry) as f:
            text = f.read()
        self.assertIn("Name=%s\n" % PRODUCT, text)
        self.assertIn("Exec=%s --hidden\n" % os.path.realpath(harness.executable()), text)
        layouts = harness.wait_until(
            lambda: [r["layout"] for r in self.sandbox.tray_records() if "layout" in r], 10.0,
            "the menu's new layout")
        self.assertEqual(layouts[-1][1]["toggle-state"], 1)

        self.click_menu(item, MENU[1])
        harness.wait_until(lambda: not os.path.exists(entry), 10.0, "the entry removed")

    def test_started_hidden_the_window_waits_for_show(self):
        self.sandbox.start_tray_watcher()
        program = self.launch(args=["--hidden"], **IN_BACKGROUND)
        item = self.registered_item()
        self.stand_in.wait_for_report("ready", timeout=30.0)
        self.assertEqual(x11.visible_top_level_windows(program.pid), [])
        self.click_menu(item, MENU[0])
        self.wait_visible(program, True)

    def test_a_second_start_shows_the_hidden_window(self):
        self.sandbox.start_tray_watcher()
        program, window = self.loaded(**IN_BACKGROUND)
        self.registered_item()
        x11.request_close(window)
        self.wait_visible(program, False)
        second = self.launch(**IN_BACKGROUND)
        self.assertEqual(second.wait(15.0), 0)
        self.wait_visible(program, True)
        self.assertTrue(program.running())

    def test_without_a_tray_closing_ends_the_program_and_says_so(self):
        program, _ = self.loaded(**IN_BACKGROUND)
        self.assertEqual(program.close_window(), 0)
        self.assertEqual(program.stderr().count("no StatusNotifierWatcher on the session bus"), 1)


if __name__ == "__main__":
    unittest.main()
