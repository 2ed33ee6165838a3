"""An upgrade of the installed program while it runs (what apt does: a new file renamed over the
program's path) brings a bar above the page, "quillmere has been updated" with "Restart now" and
"Later"; "Later" hides it, "Restart now" ends the program and starts the new file, which opens
the page the user was on.

The program runs from a copy in the sandbox, which the test replaces. The bar sits above the
page; the display has no window manager, so the window's area starts at the bar.
"""
import json
import os
import shutil
import time

import harness
import x11

# Where the page goes once the hosted app has loaded: the page the restart must come back to.
DEEPER = "/deeper"
DEEPER_QUERY = "?view=7#top"
DEEPER_PAGE = (b"<!DOCTYPE html><html><head><meta charset='UTF-8'><title>Deeper</title>"
               b"<script src='/common.js'></script></head><body><p>deeper</p><script>"
               b"addEventListener('load', () => qm.report('deeper', {href: location.href}));"
               b"</script></body></html>")
# The bar's buttons in the window (1200 pixels wide): "Later" at the right end, "Restart now"
# left of it, on the bar's line at the top.
LATER = (1160, 22)
RESTART_NOW = (1062, 22)


def exe_of(pid):
    return os.readlink("/proc/%d/exe" % pid)


class ProgramUpdate(harness.E2ETestCase):
    def install_copy(self):
        folder = os.path.join(self.sandbox.root, "bin")
        os.makedirs(folder)
        path = os.path.join(folder, "quillmere")
        shutil.copy2(harness.executable(), path)
        return path

    def upgrade(self, path):
        """Puts a new file at `path` as a package upgrade does: written beside it, renamed over."""
        new = path + ".dpkg-new"
        shutil.copy2(harness.executable(), new)
        os.rename(new, path)

    def test_restart_now_starts_the_new_program_where_the_user_was(self):
        self.stand_in.extra_files[DEEPER] = ("text/html; charset=utf-8", DEEPER_PAGE)
        script = ("if (location.origin === %s && location.pathname === '/') "
                  "location.assign(%s);" % (json.dumps(self.stand_in.origin),
                                             json.dumps(DEEPER + DEEPER_QUERY)))
        path = self.install_copy()
        program = harness.Program(self.sandbox, binary=path,
                                  **{harness.LOCAL_SCRIPT_VARIABLE: script}).start()
        self.addCleanup(self._finish, program)
        first_window = program.window()
        self.assertEqual(self.stand_in.wait_for_report("deeper", timeout=30.0)["href"],
                         self.stand_in.origin + DEEPER + DEEPER_QUERY)
        artifacts = harness.artifacts_dir()

        # "Later" hides the bar; the program runs on, its window the same.
        self.upgrade(path)
        time.sleep(2.5)
        x11.screenshot(os.path.join(artifacts, "update-bar.png"))
        x11.click(first_window, *LATER)
        time.sleep(0.5)
        self.assertTrue(program.running())
        self.assertTrue(exe_of(program.pid).endswith(" (deleted)"), exe_of(program.pid))
        self.assertEqual(x11.visible_top_level_windows(program.pid), [first_window])

        # A second upgrade brings it back; "Restart now" starts the new file in the same process
        # (so the same process id), whose window opens the page the user was on without going
        # through the hosted app's root.
        self.upgrade(path)
        time.sleep(2.5)
        x11.click(first_window, *RESTART_NOW)
        self.assertEqual(self.stand_in.wait_for_report("deeper", timeout=30.0, count=2)["href"],
                         self.stand_in.origin + DEEPER + DEEPER_QUERY)
        self.assertEqual(len(self.stand_in.records("/")), 1)
        self.assertTrue(program.running())
        self.assertEqual(exe_of(program.pid), path)
        # (X may give the new window the id the old one had: the ids are the connection's.)
        program.window()
        self.assertFalse(os.path.exists(os.path.join(self.sandbox.data_folder(),
                                                     "restart-address")))
        self.assertEqual(program.close_window(), 0)
