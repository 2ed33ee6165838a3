"""The Debian package (packaging/build-deb.sh) unpacked without installing: its files, the
package-kind marker of its program, and that program starting on the display.

Environment: QM_DEB_DIR (the folder holding quillmere_*.deb; skipped when it holds none) and
QM_STAMP_TOOL (stamp-package-kind, which reads the marker back).
"""
import configparser
import glob
import os
import shutil
import struct
import subprocess
import tempfile
import unittest

import harness
import x11

IDENTIFIER = harness.IDENTIFIER
EXPECTED_FILES = {
    "usr/bin/quillmere",
    "usr/share/applications/%s.desktop" % IDENTIFIER,
    "usr/share/metainfo/%s.metainfo.xml" % IDENTIFIER,
    "usr/share/icons/hicolor/32x32/apps/%s.png" % IDENTIFIER,
    "usr/share/icons/hicolor/128x128/apps/%s.png" % IDENTIFIER,
    "usr/share/icons/hicolor/256x256/apps/%s.png" % IDENTIFIER,
    "usr/share/man/man1/quillmere.1.gz",
    "usr/share/doc/quillmere/copyright",
    "usr/share/doc/quillmere/changelog.gz",
}


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])


def the_package():
    packages = glob.glob(os.path.join(os.environ.get("QM_DEB_DIR", ""), "quillmere_*.deb"))
    if len(packages) != 1:
        raise unittest.SkipTest("no single quillmere_*.deb in QM_DEB_DIR (packaging/build-deb.sh)")
    return packages[0]


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.package = the_package()
        cls.root = tempfile.mkdtemp(prefix="qm-deb-")
        subprocess.run(["dpkg-deb", "-x", cls.package, cls.root], check=True)
        cls.program = os.path.join(cls.root, "usr/bin/quillmere")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.package, name], check=True,
                              capture_output=True, text=True).stdout.strip()

    def desktop_entry(self):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(os.path.join(self.root, "usr/share/applications/%s.desktop" % IDENTIFIER))
        return entry["Desktop Entry"]

    def test_holds_exactly_the_program_and_its_desktop_files(self):
        files = set()
        for folder, _, names in os.walk(self.root):
            for name in names:
                files.add(os.path.relpath(os.path.join(folder, name), self.root))
        self.assertEqual(files, EXPECTED_FILES)
        self.assertTrue(os.access(self.program, os.X_OK))
        for size in (32, 128, 256):
            icon = "usr/share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, IDENTIFIER)
            self.assertEqual(png_size(os.path.join(self.root, icon)), (size, size), icon)

    def test_control_fields_and_computed_dependencies(self):
        self.assertEqual(self.field("Package"), "quillmere")
        self.assertEqual(self.field("Version"), "0.1.0")
        depends = self.field("Depends")
        for library in ("libwebkit2gtk-4.1-0", "libgtk-3-0", "libc6"):
            self.assertIn(library, depends)

    def test_desktop_entry_names_the_program_and_its_icon(self):
        entry = self.desktop_entry()
        self.assertEqual(entry["Exec"], "quillmere")
        self.assertEqual(entry["Icon"], IDENTIFIER)
        self.assertEqual(entry["Name"], "quillmere")
        self.assertTrue(entry["Categories"].endswith(";"))

    def test_program_carries_the_deb_marker(self):
        tool = os.environ.get("QM_STAMP_TOOL")
        if not tool:
            self.skipTest("QM_STAMP_TOOL does not name stamp-package-kind")
        out = subprocess.run([tool, "--read", self.program], check=True, capture_output=True,
                             text=True).stdout
        self.assertEqual(out, "text: DEB\nkind: deb\n")

    def test_unpacked_program_starts_with_the_entrys_window_class(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("no DISPLAY")
        sandbox = harness.Sandbox()
        self.addCleanup(sandbox.close)
        program = harness.Program(sandbox, binary=self.program).start()
        self.addCleanup(program.stop)
        window = program.window()
        wm_class = subprocess.run(["xprop", "-id", str(window), "WM_CLASS"], check=True,
                                  capture_output=True, text=True).stdout
        self.assertIn('"%s"' % self.desktop_entry()["StartupWMClass"], wm_class)
        self.assertEqual(x11.title(window), "quillmere")
        self.assertEqual(program.close_window(), 0, program.stderr())


if __name__ == "__main__":
    unittest.main()
