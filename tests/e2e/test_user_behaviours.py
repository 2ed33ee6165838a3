"""What the web view does for its user: downloads, fullscreen, print, dialogs, spelling,
HTTP log-in."""
import base64
import os
import re
import socket
import subprocess
import time
import unittest

import harness
import x11

REPORT = b"quarterly figures\n" * 1000


def cut_short(handler):
    """Promises a megabyte, sends a kilobyte and drops the connection."""
    handler.send_response(200)
    handler.send_header("Content-Type", "application/octet-stream")
    handler.send_header("Content-Length", str(1 << 20))
    handler.end_headers()
    handler.wfile.write(b"x" * 1024)
    handler.wfile.flush()
    handler.close_connection = True
    handler.connection.shutdown(socket.SHUT_RDWR)


def slowly(handler):
    """Sends 10 MB at 64 KB a quarter second, until the client goes away (or 60 s pass)."""
    handler.send_response(200)
    handler.send_header("Content-Type", "application/octet-stream")
    handler.send_header("Content-Length", str(10 << 20))
    handler.end_headers()
    handler.close_connection = True
    try:
        for _ in range(240):
            handler.wfile.write(b"s" * (64 << 10))
            handler.wfile.flush()
            time.sleep(0.25)
    except OSError:
        pass


class Downloads(harness.E2ETestCase):
    """Downloads of every kind, one cut short and one cancelled."""
    scenario = "downloads"

    def serve_downloads(self):
        self.stand_in.handlers["/broken.bin"] = cut_short
        self.stand_in.handlers["/slow.bin"] = slowly
        self.stand_in.extra_files["/files/report.txt"] = ("text/plain", REPORT)
        self.stand_in.extra_files["/attachment"] = (
            "application/octet-stream", REPORT,
            (("Content-Disposition", 'attachment; filename="report.txt"'),))

    def test_saved_to_downloads_without_overwriting_or_partial_files(self):
        self.serve_downloads()
        self.sandbox.start_file_manager()
        program = self.launch()
        window = program.window()
        self.stand_in.wait_for_report("downloads-started")
        folder = os.path.join(self.sandbox.home, "Downloads")
        expected = ["notes.txt", "report (1).txt", "report (2).txt", "report.txt"]
        # The slow download runs under its partial name (the engine adds a temporary file of its
        # own beside it), shown with its progress; its Cancel (at the bottom row's right end)
        # stops it and leaves no file.
        harness.wait_until(
            lambda: [n for n in sorted(os.listdir(folder)) if not n.startswith("slow.bin.part")]
            == expected and "slow.bin.part" in os.listdir(folder), 20.0,
            lambda: "downloads %s and slow.bin.part; the folder has %s" % (
                expected, sorted(os.listdir(folder))))
        time.sleep(0.5)
        x11.screenshot(os.path.join(harness.artifacts_dir(), "downloads-running.png"))
        x11.click(window, 1160, 776)
        harness.wait_until(lambda: sorted(os.listdir(folder)) == expected, 20.0,
                           lambda: "downloads %s; the folder has %s" % (
                               expected, sorted(os.listdir(folder))))
        time.sleep(0.5)
        self.assertEqual(sorted(os.listdir(folder)), expected, "a partial file was left")
        for name in expected:
            with open(os.path.join(folder, name), "rb") as f:
                self.assertEqual(f.read(), b"notes from a blob\n" if name == "notes.txt"
                                 else REPORT, name)
        # The attachment was no page: the app stayed, without an error page.
        self.assertEqual(self.stand_in.reports("downloads-started")[0]["href"],
                         self.stand_in.origin + "/")
        time.sleep(0.5)
        x11.screenshot(os.path.join(harness.artifacts_dir(), "downloads-bar.png"))
        # The bottom row's "Show in folder" shows its file in the file manager.
        x11.click(window, 1085, 776)
        calls = harness.wait_until(self.sandbox.file_manager_calls, 10.0, "a file manager call")
        self.assertEqual(calls[0]["method"], "ShowItems")
        self.assertIn(calls[0]["uris"][0], ["file://%s/%s" % (folder, name.replace(" ", "%20"))
                                            for name in expected])
        self.assertTrue(program.running())

    def test_show_in_folder_without_a_file_manager_opens_the_folder(self):
        self.serve_downloads()  # the session bus has no file manager service
        program = self.launch()
        window = program.window()
        folder = os.path.join(self.sandbox.home, "Downloads")
        harness.wait_until(lambda: os.path.isdir(folder) and "slow.bin.part" in os.listdir(folder),
                           30.0, "the slow download under way")
        x11.click(window, 1160, 776)  # Cancel of the slow download, the bottom row
        harness.wait_until(lambda: not [n for n in os.listdir(folder) if "slow" in n], 20.0,
                           "the slow download cancelled")
        time.sleep(0.5)
        x11.click(window, 1085, 776)  # "Show in folder" of the bottom row now
        # The default handler of folders got the Downloads folder (as a path: it takes one).
        self.assertIn(self.sandbox.wait_for_handled_urls(1), [[folder], ["file://" + folder]])
        self.assertTrue(program.running())

    def test_the_bar_speaks_the_sessions_language(self):
        self.serve_downloads()
        self.sandbox.start_accessibility_bus()
        program = self.launch(LANGUAGE="de", LANG="de_DE.UTF-8")
        program.window()
        self.stand_in.wait_for_report("downloads-started")

        def bar():
            return [(n["role"], n["name"]) for n in self.sandbox.accessibility_tree(program.pid)
                    if n["role"] in ("label", "push button") and "\u2014" in n["name"]
                    or n["name"] in ("Abbrechen", "Im Ordner anzeigen")]

        def german(rows):
            labels = [name for role, name in rows if role == "label"]
            saved = [name for name in labels
                     if name.endswith(" \u2014 in \u201eDownloads\u201c gespeichert")]
            running = [name for name in labels if re.fullmatch("slow.bin \u2014 [0-9]+ %", name)]
            return saved and running and {("push button", "Abbrechen"),
                                          ("push button", "Im Ordner anzeigen")} <= set(rows)

        # Finished rows say where their file went, the slow one its progress with Cancel.
        harness.wait_until(lambda: german(bar()), 20.0,
                           lambda: "the German download bar; it shows %s" % bar())

    def test_a_day_of_downloads_leaves_the_page_its_room(self):
        # Ten finished downloads: the bar keeps the last three, so it stays a few rows tall
        # instead of taking the page's place row by row.
        self.stand_in.scenario = "many-downloads"
        program = self.launch()
        program.window()
        folder = os.path.join(self.sandbox.home, "Downloads")
        names = sorted("file-%d.txt" % n for n in range(1, 11))
        harness.wait_until(lambda: os.path.isdir(folder) and sorted(os.listdir(folder)) == names,
                           30.0, lambda: "ten files saved; the folder has %s" % (
                               sorted(os.listdir(folder)) if os.path.isdir(folder) else None))
        time.sleep(1.0)
        heights = [r["height"] for r in self.stand_in.reports("height")]
        # Three rows take well under 200 pixels; ten took over 400.
        self.assertGreater(heights[-1], heights[0] - 200, heights)
        self.assertTrue(program.running())


class PageFeatures(harness.E2ETestCase):
    scenario = "features"

    def other_windows(self, program, window):
        return [w for w in x11.visible_top_level_windows(program.pid) if w != window]

    def test_fullscreen_dialogs_print_and_spelling(self):
        program = self.launch()
        window = program.window()
        self.stand_in.wait_for_report("load")
        artifacts = harness.artifacts_dir()
        # Dictionaries load when the user first types, not at start-up.
        self.assertFalse(spell_checker_loaded(program.pid), "a spell checker loaded at start")

        # An element's fullscreen request makes the window fullscreen; Escape returns. (No
        # window manager carries the request out on the test display; the request is seen.)
        wm_state = x11.WmStateRequests()
        self.addCleanup(wm_state.close)
        fullscreen = (window, "add", "_NET_WM_STATE_FULLSCREEN")
        x11.click(window, 300, 600)
        self.assertTrue(self.stand_in.wait_for_report("fullscreen")["on"])
        harness.wait_until(lambda: fullscreen in wm_state.poll(), 10.0,
                           lambda: "a fullscreen request; seen %s" % wm_state.requests)
        x11.key(window, "Escape")
        self.assertFalse(self.stand_in.wait_for_report("fullscreen", count=2)["on"])
        harness.wait_until(lambda: (window, "remove", "_NET_WM_STATE_FULLSCREEN")
                           in wm_state.poll(), 10.0,
                           lambda: "leaving fullscreen; seen %s" % wm_state.requests)

        # alert() shows a dialog and waits for it.
        x11.click(window, 900, 200)
        self.stand_in.wait_for_report("alert-open")
        time.sleep(1.0)
        x11.screenshot(os.path.join(artifacts, "alert.png"))
        self.assertEqual(self.stand_in.reports("alert-returned"), [])
        x11.key(window, "Return")
        self.stand_in.wait_for_report("alert-returned")

        # window.print() and Ctrl+P open the system print dialog.
        x11.click(window, 900, 600)
        self.stand_in.wait_for_report("print-open")
        dialog = harness.wait_until(lambda: self.other_windows(program, window), 20.0,
                                    "the print dialog")[0]
        x11.key(dialog, "Escape")
        self.stand_in.wait_for_report("print-returned")
        harness.wait_until(lambda: not self.other_windows(program, window), 10.0,
                           "the print dialog to close")
        x11.key(window, "ctrl+p")
        dialog = harness.wait_until(lambda: self.other_windows(program, window), 20.0,
                                    "the print dialog of Ctrl+P")[0]
        x11.key(dialog, "Escape")
        harness.wait_until(lambda: not self.other_windows(program, window), 10.0,
                           "the print dialog to close")

        # A misspelt word is underlined in red.
        x11.click(window, 300, 200)
        subprocess.run(["xdotool", "type", "--delay", "20", "Thiss sentense is wrongg "],
                       check=True)
        time.sleep(1.0)
        shot = os.path.join(artifacts, "spelling.png")
        x11.screenshot(shot)
        x, y, _, _ = x11.geometry(window)
        self.assertGreater(red_pixels(shot, x, y, 600, 400), 20, "no misspelling marked")
        self.assertTrue(spell_checker_loaded(program.pid))

        # HTTP authentication: F5 reloads the app, which now asks to log in; the engine's
        # log-in dialog sends what the user types.
        self.stand_in.handlers["/"] = basic_authentication
        x11.key(window, "F5")
        self.stand_in.wait_for_request("/", count=2)
        time.sleep(1.0)
        x11.screenshot(os.path.join(artifacts, "http-authentication.png"))
        subprocess.run(["xdotool", "type", "--delay", "20", "someone"], check=True)
        x11.key(window, "Tab")
        subprocess.run(["xdotool", "type", "--delay", "20", "secret"], check=True)
        x11.key(window, "Return")
        logged_in = harness.wait_until(
            lambda: [r for r in self.stand_in.records("/") if "authorization" in r.headers],
            10.0, "a request with credentials")[0]
        self.assertEqual(logged_in.headers["authorization"],
                         "Basic " + base64.b64encode(b"someone:secret").decode())
        self.assertTrue(program.running())


def basic_authentication(handler):
    """Asks for a log-in until the request brings credentials."""
    if handler.headers.get("Authorization"):
        handler._send(200, "text/html; charset=utf-8", b"<h1>Logged in</h1>")
    else:
        handler._send(401, "text/plain", b"log in first\n",
                      extra=(("WWW-Authenticate", 'Basic realm="Stand-in"'),))


def spell_checker_loaded(pid):
    """Whether the process has loaded a spell-checking provider (Enchant's plug-in modules)."""
    with open("/proc/%d/maps" % pid) as maps:
        return "/enchant-2/" in maps.read()


def red_pixels(png, x, y, width, height):
    """How many clearly red pixels the area holds."""
    out = subprocess.run(
        ["convert", png, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
         "-fx", "(r > 0.6 && g < 0.35 && b < 0.35) ? 1 : 0", "-format", "%[fx:mean*w*h]",
         "info:"], check=True, capture_output=True, text=True).stdout
    return float(out)


if __name__ == "__main__":
    unittest.main()
