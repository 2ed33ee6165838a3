"""The NSIS installer under Wine: a silent per-user install puts the stamped program, its
Start-menu shortcut and its uninstall entry in place; the silent uninstall takes them away. The
per-machine installer (packed here from the build's staged program with the brand's
MACHINE_SCOPE define) asks for elevation and installs into Program Files for every user."""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import wine

UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\quillmere"


def wait_until_gone(path, timeout=60):
    """The uninstaller relaunches itself from a temporary copy and returns at once; the copy
    does the work. (The tests' wineserver is persistent, so `wineserver -w` would never
    return.)"""
    deadline = time.monotonic() + timeout
    while os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.2)


class InstallerTest(unittest.TestCase):
    def registry(self, *args):
        return wine.run("reg", list(args))

    def test_install_and_uninstall(self):
        wine.require_display()
        local = wine.local_app_data()
        install_dir = os.path.join(local, "Programs", "quillmere")
        roaming = os.path.join(os.path.dirname(local), "Roaming")
        shortcut = os.path.join(roaming, "Microsoft", "Windows", "Start Menu", "Programs",
                                "quillmere.lnk")

        # The shortcut gets its AppUserModelID from runtime-setup.exe; Wine's property store
        # keeps nothing, so the calls are seen in its trace.
        status, _, err = wine.run(os.environ["QM_INSTALLER"], ["/S"],
                                  env={"WINEDEBUG": "-all,fixme+shell"}, timeout=120)
        self.assertEqual(status, 0, err)
        self.assertEqual(sorted(os.listdir(install_dir)), ["quillmere.exe", "uninstall.exe"])
        self.assertTrue(os.path.isfile(shortcut), shortcut)
        self.assertIn("propertystore_SetValue", err)
        self.assertIn("propertystore_Commit", err)
        status, out, _ = self.registry("query", UNINSTALL_KEY)
        self.assertEqual(status, 0)
        for value in ("DisplayName", "DisplayVersion", "UninstallString", "DisplayIcon"):
            self.assertIn(value, out)
        self.assertIn("0.1.0", out)

        installed = os.path.join(install_dir, "quillmere.exe")
        read = subprocess.run([os.environ["QM_STAMP_TOOL"], "--read", installed],
                              capture_output=True, text=True, check=True)
        self.assertEqual(read.stdout, "text: NSS\nkind: nsis\n")

        status, _, err = wine.run(os.path.join(install_dir, "uninstall.exe"), ["/S"], timeout=120)
        self.assertEqual(status, 0, err)
        wait_until_gone(install_dir)
        self.assertFalse(os.path.exists(install_dir))
        self.assertFalse(os.path.exists(shortcut))
        status, _, _ = self.registry("query", UNINSTALL_KEY)
        self.assertNotEqual(status, 0)

    def test_per_machine_installer_asks_for_elevation_and_installs_for_every_user(self):
        wine.require_display()
        folder = tempfile.mkdtemp(prefix="qm-installer-machine-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        with open(os.environ["QM_INSTALLER_BRAND"], encoding="utf-8") as f:
            brand = f.read() + "!define MACHINE_SCOPE\n"
        brand_file = os.path.join(folder, "brand.nsh")
        with open(brand_file, "w", encoding="utf-8") as f:
            f.write(brand)
        installer = os.path.join(folder, "setup.exe")
        subprocess.run(["makensis", "-V1", "-DBRAND=" + brand_file,
                        "-DSTAGING=" + os.environ["QM_INSTALLER_STAGING"],
                        "-DOUTFILE=" + installer, "-DICON=" + os.environ["QM_INSTALLER_ICON"],
                        os.environ["QM_INSTALLER_SCRIPT"]], check=True, capture_output=True)
        with open(installer, "rb") as f:
            manifest = re.search(rb"<requestedExecutionLevel[^>]*>", f.read())
        self.assertIsNotNone(manifest)
        self.assertIn(b'level="requireAdministrator"', manifest.group(0))

        install_dir = os.path.join(wine.prefix(), "drive_c", "Program Files", "quillmere")
        machine_key = UNINSTALL_KEY.replace("HKCU", "HKLM")
        status, _, err = wine.run(installer, ["/S"], timeout=120)
        self.assertEqual(status, 0, err)
        self.assertEqual(sorted(os.listdir(install_dir)), ["quillmere.exe", "uninstall.exe"])
        status, out, _ = self.registry("query", machine_key, "/v", "InstallLocation")
        self.assertEqual(status, 0)
        self.assertIn(r"C:\Program Files\quillmere", out)
        self.assertNotEqual(self.registry("query", UNINSTALL_KEY)[0], 0)

        status, _, err = wine.run(os.path.join(install_dir, "uninstall.exe"), ["/S"], timeout=120)
        self.assertEqual(status, 0, err)
        wait_until_gone(install_dir)
        self.assertFalse(os.path.exists(install_dir))
        self.assertNotEqual(self.registry("query", machine_key)[0], 0)


if __name__ == "__main__":
    wine.main()
