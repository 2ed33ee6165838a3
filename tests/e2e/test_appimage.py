"""The AppImage runtime (packaging/appimage/runtime) in front of the test build's program,
packed as packaging/appimage/build-appimage.sh packs the shipped one (package-kind marker
"APP", AppRun a link to it): through FUSE the hosted app loads from the mounted image, which
is gone once the program ends; with FUSE unusable it says so in one line and runs from an
extraction, where the page's bundle_type is "appimage"; --appimage-extract lists the AppDir; a
system without WebKitGTK gets one line naming what to install. Version 1 run from its image
takes the AppImage of version 2 that a signed feed on loopback names, renames it over its own
file and offers "Restart now", which starts the new image; a changed download leaves the image
as it was.

Environment: QUILLMERE_BIN, QM_APPIMAGE_RUNTIME (the runtime), QM_STAMP_TOOL. The tests that
hide /dev/fuse or the web engine do it in a mount namespace of their own (unshare, as root);
where that cannot be made, or FUSE cannot be used at all, they skip.
"""
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import harness
import x11

HERE = os.path.dirname(os.path.abspath(__file__))
PACKER = os.path.join(HERE, "..", "..", "tools", "appimage", "pack_appimage.py")
WEB_ENGINE = "libwebkit2gtk-4.1.so.0"
APPDIR = ["AppRun", "com.quillmere.app.desktop", "usr", "usr/bin", "usr/bin/quillmere"]
ENTRY = ("[Desktop Entry]\nType=Application\nName=quillmere\nExec=quillmere\n"
         "Icon=com.quillmere.app\nCategories=Network;\n")


def fuse_usable():
    try:
        os.close(os.open("/dev/fuse", os.O_RDWR))
        return True
    except OSError:
        return False


def hidden(path, command):
    """`command` run with /dev/null mounted over `path`, in a mount namespace of its own."""
    return ["unshare", "--mount", "--propagation", "private", "sh", "-c",
            'mount --bind /dev/null "$0" && exec "$@"', path] + command


def namespaces_usable():
    return subprocess.run(hidden("/dev/null", ["true"]), capture_output=True).returncode == 0


class Image:
    """The test build's program packed as an AppImage in a temporary folder."""

    def __init__(self, note=None):
        runtime, tool = (os.environ.get(name, "") for name in ("QM_APPIMAGE_RUNTIME",
                                                                "QM_STAMP_TOOL"))
        if not (os.path.isfile(runtime) and os.path.isfile(tool)):
            raise unittest.SkipTest("no QM_APPIMAGE_RUNTIME or QM_STAMP_TOOL (the runtime is "
                                    "built where scripts/deps/appimage.list is installed)")
        self.folder = tempfile.mkdtemp(prefix="qm-appimage-test-")
        appdir = os.path.join(self.folder, "AppDir")
        os.makedirs(os.path.join(appdir, "usr", "bin"))
        self.program = os.path.join(appdir, "usr", "bin", "quillmere")
        shutil.copyfile(harness.executable(), self.program)
        os.chmod(self.program, 0o755)
        subprocess.run([tool, self.program, "APP"], check=True)
        os.symlink("usr/bin/quillmere", os.path.join(appdir, "AppRun"))
        with open(os.path.join(appdir, "com.quillmere.app.desktop"), "w") as f:
            f.write(ENTRY)
        if note is not None:  # another image of the same program
            with open(os.path.join(appdir, "note"), "w") as f:
                f.write(note)
        self.path = os.path.join(self.folder, "quillmere-test-x86_64.AppImage")
        subprocess.run([sys.executable, PACKER, "pack", "--runtime", runtime, "--appdir",
                        appdir, "--out", self.path], check=True)

    def close(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def child_of(pid):
    """The process that the runtime `pid` started (AppRun, the program)."""
    def found():
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            children = [int(c) for c in f.read().split()]
        return children[-1] if children else None
    return harness.wait_until(found, 20.0, "the AppImage's program")


class ImageProgram(harness.Program):
    """A run of the AppImage; its window and closing are those of the program it starts."""

    @property
    def pid(self):
        if not hasattr(self, "_child"):
            self._child = child_of(self.process.pid)
        return self._child


def mounts_under(prefix):
    with open("/proc/self/mounts") as f:
        return [line.split()[1] for line in f if line.split()[1].startswith(prefix)]


class AppImageOnTheDisplay(harness.E2ETestCase):
    command = None  # set per test: what starts the image

    @classmethod
    def setUpClass(cls):
        cls.image = Image()

    @classmethod
    def tearDownClass(cls):
        cls.image.close()

    def launch(self, args=(), **env):
        command = self.command or [self.image.path]
        program = ImageProgram(self.sandbox, binary=command[0], args=command[1:] + list(args),
                               TMPDIR=self.sandbox.root, **env).start()
        self.addCleanup(self._finish, program)
        return program

    def test_through_fuse_the_hosted_app_loads_from_the_mounted_image(self):
        if not fuse_usable():
            self.skipTest("FUSE cannot be used here (/dev/fuse cannot be opened)")
        program = self.launch_loaded()
        mount_prefix = os.path.join(self.sandbox.root, ".appimage-mount-")
        mounts = mounts_under(mount_prefix)
        self.assertEqual(len(mounts), 1, mounts)
        self.assertEqual(os.readlink("/proc/%d/exe" % program.pid),
                         os.path.join(mounts[0], "usr/bin/quillmere"))
        self.assertEqual(program.close_window(), 0, program.stderr())
        self.assertEqual(mounts_under(mount_prefix), [])
        self.assertFalse(os.path.exists(mounts[0]), "the mount folder stays")
        self.assertEqual(program.stderr().count("FUSE"), 0, program.stderr())

    def test_without_fuse_it_runs_from_an_extraction_as_an_appimage(self):
        if not namespaces_usable():
            self.skipTest("no mount namespace can be made here (unshare needs root)")
        self.command = hidden("/dev/fuse", [self.image.path])
        program = self.run_in_start_page(
            "qm.report('kind', await qm.invoke('plugin:app|bundle_type'));")
        report = self.stand_in.wait_for_report("kind", timeout=30.0)
        self.assertEqual(report.get("value"), "appimage", report)
        extracted = os.readlink("/proc/%d/exe" % program.pid)
        self.assertTrue(extracted.startswith(os.path.join(self.sandbox.root, ".appimage-run-")),
                        extracted)
        self.assertEqual(program.close_window(), 0, program.stderr())
        lines = program.stderr().splitlines()
        self.assertRegex(lines[0], r"^%s: FUSE is not available \(.+\); running from a "
                         r"temporary extraction instead$" % self.image.path)
        self.assertNotIn("FUSE", "\n".join(lines[1:]))
        self.assertFalse(os.path.exists(os.path.dirname(os.path.dirname(os.path.dirname(
            extracted)))), "the extraction stays")


FEED_TOOL = os.path.join(HERE, "..", "..", "tools", "update-feed", "update_feed.py")
# The restart bar's "Restart now" in the 1200-pixel window, as test_program_update.py finds it.
RESTART_NOW = (1062, 22)


class AppImageSelfUpdate(harness.E2ETestCase):
    @classmethod
    def setUpClass(cls):
        cls.old, cls.new = Image(), Image(note="version 2")
        cls.key = os.path.join(cls.old.folder, "update-key.pem")
        subprocess.run(["openssl", "genpkey", "-algorithm", "EC", "-pkeyopt",
                        "ec_paramgen_curve:P-256", "-out", cls.key], check=True,
                       capture_output=True)
        der = subprocess.run(["openssl", "pkey", "-in", cls.key, "-pubout", "-outform", "DER"],
                             check=True, capture_output=True).stdout
        cls.public_key = base64.b64encode(der).decode()
        with open(cls.new.path, "rb") as f:
            cls.new_bytes = f.read()

    @classmethod
    def tearDownClass(cls):
        cls.old.close()
        cls.new.close()

    def serve(self, image_bytes):
        """A feed of version 2's AppImage (and `image_bytes` where it says the image is)."""
        feed = os.path.join(self.sandbox.root, "feed.json")
        subprocess.run([sys.executable, FEED_TOOL, "write", "--key", self.key, "--product",
                        "com.quillmere.app", "--channel", "stable", "--version", "99.0.0",
                        "--kind-installer", "appimage", self.new.path,
                        self.stand_in.origin + "/v2.AppImage", "--out", feed],
                       check=True, capture_output=True)
        with open(feed, "rb") as f:
            self.stand_in.extra_files["/feed.json"] = ("application/json", f.read())
        self.stand_in.extra_files["/v2.AppImage"] = ("application/octet-stream", image_bytes)

    def run_image(self):
        """Version 1's image, copied into the sandbox (its folder is where the new one goes)."""
        path = os.path.join(self.sandbox.root, "apps", "quillmere-x86_64.AppImage")
        os.makedirs(os.path.dirname(path))
        shutil.copy2(self.old.path, path)
        program = ImageProgram(self.sandbox, binary=path, TMPDIR=self.sandbox.root,
                               QUILLMERE_TEST_UPDATE_FEED=self.stand_in.origin + "/feed.json",
                               QUILLMERE_TEST_UPDATE_FEED_KEY=self.public_key).start()
        self.addCleanup(self._finish, program)
        return path, program

    def image_bytes(self, path):
        with open(path, "rb") as f:
            return f.read()

    def test_version_1_replaces_its_image_with_2_and_restarts_into_it(self):
        self.serve(self.new_bytes)
        path, program = self.run_image()
        window = program.window()
        harness.wait_until(lambda: self.image_bytes(path) == self.new_bytes, 60.0,
                           "the new image in place\n" + program.stderr())
        self.assertEqual(os.stat(path).st_mode & 0o777, 0o755)
        self.assertEqual(os.listdir(os.path.dirname(path)), [os.path.basename(path)])
        self.assertIn("update: com.quillmere.app 99.0.0 replaced " + path, program.stderr())
        # The new copy finds nothing more to take.
        del self.stand_in.extra_files["/feed.json"]
        time.sleep(2.5)  # the bar comes within a second of the new file
        x11.screenshot(os.path.join(harness.artifacts_dir(), "appimage-update-bar.png"))
        x11.click(window, *RESTART_NOW)
        harness.wait_until(lambda: len(self.stand_in.records("/")) >= 2, 30.0,
                           "the new image's page\n" + program.stderr())
        self.assertTrue(program.running())

    def test_a_changed_download_leaves_the_image_as_it_was(self):
        self.serve(self.new_bytes[:-1] + b"!")
        path, program = self.run_image()
        program.window()
        harness.wait_until(lambda: "SHA-256 differs" in program.stderr(), 60.0,
                           "the refused download\n" + program.stderr())
        self.assertEqual(self.image_bytes(path), self.image_bytes(self.old.path))
        self.assertEqual(os.listdir(os.path.dirname(path)), [os.path.basename(path)])


class AppImageWithoutADisplay(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.image = Image()

    @classmethod
    def tearDownClass(cls):
        cls.image.close()

    def test_extract_lists_and_unpacks_the_appdir(self):
        folder = tempfile.mkdtemp(prefix="qm-appimage-extract-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        run = subprocess.run([self.image.path, "--appimage-extract"], cwd=folder,
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(sorted(run.stdout.splitlines()),
                         ["squashfs-root/" + path for path in APPDIR])
        root = os.path.join(folder, "squashfs-root")
        self.assertEqual(os.readlink(os.path.join(root, "AppRun")), "usr/bin/quillmere")
        program = os.path.join(root, "usr/bin/quillmere")
        self.assertEqual(os.stat(program).st_mode & 0o777, 0o755)
        with open(program, "rb") as f, open(self.image.program, "rb") as g:
            self.assertTrue(f.read() == g.read(), "the extracted program differs")
        with open(self.image.path, "rb") as f:
            self.assertEqual(f.read(11)[8:], b"AI\x02")

    def test_a_system_without_the_web_engine_is_told_what_to_install(self):
        if not namespaces_usable():
            self.skipTest("no mount namespace can be made here (unshare needs root)")
        library = next(os.path.realpath(os.path.join(folder, WEB_ENGINE)) for folder in
                       ("/usr/lib/x86_64-linux-gnu", "/usr/lib64", "/usr/lib")
                       if os.path.exists(os.path.join(folder, WEB_ENGINE)))
        run = subprocess.run(hidden(library, [self.image.path]), capture_output=True, text=True,
                             timeout=30)
        self.assertEqual(run.returncode, 127)
        self.assertEqual(run.stdout, "")
        self.assertEqual(run.stderr.count("\n"), 1, run.stderr)
        self.assertIn("needs WebKitGTK 4.1 (%s)" % WEB_ENGINE, run.stderr)
        self.assertIn("install libwebkit2gtk-4.1-0 (Debian, Ubuntu), webkit2gtk4.1 (Fedora",
                      run.stderr)


if __name__ == "__main__":
    unittest.main()
