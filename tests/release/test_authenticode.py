"""Signing a Windows file with scripts/windows/sign-file.sh, each way package.sh offers: a key
on a PKCS#11 token (SoftHSM), a PKCS#12 file, and a company's own signing command; the PIN or
password from a file or from the environment. Each signed file verifies against the test
authority and not against another one; a flipped byte breaks it; a failed signing stops with
the tool's message and leaves the file as it was.

The file signed is a small Windows program built here with mingw-w64; the keys are made by
signing_keys.py in a temporary folder. Tests skip when osslsigncode, SoftHSM or mingw-w64 is
missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SIGN_FILE = os.path.join(HERE, "..", "..", "scripts", "windows", "sign-file.sh")
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "windows"))

import signing_keys  # noqa: E402
import wine  # noqa: E402  (its main(): exit status 77 when nothing could run)

COMPILER = "x86_64-w64-mingw32-gcc-posix"


def verifies(path, authority):
    return subprocess.run(["osslsigncode", "verify", "-CAfile", authority, "-in", path],
                          capture_output=True).returncode == 0


class SignFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for tool in ("osslsigncode", "softhsm2-util", COMPILER, "openssl"):
            if not shutil.which(tool):
                raise unittest.SkipTest("no %s" % tool)
        if not os.path.exists(signing_keys.MODULE):
            raise unittest.SkipTest("no %s" % signing_keys.MODULE)
        cls.folder = tempfile.mkdtemp(prefix="qm-signing-")
        cls.keys = os.path.join(cls.folder, "keys")
        cls.softhsm_conf = signing_keys.make(cls.keys)
        source = os.path.join(cls.folder, "program.c")
        with open(source, "w") as f:
            f.write("int main(void) { return 0; }\n")
        cls.program = os.path.join(cls.folder, "program.exe")
        subprocess.run([COMPILER, "-o", cls.program, source], check=True)
        # The company's own tool: here osslsigncode with the key file, signing in place.
        cls.command = os.path.join(cls.folder, "company-sign")
        with open(cls.command, "w") as f:
            f.write('#!/bin/sh\nset -e\nosslsigncode sign -pkcs12 "%s" -readpass "%s" '
                    '-in "$1" -out "$1.signed" >/dev/null\nmv "$1.signed" "$1"\n'
                    % (cls.key("signing.p12"), cls.key("password")))
        os.chmod(cls.command, 0o755)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def key(cls, name):
        return os.path.join(cls.keys, name)

    def ways(self):
        """(name, environment) of each way of signing."""
        pkcs11 = {"QM_SIGNING_METHOD": "pkcs11", "QM_SIGNING_MODULE": signing_keys.MODULE,
                  "QM_SIGNING_KEY": signing_keys.KEY_URI,
                  "QM_SIGNING_CERT": self.key("chain.pem"), "SOFTHSM2_CONF": self.softhsm_conf}
        pkcs12 = {"QM_SIGNING_METHOD": "pkcs12", "QM_SIGNING_PKCS12": self.key("signing.p12")}
        return [
            ("token, PIN file", dict(pkcs11, QM_SIGNING_PIN_FILE=self.key("pin"))),
            ("token, QM_SIGN_PIN", dict(pkcs11, QM_SIGN_PIN=signing_keys.PIN)),
            ("key file, password file", dict(pkcs12,
                                             QM_SIGNING_PASSWORD_FILE=self.key("password"))),
            ("key file, QM_SIGN_PASSWORD", dict(pkcs12, QM_SIGN_PASSWORD=signing_keys.PASSWORD)),
            ("command", {"QM_SIGNING_METHOD": "command", "QM_SIGNING_COMMAND": self.command,
                         "QM_SIGNING_CERT": self.key("chain.pem")}),
        ]

    def sign(self, environment, name="signed.exe"):
        """(status, output) of signing a fresh copy of the program, and the copy's path."""
        path = os.path.join(self.folder, name)
        shutil.copyfile(self.program, path)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("QM_SIGN") and k != "SOFTHSM2_CONF"}
        env.update(environment)
        run = subprocess.run([SIGN_FILE, path, "program"], env=env, capture_output=True,
                             text=True, timeout=120)
        return run.returncode, run.stdout + run.stderr, path

    def test_each_way_signs_a_file_that_verifies_only_against_its_authority(self):
        for name, environment in self.ways():
            with self.subTest(name):
                status, output, path = self.sign(environment)
                self.assertEqual(status, 0, output)
                self.assertIn("signer: " + signing_keys.SIGNER, output)
                self.assertTrue(verifies(path, self.key("ca.pem")))
                self.assertFalse(verifies(path, self.key("other-ca.pem")))
                with open(path, "r+b") as f:
                    f.seek(os.path.getsize(self.program) // 2)
                    byte = f.read(1)
                    f.seek(-1, os.SEEK_CUR)
                    f.write(bytes([byte[0] ^ 0xFF]))
                self.assertFalse(verifies(path, self.key("ca.pem")))

    def test_a_failed_signing_stops_with_the_tools_message_and_leaves_the_file(self):
        ways = dict(self.ways())
        wrong_pin = os.path.join(self.folder, "wrong-pin")
        with open(wrong_pin, "w") as f:
            f.write("0000\n")
        cases = [
            ("wrong PIN", dict(ways["token, PIN file"], QM_SIGNING_PIN_FILE=wrong_pin),
             "PIN incorrect"),
            ("wrong password", dict(ways["key file, QM_SIGN_PASSWORD"],
                                    QM_SIGN_PASSWORD="not it"), "mac verify failure"),
            ("command fails", dict(ways["command"], QM_SIGNING_COMMAND="sh -c 'echo no "
                                   "card >&2; exit 3' sign"), "no card"),
            # A command that signs with a key the given chain does not hold.
            ("other chain", dict(ways["command"], QM_SIGNING_CERT=self.key("other-ca.pem")),
             "does not verify against its certificate's chain"),
        ]
        with open(self.program, "rb") as f:
            unsigned = f.read()
        for name, environment, message in cases:
            with self.subTest(name):
                status, output, path = self.sign(environment)
                self.assertNotEqual(status, 0, output)
                self.assertIn(message, output)
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), unsigned)


if __name__ == "__main__":
    wine.main()
