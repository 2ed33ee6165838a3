"""quillmere.exe under Wine with the recording stand-in engine: the whole start-up (environment,
controller, settings, filters, page scripts, start page served, redirect after the first page),
the command channel from a local and a remote origin, new-window requests, and the close."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import stand_in_run
import wine

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import x11  # noqa: E402

IDENTIFIER = "com.quillmere.app"
START_ADDRESS = "http://nib.localhost/index.html"
HOSTED_APP_URL = "http://127.0.0.1:47631"
BROWSER_ARGUMENTS = ("--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection "
                     "--autoplay-policy=no-user-gesture-required")
HTTPS_CLASS_COMMAND = r"HKLM\Software\Classes\https\shell\open\command"
MAILTO_CLASS_COMMAND = r"HKLM\Software\Classes\mailto\shell\open\command"


def windows_path(path):
    """Wine maps the Linux root to drive Z:."""
    return "Z:" + path.replace("/", "\\")


class WebviewTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        wine.require_display()
        cls.folder = tempfile.mkdtemp(prefix="qm-webview-")
        exe = os.path.join(cls.folder, "quillmere.exe")
        shutil.copyfile(os.environ["QM_WINDOWS_EXE"], exe)
        shutil.copyfile(os.environ["QM_STAND_IN_LOADER"],
                        os.path.join(cls.folder, "WebView2Loader.dll"))
        recorder = os.path.join(cls.folder, "record_url.exe")
        shutil.copyfile(os.environ["QM_RECORD_URL"], recorder)
        cls.record_path = os.path.join(cls.folder, "engine-record.txt")
        cls.urls_path = os.path.join(cls.folder, "urls.txt")
        # The system's default https handler records the addresses it is given.
        for command in (HTTPS_CLASS_COMMAND, MAILTO_CLASS_COMMAND):
            wine.run("reg", ["add", command, "/ve", "/d",
                             '"%s" "%%1"' % windows_path(recorder), "/f"])
        data_folder = os.path.join(wine.local_app_data(), IDENTIFIER)
        shutil.rmtree(data_folder, ignore_errors=True)

        program = wine.Program(exe, {"QM_STAND_IN_RECORD": windows_path(cls.record_path),
                                     "QM_URL_RECORD": windows_path(cls.urls_path),
                                     "QM_STAND_IN_CLOSE_AFTER_MS": "4000"})
        try:
            cls.window = cls.look_at_window(program)
            cls.status = program.wait(90)
            cls.stderr = program.stderr()
        finally:
            program.stop()
        cls.data_folder = data_folder
        with open(cls.record_path, encoding="utf-8") as f:
            cls.events = [line.rstrip("\n").split("\t", 1) for line in f]

    @classmethod
    def look_at_window(cls, program):
        """Title, size, icon and colour of the program's window while the engine keeps it."""
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and program.process.poll() is None:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^quillmere$"],
                                   capture_output=True, text=True).stdout.split()
            if found:
                window = int(found[0])
                time.sleep(0.5)  # let it paint
                shot = os.path.join(wine.artifacts_dir(), "windows-main-window.png")
                x11.screenshot(shot)
                x, y, width, height = x11.geometry(window)
                return {"title": x11.title(window), "size": (width, height),
                        "icons": x11.icon_sizes(window),
                        "colour": x11.pixel(shot, x + width // 2, y + height // 2)}
            time.sleep(0.1)
        return None

    @classmethod
    def tearDownClass(cls):
        for command in (HTTPS_CLASS_COMMAND, MAILTO_CLASS_COMMAND):
            wine.run("reg", ["delete", command, "/f"])
        shutil.rmtree(cls.folder, ignore_errors=True)

    def details(self, what):
        return [detail for name, detail in self.events if name == what]

    def index(self, what):
        return [name for name, _ in self.events].index(what)

    def test_ends_with_status_zero_when_the_window_closes(self):
        self.assertEqual(self.status, 0, self.stderr)
        self.assertEqual(self.stderr, "")
        self.assertIn("controller-closed", [name for name, _ in self.events])

    def test_the_main_window(self):
        self.assertIsNotNone(self.window, "no window titled quillmere appeared")
        self.assertEqual(self.window["title"], "quillmere")
        # Without a window manager the frame is Wine's own; the client area is 1200 x 800.
        width, height = self.window["size"]
        self.assertGreaterEqual((width, height), (1200, 800))
        self.assertLessEqual(width - 1200, 40)
        # Painted in the start page's light colour (the stand-in engine draws nothing).
        self.assertEqual(self.window["colour"], "#f6f6f6")
        self.assertTrue(self.window["icons"], "the window has no icon")

    def test_environment(self):
        self.assertEqual(self.details("environment-browser-folder"), ["(none)"])
        self.assertEqual(self.details("environment-browser-arguments"), [BROWSER_ARGUMENTS])
        [folder] = self.details("environment-user-data-folder")
        self.assertTrue(folder.endswith("\\AppData\\Local\\" + IDENTIFIER), folder)
        self.assertTrue(os.path.isdir(self.data_folder))
        [language] = self.details("environment-language")
        self.assertRegex(language, r"^[a-z]{2,3}(-[A-Za-z0-9]+)*$")

    def test_settings_and_controller(self):
        settings = self.details("setting")
        for expected in ("put_AreDevToolsEnabled=0", "put_IsStatusBarEnabled=0",
                         "put_IsScriptEnabled=1", "put_IsSwipeNavigationEnabled=0",
                         "put_IsZoomControlEnabled=0"):
            self.assertIn(expected, settings)
        self.assertEqual(self.details("visible"), ["1"])
        # The start page's light colour, so no white flash shows before it paints.
        self.assertEqual(self.details("background"), ["f6f6f6ff"])
        [client] = self.details("create-controller")
        self.assertEqual(client, "client=1200x800")
        self.assertIn("0,0,1200,800", self.details("bounds"))

    def test_filters_scripts_and_start_page(self):
        # Any address naming the hosts, from documents and workers alike.
        self.assertEqual(self.details("filter"), ["*nib.localhost* context=0 kinds=0xffffffff",
                                                  "*nib-ipc.localhost* context=0 kinds=0xffffffff"])
        scripts = self.details("add-script")
        self.assertEqual(len(scripts), 3, scripts)
        self.assertIn("leftAlone", scripts[0])  # the backend's report of keys the page left alone
        self.assertIn("command channel", scripts[1])  # the channel first, then the link script
        self.assertIn("link click", scripts[2])
        # The start page; "about:blank" is the close at the end, which asks the page first.
        self.assertEqual(self.details("navigate"), [START_ADDRESS, "about:blank"])
        # Scripts are in place before the start page loads.
        self.assertLess(max(i for i, (n, _) in enumerate(self.events) if n == "add-script"),
                        self.index("navigate"))
        [served] = self.details("served")
        head, _, body = served.replace("\\r", "").partition("\\n\\n")
        lines = head.split("\\n")
        self.assertEqual(lines[0], "200 OK")
        headers = dict(line.split(": ", 1) for line in lines[1:])
        self.assertEqual(headers["content-type"], "text/html")
        self.assertEqual(headers["Access-Control-Allow-Origin"], "http://nib.localhost")
        self.assertTrue(body.lower().startswith("<!doctype html>"), body[:40])

    def test_redirect_runs_once_after_the_start_page_completed(self):
        self.assertEqual(self.details("execute-script"),
                         ["window.location.replace('%s')" % HOSTED_APP_URL])
        self.assertLess(self.index("served"), self.index("navigation-completed"))
        self.assertLess(self.index("navigation-completed"), self.index("execute-script"))

    def test_channel_answers_local_pages_and_refuses_remote_ones(self):
        [local] = self.details("call-local")
        self.assertTrue(local.startswith("200 OK"), local)
        self.assertTrue(local.endswith('"0.1.0"'), local)
        self.assertIn("Access-Control-Allow-Origin: http://nib.localhost", local)
        [remote] = self.details("call-remote")
        self.assertTrue(remote.startswith("400 Bad Request"), remote)
        self.assertTrue(remote.endswith("\\n\\nCommand plugin:app|version not allowed by ACL"),
                        remote)
        [navigation] = self.details("call-navigation")
        self.assertTrue(navigation.startswith("400"), navigation)

    def test_window_queries_answer_from_the_system(self):
        def answer(query):
            [reply] = self.details("window-" + query)
            self.assertTrue(reply.startswith("200 OK"), reply)
            return reply.rsplit("\\n\\n", 1)[1]
        self.assertEqual(answer("title"), '"quillmere"')
        self.assertEqual(answer("inner_size"), '{"height":800,"width":1200}')
        self.assertEqual(answer("scale_factor"), "1.0")
        self.assertEqual(answer("theme"), '"light"')
        self.assertEqual(answer("is_decorated"), "true")
        self.assertEqual(answer("is_resizable"), "true")

    def test_an_ended_page_process_reloads_then_shows_the_error_page(self):
        names = [name for name, _ in self.events]
        first = names.index("process-failed")
        self.assertEqual(names[first:first + 6], ["process-failed", "reload", "process-failed",
                                                  "reload", "process-failed",
                                                  "navigate-to-string"])
        [page] = self.details("navigate-to-string")
        self.assertTrue(page.lower().startswith("<!doctype html>"), page[:60])

    def test_new_windows_go_to_the_system_or_nowhere(self):
        # Without a click nothing opens; a mail address goes to the system; a script address
        # nowhere. None opens a window of the engine's own (test_webview_popups.py: app windows).
        self.assertEqual(self.details("new-window"), [
            "https://example.com/path?from=window.open handled",
            "mailto:someone@example.com handled",
            "javascript:alert(document.cookie) handled"])
        with open(self.urls_path, encoding="utf-8") as f:
            self.assertEqual(f.read().splitlines(), ["mailto:someone@example.com"])

    def test_the_program_called_only_what_the_stand_in_plays(self):
        stand_in_run.check_implemented(self.events)


if __name__ == "__main__":
    wine.main()
