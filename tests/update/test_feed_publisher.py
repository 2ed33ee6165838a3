"""The feed publisher (tools/update-feed, scripts/package.sh and scripts/update-feed.sh) against
the program's own checks (update_feed_probe): a feed it writes passes them with the installer it
names for each package kind, and the NSIS one for versions that read a single installer; a
re-signed one carries the next serial and roll-out, and a feed signed by another key,
or a key the brand does not trust or one inside the checkout, does not get through.

  test_feed_publisher.py PROBE
"""
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.normpath(os.path.join(HERE, "..", ".."))
FEED_TOOL = os.path.join(SOURCE_DIR, "tools", "update-feed", "update_feed.py")
FOR_INSTALLER = os.path.join(SOURCE_DIR, "tools", "update-feed", "feed-for-installer.sh")
RESIGN = os.path.join(SOURCE_DIR, "scripts", "update-feed.sh")
PROBE = None
FEED_URL = "https://updates.example.org/app/update/stable.json"


def run(*command, check=True):
    result = subprocess.run(command, capture_output=True, text=True)
    if check and result.returncode != 0:
        raise AssertionError("%s failed: %s%s" % (command[0], result.stdout, result.stderr))
    return result


class FeedPublisherTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="qm-feed-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.keys = {}
        for name in ("publisher", "stranger"):
            private = os.path.join(self.dir, name + ".pem")
            run("openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256",
                "-out", private)
            der = os.path.join(self.dir, name + ".der")
            run("openssl", "pkey", "-in", private, "-pubout", "-outform", "DER", "-out", der)
            with open(der, "rb") as f:
                self.keys[name] = (private, der, base64.b64encode(f.read()).decode())
        self.dist = os.path.join(self.dir, "dist")
        os.makedirs(self.dist)
        self.installers = {}
        for kind, name in (("nsis", "ledger-lark-2.0.0-setup.exe"), ("msi", "ledger-lark-2.0.0.msi"),
                           ("appimage", "ledger-lark-2.0.0-x86_64.AppImage")):
            self.installers[kind] = os.path.join(self.dist, name)
            with open(self.installers[kind], "wb") as f:
                f.write(os.urandom(4096))
        self.installer = self.installers["nsis"]
        self.brand_env = os.path.join(self.dir, "brand.env")
        with open(self.brand_env, "w") as f:
            f.write("QM_IDENTIFIER=org.ledgerlark.desk\nQM_VERSION=2.0.0\n"
                    "QM_UPDATE_FEED_URL=%s\nQM_UPDATE_CHANNEL=stable\n"
                    "QM_UPDATE_PUBLIC_KEYS='%s'\n" % (FEED_URL, self.keys["publisher"][2]))
        self.feed = os.path.join(self.dist, "update", "stable.json")

    def publish(self, key="publisher", *extra, kinds=("nsis",)):
        return run(FOR_INSTALLER, self.brand_env, self.dist,
                   *["%s=%s" % (kind, self.installers[kind]) for kind in kinds], "--key",
                   self.keys[key][0], *extra, check=False)

    def probe(self, feed, key="publisher", version="1.0.0", kind="nsis", installer=None):
        return run(PROBE, feed, installer or self.installers.get(kind, self.installer),
                   "org.ledgerlark.desk", "stable", version, FEED_URL, kind, self.keys[key][1],
                   check=False)

    def payload(self, feed):
        with open(feed) as f:
            return json.loads(base64.b64decode(json.load(f)["payload"]))

    def test_a_published_feed_passes_the_programs_checks(self):
        published = self.publish()
        self.assertEqual(published.returncode, 0, published.stderr)
        result = self.probe(self.feed)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertIn("the download is verified", result.stdout)
        payload = self.payload(self.feed)
        self.assertEqual(payload["url"], "https://updates.example.org/app/ledger-lark-2.0.0-setup.exe")
        self.assertEqual(payload["rollout"], 100)
        # The program already at 2.0.0 is offered nothing.
        self.assertIn("no newer version", self.probe(self.feed, version="2.0.0").stdout)

    def test_each_kind_takes_its_own_installer(self):
        published = self.publish(kinds=("nsis", "msi", "appimage"))
        self.assertEqual(published.returncode, 0, published.stderr)
        for kind in ("nsis", "msi", "appimage", ""):
            result = self.probe(self.feed, kind=kind)
            self.assertIn("the download is verified", result.stdout, kind)
        # Another kind's file is not the one the feed names for this kind.
        wrong = self.probe(self.feed, kind="msi", installer=self.installers["appimage"])
        self.assertIn("differs from the feed's", wrong.stdout)
        payload = self.payload(self.feed)
        self.assertEqual(payload["installers"]["msi"]["url"],
                         "https://updates.example.org/app/ledger-lark-2.0.0.msi")
        self.assertEqual(payload["url"], payload["installers"]["nsis"]["url"])

        # Without an NSIS installer, a version that reads only the payload's own installer finds
        # none, and an NSIS install is offered nothing.
        self.assertEqual(self.publish(kinds=("msi",)).returncode, 0)
        self.assertNotIn("url", self.payload(self.feed))
        self.assertIn("names no installer for this program's package kind",
                      self.probe(self.feed, kind="nsis").stdout)
        self.assertEqual(self.probe(self.feed, kind="msi").returncode, 0)

    def test_resigned_feed_takes_the_next_serial_and_another_key_fails(self):
        self.assertEqual(self.publish("publisher", "--rollout", "10").returncode, 0)
        first = self.payload(self.feed)
        resigned = os.path.join(self.dir, "resigned.json")
        result = run(RESIGN, "--feed", self.feed, "--out", resigned, "--key",
                     self.keys["publisher"][0], "--rollout", "0", check=False)
        self.assertEqual(result.returncode, 0, result.stderr)
        second = self.payload(resigned)
        self.assertEqual((second["serial"], second["rollout"]), (first["serial"] + 1, 0))
        self.assertEqual(second["sha256"], first["sha256"])
        self.assertEqual(self.probe(resigned).returncode, 0)

        by_stranger = os.path.join(self.dir, "stranger.json")
        run(RESIGN, "--feed", self.feed, "--out", by_stranger, "--key", self.keys["stranger"][0],
            "--rollout", "100")
        result = self.probe(by_stranger)
        self.assertEqual(result.returncode, 1)
        self.assertIn("no valid signature by a trusted key", result.stdout)

        previous = os.path.join(self.dir, "previous.json")
        shutil.copy(self.feed, previous)
        self.assertEqual(self.publish("publisher", "--previous-feed", previous).returncode, 0)
        self.assertEqual(self.payload(self.feed)["serial"], first["serial"] + 1)

    def test_an_untrusted_key_or_one_in_the_checkout_is_refused(self):
        refused = self.publish("stranger")
        self.assertEqual(refused.returncode, 1)
        self.assertIn("is not one of the brand's updates.publicKeys", refused.stderr)
        self.assertFalse(os.path.exists(self.feed))
        self.assertEqual(self.publish().returncode, 0)

        inside = tempfile.mkdtemp(prefix="qm-key-", dir=os.path.join(SOURCE_DIR, "build"))
        self.addCleanup(shutil.rmtree, inside, ignore_errors=True)
        key = shutil.copy(self.keys["publisher"][0], inside)
        result = run(sys.executable, FEED_TOOL, "resign", "--feed", self.feed, "--out",
                     os.path.join(self.dir, "x.json"), "--key", key, "--rollout", "5", check=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn("is inside the checkout", result.stderr)


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main()
