"""Both Windows installers bring the WebView2 runtime, under Wine: with no runtime registered,
the NSIS installer and the .msi each fetch the bootstrapper (a stand-in served on loopback,
signed by a test signer whose authority the prefix trusts) and run it with /silent /install;
with the runtime registered they fetch nothing. runtime-setup.exe refuses a bootstrapper whose
signature does not verify or whose signer is another, and runs none of them; every failure is
one line saying what the user can do (with --report, as the .msi reports after its install, it
fetches nothing), and the install still finishes.

The test build takes the bootstrapper's address and signer from QUILLMERE_TEST_RUNTIME_*; the
shipped build has only Microsoft's."""
import os
import shutil
import subprocess
import tempfile
import unittest

import wine
from test_installer import wait_until_gone
from test_msi import IDENTIFIER, write_wxs
from test_update_check import Server

SIGNER = "Bootstrapper Test Signer"
CLIENTS_KEY = r"HKCU\Software\Microsoft\EdgeUpdate\Clients\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
FAILURE = "The WebView2 Runtime was not installed: "
ADVICE = (". Install it from https://developer.microsoft.com/microsoft-edge/webview2/ and start "
          "the program again.")


def openssl(folder, *args):
    subprocess.run(["openssl", *args], cwd=folder, check=True, capture_output=True)


def make_signers(folder):
    """A test authority (DER, to trust) and two code-signing certificates it issued: the
    accepted signer and another."""
    openssl(folder, "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key",
            "-out", "ca.pem", "-days", "2", "-subj", "/CN=Bootstrapper Test CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl(folder, "x509", "-in", "ca.pem", "-outform", "DER", "-out", "ca.der")
    with open(os.path.join(folder, "signing.ext"), "w") as f:
        f.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                "extendedKeyUsage=codeSigning\n")
    for name, subject in (("signer", SIGNER), ("other", "Someone Else")):
        openssl(folder, "req", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key",
                "-out", name + ".csr", "-subj", "/CN=%s/O=%s" % (subject, subject))
        openssl(folder, "x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                "-CAcreateserial", "-out", name + ".pem", "-days", "2", "-extfile", "signing.ext")


def signed(folder, signer):
    out = os.path.join(folder, "bootstrapper-%s.exe" % signer)
    subprocess.run(["osslsigncode", "sign", "-certs", os.path.join(folder, signer + ".pem"),
                    "-key", os.path.join(folder, signer + ".key"), "-h", "sha256", "-in",
                    os.environ["QM_STAND_IN_BOOTSTRAPPER"], "-out", out], check=True,
                   capture_output=True)
    with open(out, "rb") as f:
        return f.read()


class RuntimeBootstrapperTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        wine.require_display()
        cls.dir = tempfile.mkdtemp(prefix="qm-runtime-")
        make_signers(cls.dir)
        cls.ca = "Z:" + os.path.join(cls.dir, "ca.der").replace("/", "\\")
        status, _, err = wine.run(os.environ["QM_TRUST_ROOT"], ["add", cls.ca])
        assert status == 0, err
        good = signed(cls.dir, "signer")
        flipped = bytearray(good)
        flipped[len(flipped) // 3] ^= 0x01
        cls.server = Server()
        cls.server.files.update({"/bootstrapper.exe": good, "/flipped.exe": bytes(flipped),
                                 "/other-signer.exe": signed(cls.dir, "other")})
        cls.record = os.path.join(cls.dir, "record")
        cls.install_dir = os.path.join(wine.local_app_data(), "Programs", "quillmere")

    @classmethod
    def tearDownClass(cls):
        wine.run(os.environ["QM_TRUST_ROOT"], ["remove", cls.ca])
        cls.server.stop()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def setUp(self):
        self.server.requests.clear()
        if os.path.exists(self.record):
            os.remove(self.record)
        wine.run("reg", ["delete", CLIENTS_KEY, "/f"])
        self.addCleanup(wine.run, "reg", ["delete", CLIENTS_KEY, "/f"])

    def environment(self, path="/bootstrapper.exe"):
        return {"QUILLMERE_TEST_RUNTIME_BOOTSTRAPPER": self.server.origin + path,
                "QUILLMERE_TEST_RUNTIME_SIGNER": SIGNER,
                "QM_BOOTSTRAPPER_RECORD": "Z:" + self.record.replace("/", "\\")}

    def bootstrapper_runs(self):
        if not os.path.exists(self.record):
            return []
        with open(self.record, encoding="utf-8") as f:
            return f.read().splitlines()

    def install(self, kind, env):
        """Installs silently with the NSIS installer or the .msi, then removes it again."""
        if kind == "nsis":
            status, _, err = wine.run(os.environ["QM_INSTALLER"], ["/S"], env=env, timeout=120)
            self.assertEqual(status, 0, err)
            self.assertTrue(os.path.isfile(os.path.join(self.install_dir, "quillmere.exe")))
            status, _, err = wine.run(os.path.join(self.install_dir, "uninstall.exe"), ["/S"])
            wait_until_gone(self.install_dir)
        else:
            status, _, err = wine.run("msiexec", ["/i", os.environ["QM_MSI"], "/qn"], env=env,
                                      timeout=120)
            self.assertEqual(status, 0, err)
            self.assertTrue(os.path.isfile(os.path.join(self.install_dir, "quillmere.exe")))
            code = "{%s}" % write_wxs.code(IDENTIFIER, "user", "0.1.0")
            status, _, err = wine.run("msiexec", ["/x", code, "/qn"], timeout=120)
        self.assertEqual(status, 0, err)

    def test_each_installer_runs_the_checked_bootstrapper_only_where_the_runtime_is_missing(self):
        for kind in ("nsis", "msi"):
            with self.subTest(kind):
                self.setUp()
                self.install(kind, self.environment())
                self.assertEqual(self.server.requests, ["/bootstrapper.exe"])
                self.assertEqual(self.bootstrapper_runs(), ["/silent /install"])
                self.assertEqual(wine.run("reg", ["query", CLIENTS_KEY, "/v", "pv"])[0], 0)

                # The runtime is there now: a second install fetches nothing.
                self.server.requests.clear()
                self.install(kind, self.environment())
                self.assertEqual(self.server.requests, [])
                self.assertEqual(self.bootstrapper_runs(), ["/silent /install"])

    def test_a_bootstrapper_failing_its_check_is_not_run_and_the_failure_is_one_line(self):
        cases = (
            ("/flipped.exe", "its downloaded installer was refused and not run: its signature "
                             "does not verify"),
            ("/other-signer.exe", "its downloaded installer was refused and not run: it is "
                                  'signed by "Someone Else"'),
            ("/absent.exe", "downloading its installer from %s/absent.exe failed: 127.0.0.1 "
                            "answered 404" % self.server.origin),
        )
        for path, reason, arguments in [case + ([],) for case in cases] + [
                ("/bootstrapper.exe", "it is still missing after the installation", ["--report"])]:
            with self.subTest(path=path, arguments=arguments):
                status, out, _ = wine.run(os.environ["QM_RUNTIME_SETUP"], arguments,
                                          env=self.environment(path))
                self.assertEqual(status, 1)
                lines = out.splitlines()
                self.assertEqual(len(lines), 1, out)
                self.assertTrue(lines[0].startswith(FAILURE + reason), lines[0])
                self.assertTrue(lines[0].endswith(ADVICE), lines[0])
                self.assertEqual(self.bootstrapper_runs(), [])
        self.assertEqual(self.server.requests.count("/bootstrapper.exe"), 0,
                         "--report fetched the bootstrapper")
        # Offline (nothing answers) or refused, each installer finishes all the same.
        self.install("nsis", self.environment("/flipped.exe"))
        self.install("msi", dict(self.environment(), QUILLMERE_TEST_RUNTIME_BOOTSTRAPPER=
                                 "http://127.0.0.1:9/bootstrapper.exe"))
        self.assertEqual(self.bootstrapper_runs(), [])


if __name__ == "__main__":
    wine.main()
