"""The .msi under Wine's msiexec, silently (/qn), per user and per machine: version 1 installs
the program stamped "MSI", its Start-menu shortcut, its uninstall entry and its deep-link class;
version 2 replaces it; version 1 again replaces 2 (going down is allowed); uninstalling takes
everything away. Versions and the per-machine package are packed here by wixl from the build's
staged files with write_wxs.py, as the build packs its own .msi (no second build)."""
import os
import subprocess
import shutil
import sys
import tempfile
import unittest

import wine

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "packaging", "windows", "msi"))
import write_wxs  # noqa: E402

IDENTIFIER = "com.quillmere.app"
SCHEME = "msitestlark"
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"


def registry(*args):
    return wine.run("reg", list(args))


def pack(folder, version, scope):
    """A .msi of the build's staged program with this version and scope."""
    wxs = os.path.join(folder, "quillmere-%s-%s.wxs" % (scope, version))
    msi = wxs[:-4] + ".msi"
    subprocess.run([sys.executable, write_wxs.__file__, "--product", "quillmere", "--publisher",
                    "quillmere", "--version", version, "--slug", "quillmere", "--identifier",
                    IDENTIFIER, "--staging", os.environ["QM_MSI_STAGING"], "--icon",
                    os.environ["QM_INSTALLER_ICON"], "--scope", scope, "--scheme", SCHEME,
                    "--out", wxs], check=True)
    subprocess.run(["wixl", "--arch", "x64", "--output", msi, wxs], check=True,
                   capture_output=True)
    return msi


def uninstall_entry(scope, version):
    """The uninstall entry of that version (Wine keeps every product's in HKLM), or None."""
    key = "%s\\{%s}" % (UNINSTALL, write_wxs.code(IDENTIFIER, scope, version))
    for root in ("HKCU", "HKLM"):
        status, out, _ = registry("query", "%s\\%s" % (root, key))
        if status == 0:
            return out
    return None


class MsiTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        wine.require_display()
        cls.dir = tempfile.mkdtemp(prefix="qm-msi-")
        cls.packages = {(scope, version): pack(cls.dir, version, scope)
                        for scope in ("user", "machine") for version in ("0.1.0", "0.2.0")}
        drive = os.path.join(wine.prefix(), "drive_c")
        local = wine.local_app_data()
        roaming = os.path.join(os.path.dirname(local), "Roaming")
        cls.places = {
            "user": (os.path.join(local, "Programs", "quillmere"),
                     os.path.join(roaming, "Microsoft", "Windows", "Start Menu", "Programs"),
                     "HKCU"),
            # Wine's msiexec names the user's Start menu even per machine (Windows: all
            # users').
            "machine": (os.path.join(drive, "Program Files", "quillmere"),
                        os.path.join(roaming, "Microsoft", "Windows", "Start Menu", "Programs"),
                        "HKLM"),
        }
        cls.remove_all()

    @classmethod
    def remove_all(cls):
        """Whatever an earlier run or another installer's test left installed: a product
        already installed would be maintained rather than installed afresh."""
        for scope, version in cls.packages:
            wine.run("msiexec", ["/x", "{%s}" % write_wxs.code(IDENTIFIER, scope, version),
                                 "/qn"], timeout=120)
        for folder, _, _ in cls.places.values():
            shutil.rmtree(folder, ignore_errors=True)

    @classmethod
    def tearDownClass(cls):
        cls.remove_all()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def msiexec(self, *args, env=None):
        status, _, err = wine.run("msiexec", list(args) + ["/qn"], env=env, timeout=120)
        self.assertEqual(status, 0, err)
        return err

    def test_the_build_packs_the_program_stamped_msi(self):
        read = subprocess.run([os.environ["QM_STAMP_TOOL"], "--read",
                               os.path.join(os.environ["QM_MSI_STAGING"], "quillmere.exe")],
                              capture_output=True, text=True, check=True)
        self.assertEqual(read.stdout, "text: MSI\nkind: msi\n")
        self.assertTrue(os.path.isfile(os.environ["QM_MSI"]))

    def test_installs_upgrades_downgrades_and_uninstalls_in_each_scope(self):
        for scope in ("user", "machine"):
            with self.subTest(scope):
                folder, menu, root = self.places[scope]
                program = os.path.join(folder, "quillmere.exe")
                shortcut = os.path.join(menu, "quillmere.lnk")
                command_key = r"%s\Software\Classes\%s\shell\open\command" % (root, SCHEME)

                # The shortcut gets its AppUserModelID from runtime-setup.exe; Wine's
                # property store keeps nothing, so the calls are seen in its trace.
                trace = self.msiexec("/i", self.packages[(scope, "0.1.0")],
                                     env={"WINEDEBUG": "-all,fixme+shell"})
                self.assertIn("propertystore_SetValue", trace)
                self.assertIn("propertystore_Commit", trace)
                self.assertEqual(sorted(os.listdir(folder)), ["quillmere.exe",
                                                              "runtime-setup.exe",
                                                              "update-waiter.exe"])
                self.assertTrue(os.path.isfile(shortcut), shortcut)
                read = subprocess.run([os.environ["QM_STAMP_TOOL"], "--read", program],
                                      capture_output=True, text=True, check=True)
                self.assertEqual(read.stdout, "text: MSI\nkind: msi\n")
                entry = uninstall_entry(scope, "0.1.0")
                self.assertIsNotNone(entry)
                for value in ("DisplayName    REG_SZ    quillmere",
                              "DisplayVersion    REG_SZ    0.1.0",
                              "Publisher    REG_SZ    quillmere", "NoModify", "NoRepair"):
                    self.assertIn(value, entry)
                status, out, _ = registry("query", command_key, "/ve")
                self.assertEqual(status, 0, command_key)
                self.assertIn('quillmere.exe" "%1"', out)

                for version, replaced in (("0.2.0", "0.1.0"), ("0.1.0", "0.2.0")):
                    self.msiexec("/i", self.packages[(scope, version)])
                    self.assertIsNotNone(uninstall_entry(scope, version), version)
                    self.assertIsNone(uninstall_entry(scope, replaced),
                                      "%s left installed beside %s" % (replaced, version))
                    self.assertTrue(os.path.isfile(program))
                    self.assertTrue(os.path.isfile(shortcut))

                self.msiexec("/x", "{%s}" % write_wxs.code(IDENTIFIER, scope, "0.1.0"))
                self.assertFalse(os.path.exists(folder), os.listdir(folder)
                                 if os.path.exists(folder) else "")
                self.assertFalse(os.path.exists(shortcut))
                self.assertIsNone(uninstall_entry(scope, "0.1.0"))
                self.assertNotEqual(registry("query", command_key)[0], 0)


if __name__ == "__main__":
    wine.main()
