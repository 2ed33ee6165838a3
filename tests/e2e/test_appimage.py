"""The AppImage runtime (packaging/appimage/runtime) in front of the test build's program,
packed as packaging/appimage/build-appimage.sh packs the shipped one (package-kind marker
"APP", AppRun a link to it): through FUSE the hosted app loads from the mounted image, which
is gone once the program ends; with FUSE unusable it says so in one line and runs from an
extraction, where the page's bundle_type is "appimage"; --appimage-extract lists the AppDir; a
system without WebKitGTK gets one line naming what to install.

Environment: QUILLMERE_BIN, QM_APPIMAGE_RUNTIME (the runtime), QM_STAMP_TOOL. The tests that
hide /dev/fuse or the web engine do it in a mount namespace of their own (unshare, as root);
where that cannot be made, or FUSE cannot be used at all, they skip.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import harness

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

    def __init__(self):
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
