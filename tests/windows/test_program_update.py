"""The installed program updating itself under Wine: version 1 installed with its setup.exe finds
a feed for version 2 on loopback once the hosted app has loaded, downloads and verifies the
installer, and shows its bar above the web view; "Restart now" ends it, the installer replaces it
silently and starts version 2; "Later" installs when the user quits, starting nothing. Each
hostile feed and a policy that turns updates off leave version 1 running with no bar and no
installer started. The program of a .msi takes the feed's .msi instead: "Restart now" ends it,
its update-waiter.exe has Windows Installer replace version 1 with 2 silently and starts it.

Version 1 is the build's own setup.exe, the stand-in engine copied beside the installed program;
version 2 is packed here by makensis from the build's staged program with the version define
changed (no second build); both .msi versions are packed by wixl from the build's staged files,
as test_msi.py packs them. The program reads
the test feed's address and key from its test-build variables; the shipped build has no such
variables and takes only https.
"""
import base64
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import wine
from test_msi import pack as pack_msi, uninstall_entry
from test_update_check import FEED_TOOL, Server, make_keys

IDENTIFIER = "com.quillmere.app"
TITLE = "quillmere"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\quillmere"
POLICY_KEY = r"HKCU\Software\Policies\quillmere\quillmere"
READY = "quillmere 0.2.0 is ready"
# The stand-in shows the hosted app, then waits (the test ends the program before it closes).
SCENARIO = "wait:120000;navigation-completed"


def wait_for(condition, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


def installed_copies_running():
    """Whether a process of this test's Wine prefix runs the installed program (Wine shows its
    Windows path as its command line; other builds on the machine have prefixes of their own)."""
    own_prefix = b"WINEPREFIX=" + os.fsencode(wine.prefix()) + b"\0"
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                command = f.read().decode("utf-8", "replace").lower().replace("/", "\\")
            if "programs\\quillmere\\quillmere.exe" not in command:
                continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                if own_prefix in f.read():
                    return True
        except OSError:
            continue
    return False


class UpdateRound(unittest.TestCase):
    """Version 1 installed, a feed on loopback, and the installed program's windows and log."""

    @classmethod
    def setUpClass(cls):
        wine.require_display()
        cls.dir = tempfile.mkdtemp(prefix="qm-program-update-")
        cls.keys = make_keys(cls.dir, ("publisher", "stranger"))
        cls.setup = {"0.1.0": os.environ["QM_INSTALLER"], "0.2.0": cls.pack_installer("0.2.0")}
        with open(cls.setup["0.2.0"], "rb") as f:
            cls.setup_2 = f.read()
        cls.server = Server()
        local = wine.local_app_data()
        cls.install_dir = os.path.join(local, "Programs", "quillmere")
        cls.data = os.path.join(local, IDENTIFIER)
        cls.log = os.path.join(cls.data, "logs", "update.log")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.dir, ignore_errors=True)

    @classmethod
    def pack_installer(cls, version):
        """Another installer of the same staged program, its version define changed."""
        with open(os.environ["QM_INSTALLER_BRAND"], encoding="utf-8") as f:
            brand = f.read()
        brand = re.sub(r'!define VERSION "[^"]*"', '!define VERSION "%s"' % version, brand)
        brand_file = os.path.join(cls.dir, "brand-%s.nsh" % version)
        with open(brand_file, "w", encoding="utf-8") as f:
            f.write(brand)
        out = os.path.join(cls.dir, "setup-%s.exe" % version)
        subprocess.run(["makensis", "-V1", "-DBRAND=" + brand_file,
                        "-DSTAGING=" + os.environ["QM_INSTALLER_STAGING"], "-DOUTFILE=" + out,
                        "-DICON=" + os.environ["QM_INSTALLER_ICON"],
                        os.environ["QM_INSTALLER_SCRIPT"]], check=True, capture_output=True)
        return out

    def setUp(self):
        self.programs = []
        self.server.requests.clear()
        self.server.files["/setup-2.exe"] = self.setup_2
        shutil.rmtree(self.data, ignore_errors=True)
        status, _, err = wine.run(self.setup["0.1.0"], ["/S"], timeout=120)
        self.assertEqual(status, 0, err)
        self.assertEqual(self.installed_version(), "0.1.0")
        # The stand-in engine beside it, where a company's installer may put the engine's loader;
        # the update replaces the program only, and the uninstaller takes the loader away too.
        shutil.copyfile(os.environ["QM_STAND_IN_LOADER"],
                        os.path.join(self.install_dir, "WebView2Loader.dll"))

    def tearDown(self):
        # Whatever copy still runs (ours, or one the installer started) is closed as the user would.
        self.texts("--press", "close", "--timeout", "1")
        for program in self.programs:
            try:
                program.wait(30)
            except subprocess.TimeoutExpired:
                pass
            program.stop()
        wine.run("reg", ["delete", POLICY_KEY, "/f"])
        # A copy the installer started may take a moment to end after its window has gone.
        wait_for(lambda: not installed_copies_running(), 30, "the program to end")
        wine.run(os.path.join(self.install_dir, "uninstall.exe"), ["/S"], timeout=120)
        wait_for(lambda: not os.path.exists(self.install_dir), 60, "the uninstall")
        shutil.rmtree(self.data, ignore_errors=True)

    def installed_version(self):
        status, out, _ = wine.run("reg", ["query", UNINSTALL_KEY, "/v", "DisplayVersion"])
        match = re.search(r"DisplayVersion\s+REG_SZ\s+(\S+)", out)
        return match.group(1) if status == 0 and match else None

    def feed(self, key="publisher", version="0.2.0", url=None, installers=None, **options):
        """Serves a feed the publisher's tool writes at /feed.json: of the NSIS installer of
        version 2, or of `installers` [(kind, file, url)]."""
        out = os.path.join(self.dir, "feed.json")
        args = [sys.executable, FEED_TOOL, "write", "--key", self.keys[key][0], "--product",
                IDENTIFIER, "--channel", "stable", "--version", version, "--out", out]
        if installers is None:
            args += ["--installer", self.setup["0.2.0"],
                     "--url", url or self.server.origin + "/setup-2.exe"]
        for kind, installer, address in installers or ():
            args += ["--kind-installer", kind, installer, address]
        for option, value in options.items():
            args += ["--" + option.replace("_", "-"), str(value)]
        subprocess.run(args, check=True, capture_output=True)
        with open(out, "rb") as f:
            self.server.files["/feed.json"] = f.read()

    def start(self, scenario=SCENARIO):
        self.record = os.path.join(self.dir, "record-%s-%d.txt" % (
            self.id().rsplit(".", 1)[1], len(self.programs)))
        program = wine.Program(os.path.join(self.install_dir, "quillmere.exe"), {
            "QUILLMERE_TEST_UPDATE_FEED": self.server.origin + "/feed.json",
            "QUILLMERE_TEST_UPDATE_FEED_KEY": self.public_key("publisher"),
            "QM_STAND_IN_SCENARIO": scenario,
            "QM_STAND_IN_RECORD": "Z:" + self.record.replace("/", "\\"),
        })
        self.programs.append(program)
        return program

    def public_key(self, name):
        with open(self.keys[name][1], "rb") as f:
            return base64.b64encode(f.read()).decode()

    def texts(self, *args):
        """The program window's process id and child windows' texts: (status, {pid, texts})."""
        status, out, err = wine.run(os.environ["QM_WINDOW_TEXTS"],
                                    [TITLE, "--class", "nib-window", *args], timeout=120)
        lines = [line.split("\t", 1) for line in out.splitlines() if "\t" in line]
        pid = next((value for name, value in lines if name == "pid"), None)
        return status, pid, [value for _, value in lines], err

    def page_bounds(self):
        """Where the web view was placed in the window, each time: [(left, top, right, bottom)]."""
        try:
            with open(self.record, encoding="utf-8") as f:
                return [tuple(int(n) for n in line.split("\t", 1)[1].split(","))
                        for line in f if line.startswith("bounds\t")]
        except FileNotFoundError:
            return []

    def log_lines(self):
        try:
            with open(self.log, encoding="utf-8") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def installers_left(self):
        names = os.listdir(self.data) if os.path.isdir(self.data) else []
        return [n for n in names if n.startswith("update-") and ".exe" in n]

    def record_text(self):
        try:
            with open(self.record, encoding="utf-8") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def assert_version_1_runs_on(self, program):
        status, _, texts, err = self.texts("--timeout", "30")
        self.assertEqual(status, 0, err)
        self.assertNotIn(READY, texts)
        self.assertIsNone(program.process.poll())
        self.assertEqual(self.installers_left(), [])
        self.texts("--press", "close")
        self.assertEqual(program.wait(60), 0)
        time.sleep(1)
        self.assertEqual(self.installed_version(), "0.1.0")
        self.assertNotEqual(self.texts("--timeout", "1")[0], 0, "no program started")


class ProgramUpdate(UpdateRound):
    def test_restart_now_installs_version_2_and_starts_it_where_the_user_was(self):
        self.feed()
        old = self.start()
        status, old_pid, texts, err = self.texts("--wait-text", READY, "--timeout", "90")
        self.assertEqual(status, 0, err + self.log_lines())
        for text in (READY, "Restart now", "Later"):
            self.assertIn(text, texts)
        self.assertEqual(self.installers_left(), ["update-0.2.0.exe"])
        # The new copy finds nothing more to take.
        del self.server.files["/feed.json"]

        note = os.path.join(self.data, "restart-address")
        self.assertEqual(self.texts("--click", "Restart now")[0], 0)
        wait_for(lambda: os.path.exists(note), 30, "the restart note")
        with open(note, encoding="utf-8") as f:
            self.assertTrue(f.read().rstrip("\n").endswith(" http://127.0.0.1:47631/"))
        self.assertEqual(old.wait(60), 0)

        wait_for(lambda: self.installed_version() == "0.2.0", 60, "version 2 installed")
        status, new_pid, texts, err = self.texts("--timeout", "60")
        self.assertEqual(status, 0, err)
        self.assertNotEqual(new_pid, old_pid)
        self.assertTrue(installed_copies_running())
        self.assertNotIn(READY, texts)
        # The new copy took the note and opened that page (a start without one opens the hosted
        # app's bare address), then checked the feed in its turn.
        wait_for(lambda: not os.path.exists(note), 30, "the note taken")
        with open(self.record, encoding="utf-8") as f:
            scripts = [line for line in f if line.startswith("execute-script\t")]
        self.assertIn("window.location.replace('http://127.0.0.1:47631')", scripts[0])
        self.assertTrue(any("window.location.replace('http://127.0.0.1:47631/')" in line
                            for line in scripts[1:]), scripts)
        wait_for(lambda: self.log_lines().count("update: ") >= 3, 60, "the new copy's check")
        log = self.log_lines()
        self.assertIn("update: %s 0.2.0 is ready" % IDENTIFIER, log)
        self.assertIn("update: installing 0.2.0", log)
        # Routine lines of the checks are not fatal errors.
        fatal = os.path.join(self.data, "logs", "fatal.log")
        self.assertFalse(os.path.exists(fatal) and "update: " in open(fatal).read())

    def test_later_installs_when_the_user_quits_and_starts_nothing(self):
        self.feed()
        # A display at 150 % (the prefix's DPI, which Wine gives every monitor).
        desktop = r"HKCU\Control Panel\Desktop"
        self.assertEqual(wine.run("reg", ["add", desktop, "/v", "LogPixels", "/t", "REG_DWORD",
                                          "/d", "144", "/f"])[0], 0)
        self.addCleanup(wine.run, "reg", ["delete", desktop, "/v", "LogPixels", "/f"])
        # Answered from the keyboard: the stand-in's page has no element to take the focus, so
        # Tab goes past it at once, to the bar's first button.
        program = self.start("tab-out-at-bar:1;" + SCENARIO)
        found = []
        wait_for(lambda: found.extend(subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % TITLE],
            capture_output=True, text=True).stdout.split()) or found, 60, "the window")
        subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=True)
        status, _, _, err = self.texts("--wait-text", READY, "--timeout", "90")
        self.assertEqual(status, 0, err + self.log_lines())
        # The page moved down below the bar, keeping the window's bottom.
        wait_for(lambda: self.page_bounds()[-1][1] > 0, 10, "the page below the bar")
        full = self.page_bounds()[0]
        self.assertEqual(self.page_bounds()[-1][3], full[3])
        wait_for(lambda: "tab-out\t1 handled" in self.record_text(), 10, "Tab out of the page")
        # The bar's text in the message font at the monitor's DPI.
        [font] = re.findall(r"^bar-font\t(-?\d+) message-font-96 (-?\d+)$", self.record_text(),
                            re.M)
        # (MulDiv's rounding: halves away from zero)
        self.assertEqual(abs(int(font[0])), (abs(int(font[1])) * 144 + 48) // 96, font)
        # "Restart now" has the focus: Tab moves it on to "Later", Enter presses that.
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        wait_for(lambda: self.page_bounds()[-1] == full, 10, "the page back at the top")
        time.sleep(1)
        self.assertIsNone(program.process.poll(), "Later ends nothing")
        self.assertEqual(self.installed_version(), "0.1.0")
        self.texts("--press", "close")
        self.assertEqual(program.wait(60), 0)
        wait_for(lambda: self.installed_version() == "0.2.0", 60, "version 2 installed")
        time.sleep(2)
        self.assertNotEqual(self.texts("--timeout", "1")[0], 0, "no program started")

    def test_the_installer_waits_for_the_process_whose_handle_it_was_given(self):
        # Started as the program starts it, by a process that stays 4 s and then ends.
        status, out, err = wine.run(os.environ["QM_INSTALLER_START_PROBE"], [
            "Z:" + self.setup["0.2.0"].replace("/", "\\"), "4000",
            UNINSTALL_KEY.split("\\", 1)[1]], timeout=120)
        self.assertEqual(status, 0, out + err)
        self.assertEqual(out.split(), ["started", "version-at-exit", "0.1.0"])
        wait_for(lambda: self.installed_version() == "0.2.0", 60, "version 2 installed")

    def test_each_hostile_feed_leaves_version_1_running_and_starts_no_installer(self):
        self.server.files["/tampered.exe"] = self.setup_2[:-1] + b"!"
        port = self.server.origin.rsplit(":", 1)[1]
        cases = [
            ("signed by another key", dict(key="stranger"), "no valid signature"),
            ("installer changed", dict(url=self.server.origin + "/tampered.exe"),
             "SHA-256 differs"),
            ("installer elsewhere", dict(url="http://127.0.0.2:%s/setup-2.exe" % port),
             "download address"),
            ("older version", dict(version="0.0.9"), "no newer version"),
        ]
        for what, options, line in cases:
            with self.subTest(what):
                shutil.rmtree(self.data, ignore_errors=True)
                self.feed(**options)
                program = self.start()
                wait_for(lambda: line in self.log_lines(), 60, line)
                self.assert_version_1_runs_on(program)

    def test_a_policy_value_of_0_turns_the_checks_off(self):
        self.feed()
        status, _, err = wine.run("reg", ["add", POLICY_KEY, "/v", "Updates", "/t", "REG_DWORD",
                                          "/d", "0", "/f"])
        self.assertEqual(status, 0, err)
        program = self.start()
        wait_for(lambda: "turned off by a policy value" in self.log_lines(), 60, "the policy")
        self.assertEqual(self.texts("--timeout", "30")[0], 0)
        time.sleep(2)  # time for a check, were one made
        self.assertNotIn("/feed.json", self.server.requests)
        self.assert_version_1_runs_on(program)


class MsiProgramUpdate(UpdateRound):
    """The program of the per-user .msi: version 1 installed by msiexec takes the feed's .msi
    (the feed's NSIS installer would put a second copy beside Windows Installer's record)."""
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.msi = {version: pack_msi(cls.dir, version, "user") for version in ("0.1.0", "0.2.0")}
        with open(cls.msi["0.2.0"], "rb") as f:
            cls.msi_2 = f.read()

    def setUp(self):
        self.programs = []
        self.server.requests.clear()
        self.server.files["/app-2.msi"] = self.msi_2
        shutil.rmtree(self.data, ignore_errors=True)
        status, _, err = wine.run("msiexec", ["/i", self.msi["0.1.0"], "/qn"], timeout=120)
        self.assertEqual(status, 0, err)
        self.assertIsNotNone(uninstall_entry("user", "0.1.0"))
        shutil.copyfile(os.environ["QM_STAND_IN_LOADER"],
                        os.path.join(self.install_dir, "WebView2Loader.dll"))

    def tearDown(self):
        self.texts("--press", "close", "--timeout", "1")
        for program in self.programs:
            try:
                program.wait(30)
            except subprocess.TimeoutExpired:
                pass
            program.stop()
        wait_for(lambda: not installed_copies_running(), 30, "the program to end")
        os.remove(os.path.join(self.install_dir, "WebView2Loader.dll"))
        for version in self.msi:
            if uninstall_entry("user", version):
                wine.run("msiexec", ["/x", self.msi[version], "/qn"], timeout=120)
        shutil.rmtree(self.data, ignore_errors=True)

    def test_restart_now_has_windows_installer_replace_version_1_with_2(self):
        # The feed names both installers; this copy takes its own kind's.
        self.feed(installers=[("nsis", self.setup["0.2.0"], self.server.origin + "/setup-2.exe"),
                              ("msi", self.msi["0.2.0"], self.server.origin + "/app-2.msi")])
        old = self.start()
        status, old_pid, texts, err = self.texts("--wait-text", READY, "--timeout", "90")
        self.assertEqual(status, 0, err + self.log_lines())
        self.assertEqual(self.installers_left(), ["update-0.2.0.msi"])
        self.assertNotIn("/setup-2.exe", self.server.requests)
        del self.server.files["/feed.json"]

        self.assertEqual(self.texts("--click", "Restart now")[0], 0)
        self.assertEqual(old.wait(60), 0)
        wait_for(lambda: uninstall_entry("user", "0.2.0") is not None, 90, "version 2 installed")
        self.assertIsNone(uninstall_entry("user", "0.1.0"), "version 1 left beside 2")
        status, new_pid, texts, err = self.texts("--timeout", "60")
        self.assertEqual(status, 0, err + self.log_lines())
        self.assertNotEqual(new_pid, old_pid)
        self.assertNotIn(READY, texts)
        read = subprocess.run([os.environ["QM_STAMP_TOOL"], "--read",
                               os.path.join(self.install_dir, "quillmere.exe")],
                              capture_output=True, text=True, check=True)
        self.assertEqual(read.stdout, "text: MSI\nkind: msi\n")
        self.assertIn("update: installing 0.2.0", self.log_lines())
        self.assertIn("update: Windows Installer installed ", self.log_lines())

    def installers_left(self):
        names = os.listdir(self.data) if os.path.isdir(self.data) else []
        return [n for n in names if n.startswith("update-") and ".msi" in n]


if __name__ == "__main__":
    wine.main()
