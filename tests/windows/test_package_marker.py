"""The package-kind marker of a Windows executable: stamped copies read back by the stamping
tool, and the running program reporting the kind its marker names."""
import os
import shutil
import subprocess
import tempfile
import unittest

import wine

CASES = [  # marker text, kind the tool reads, kind the program reports
    ("NSS", "nsis", "nsis"),
    ("MSI", "msi", "msi"),
    ("DEB", "deb", "deb"),
    ("XYZ", "none", "none"),
    ("NS", "none", "none"),
    ("NSSX", "none", "none"),
]


class PackageMarkerTest(unittest.TestCase):
    def stamp_tool(self, *args):
        done = subprocess.run([os.environ["QM_STAMP_TOOL"], *args], capture_output=True,
                              text=True, check=True)
        return done.stdout

    def test_stamped_copies_read_back_and_run(self):
        wine.require_display()
        work = tempfile.mkdtemp(prefix="qm-marker-")
        self.addCleanup(shutil.rmtree, work, True)
        original = os.environ["QM_MARKER_PROBE"]
        self.assertIn("kind: none", self.stamp_tool("--read", original))
        for text, tool_kind, program_kind in CASES:
            with self.subTest(marker=text):
                copy = os.path.join(work, "probe-%s.exe" % text)
                shutil.copyfile(original, copy)
                self.stamp_tool(copy, text)
                self.assertEqual(self.stamp_tool("--read", copy),
                                 "text: %s\nkind: %s\n" % (text, tool_kind))
                status, out, _ = wine.run(copy)
                self.assertEqual((status, out.strip()), (0, program_kind))
        # The build output itself is never stamped.
        self.assertIn("text: ___", self.stamp_tool("--read", original))

    def test_stamping_refuses_a_file_without_the_section(self):
        work = tempfile.mkdtemp(prefix="qm-marker-")
        self.addCleanup(shutil.rmtree, work, True)
        broken = os.path.join(work, "no-marker.exe")
        shutil.copyfile(os.environ["QM_WINDOW_TEXTS"], broken)
        done = subprocess.run([os.environ["QM_STAMP_TOOL"], broken, "NSS"], capture_output=True,
                              text=True)
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("no section named .nibpkg", done.stderr)


if __name__ == "__main__":
    wine.main()
