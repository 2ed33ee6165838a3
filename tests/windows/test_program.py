"""quillmere.exe under Wine: the missing-engine dialog and exit 101, the engine found through a
stand-in loader or the registry, the user data folder, and the start-up failure paths."""
import os
import shutil
import subprocess
import tempfile
import unittest

import wine

IDENTIFIER = "com.quillmere.app"
DIALOG_TITLE = "Error"
DOWNLOAD_PAGE = "https://developer.microsoft.com/en-us/microsoft-edge/webview2/"
DIALOG_LINES = [
    "Could not find the WebView2 Runtime.",
    "",
    "Make sure it is installed or download it from "
    '<A HREF="%s">%s</A>' % (DOWNLOAD_PAGE, DOWNLOAD_PAGE),
    "",
    "You may have it installed on another user account, but it is not available for this one.",
    "",
]
RUNTIME_MISSING = "Failed to setup app: the WebView2 runtime is not available to this user\n"
PERSONALIZE = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"
STABLE_CLIENT_STATE = (r"HKLM\SOFTWARE\Microsoft\EdgeUpdate\ClientState"
                       r"\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}")


class ProgramTest(unittest.TestCase):
    def setUp(self):
        wine.require_display()
        self.folder = tempfile.mkdtemp(prefix="qm-program-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.exe = os.path.join(self.folder, "quillmere.exe")
        shutil.copyfile(os.environ["QM_WINDOWS_EXE"], self.exe)
        self.data_folder = os.path.join(wine.local_app_data(), IDENTIFIER)
        self.remove_data_folder()
        self.addCleanup(self.remove_data_folder)

    def remove_data_folder(self):
        if os.path.isdir(self.data_folder):
            shutil.rmtree(self.data_folder)
        elif os.path.lexists(self.data_folder):
            os.remove(self.data_folder)

    def add_stand_in_loader(self):
        shutil.copyfile(os.environ["QM_STAND_IN_LOADER"],
                        os.path.join(self.folder, "WebView2Loader.dll"))

    def start(self, env=None):
        # The stand-in answers a fatal error's dialog, so the program ends.
        program = wine.Program(self.exe, {"QM_STAND_IN_DIALOG_BUTTON": "OK", **(env or {})})
        self.addCleanup(program.stop)
        return program

    def dialog_texts(self, press, title=DIALOG_TITLE):
        status, out, err = wine.run(os.environ["QM_WINDOW_TEXTS"], [title, "--press", press])
        self.assertEqual(status, 0, err)
        return [line.split("\t", 1) for line in out.splitlines()]

    def assert_missing_runtime_dialog(self, program, press="ok"):
        texts = self.dialog_texts(press)
        self.assertEqual(texts[0], ["#32770", DIALOG_TITLE])
        shown = [text for _, text in texts[1:]]
        self.assertIn("\\n".join(DIALOG_LINES), shown, "the dialog's windows: %r" % texts)
        self.assertIn("OK", shown)
        self.assertEqual(program.wait(), 101)
        self.assertEqual(program.stderr(), RUNTIME_MISSING)
        # No engine data is made; the error is kept in the log of fatal errors.
        self.assertEqual(os.listdir(self.data_folder), ["logs"])
        with open(os.path.join(self.data_folder, "logs", "fatal.log"), encoding="utf-8") as f:
            self.assertTrue(f.read().endswith("Z " + RUNTIME_MISSING))

    def test_without_a_runtime_the_dialog_shows_and_start_up_ends_in_101(self):
        self.assert_missing_runtime_dialog(self.start())

    def test_closing_the_dialog_ends_start_up_the_same_way(self):
        self.assert_missing_runtime_dialog(self.start(), press="close")

    def test_a_loader_that_finds_no_runtime_shows_the_dialog(self):
        self.add_stand_in_loader()
        self.assert_missing_runtime_dialog(self.start({"QM_STAND_IN_RUNTIME_VERSION": "none"}))

    def test_a_runtime_older_than_the_interfaces_counts_as_missing(self):
        self.add_stand_in_loader()
        self.assert_missing_runtime_dialog(
            self.start({"QM_STAND_IN_RUNTIME_VERSION": "86.0.622.38"}))

    def test_a_found_runtime_creates_the_data_folder_and_the_program_runs(self):
        self.add_stand_in_loader()
        # Wine keeps no AppUserModelID (its Get answers E_NOTIMPL) but traces the one set.
        program = self.start({"WINEDEBUG": "-all,fixme+shcore"})
        self.assertEqual(program.wait(), 0, program.stderr())  # the stand-in closes the window
        self.assertTrue(os.path.isdir(self.data_folder))
        self.assertIn('SetCurrentProcessExplicitAppUserModelID L"%s"' % IDENTIFIER,
                      program.stderr())

    def test_dark_apps_get_the_start_pages_dark_colour(self):
        self.add_stand_in_loader()
        wine.run("reg", ["add", PERSONALIZE, "/v", "AppsUseLightTheme", "/t", "REG_DWORD",
                         "/d", "0", "/f"])
        self.addCleanup(wine.run, "reg", ["delete", PERSONALIZE, "/v", "AppsUseLightTheme", "/f"])
        record = os.path.join(self.folder, "record.txt")
        program = self.start({"QM_STAND_IN_RECORD": "Z:" + record.replace("/", "\\")})
        self.assertEqual(program.wait(), 0, program.stderr())
        with open(record, encoding="utf-8") as f:
            self.assertIn("background\t2f2f2fff\n", f.read())

    def test_a_file_in_place_of_the_data_folder_ends_in_101(self):
        self.add_stand_in_loader()
        with open(self.data_folder, "w") as f:
            f.write("not a folder")
        program = self.start()
        self.assertEqual(program.wait(), 101)
        err = program.stderr()
        self.assertTrue(err.startswith("Failed to setup app: could not create the web view "
                                       "data folder "), err)
        self.assertIn(IDENTIFIER, err)
        self.assertTrue(os.path.isfile(self.data_folder))

    def test_runtime_found_through_the_registry_without_a_loader(self):
        runtime = os.path.join(wine.prefix(), "drive_c", "runtime", "120.0.2210.91")
        engine = os.path.join(runtime, "EBWebView", "x64")
        os.makedirs(engine, exist_ok=True)
        with open(os.path.join(engine, "EmbeddedBrowserWebView.dll"), "wb") as f:
            f.write(b"MZ")
        key = [STABLE_CLIENT_STATE, "/v", "EBWebView", "/t", "REG_SZ",
               "/d", r"C:\runtime\120.0.2210.91", "/f", "/reg:32"]
        wine.run("reg", ["add", *key])
        self.addCleanup(wine.run, "reg", ["delete", STABLE_CLIENT_STATE, "/f", "/reg:32"])
        program = self.start()
        # Found: no missing-runtime dialog; the placeholder engine DLL then cannot be started,
        # which the shown window's dialog tells.
        texts = self.dialog_texts("ok", title="quillmere")
        self.assertEqual(program.wait(), 101)
        failure = "Failed to setup app: could not create the WebView2 environment: "
        self.assertTrue(program.stderr().startswith(failure), program.stderr())
        self.assertIn(program.stderr().strip(), [text for _, text in texts[1:]], texts)
        self.assertTrue(os.path.isdir(self.data_folder))

    def test_start_up_failure_paths_end_in_101_with_their_messages(self):
        self.add_stand_in_loader()  # the window exists, so the hook runs
        cases = {
            "thread": "unable to create thread with 8MiB stack: ",
            "context": "thread 'app-context' failed: failure forced by the test seam at context\n"
                       "the generated application context failed during its creation\n",
            "build": "error while running the application: ",
            "window": "Failed to setup app: failure forced by the test seam at window\n",
            "hook": "Failed to setup app: failure forced by the test seam at hook\n",
        }
        for point, expected in cases.items():
            with self.subTest(point=point):
                program = self.start({"QUILLMERE_TEST_FAIL": point})
                self.assertEqual(program.wait(), 101)
                self.assertTrue(program.stderr().startswith(expected), program.stderr())


if __name__ == "__main__":
    wine.main()
