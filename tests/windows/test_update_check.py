"""The Windows program's update check under Wine, against feeds served on loopback: a feed the
publisher tools write (tools/update-feed) gets its installer downloaded into the data folder,
verified and held open so nothing can change it; each attack stops the check with its own log
line and leaves no installer behind.

Only a test build takes plain http, and only to this computer; the shipped build takes https.
"""
import base64
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

import wine

SOURCE_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FEED_TOOL = os.path.join(SOURCE_DIR, "tools", "update-feed", "update_feed.py")
PRODUCT = "org.ledgerlark.desk"
OWN_VERSION = "1.0.0"


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


class Server:
    """A loopback HTTP server answering GET with the bytes of `files` by path; `requests` lists
    the paths asked for. A path in `redirects` answers 302 to its address; one in `stalls` sends
    that many bytes of its file (None: not even the headers) and then nothing until the server
    stops."""

    def __init__(self):
        files = self.files = {}
        requests = self.requests = []
        redirects = self.redirects = {}
        stalls = self.stalls = {}
        stopping = self.stopping = threading.Event()

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                requests.append(self.path)
                if self.path in redirects:
                    self.send_response(302)
                    self.send_header("Location", redirects[self.path])
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                if self.path in stalls:
                    sent = stalls[self.path]
                    if sent is not None:
                        body = files[self.path]
                        self.send_response(200)
                        self.send_header("Content-Length", str(len(body)))
                        self.end_headers()
                        self.wfile.write(body[:sent])
                        self.wfile.flush()
                    stopping.wait(60)
                    return
                body = files.get(self.path)
                if body is None:
                    self.send_response(404)
                    self.end_headers()
                    return
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.origin = "http://127.0.0.1:%d" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.stopping.set()
        self.server.shutdown()
        self.server.server_close()


def make_keys(folder, names):
    """A P-256 key pair of each name in `folder`: {name: (private PEM path, public DER path)}."""
    keys = {}
    for name in names:
        private = os.path.join(folder, name + ".pem")
        subprocess.run(["openssl", "genpkey", "-algorithm", "EC", "-pkeyopt",
                        "ec_paramgen_curve:P-256", "-out", private], check=True,
                       capture_output=True)
        der = os.path.join(folder, name + ".der")
        subprocess.run(["openssl", "pkey", "-in", private, "-pubout", "-outform", "DER",
                        "-out", der], check=True, capture_output=True)
        keys[name] = (private, der)
    return keys


class UpdateCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="qm-update-")
        cls.keys = make_keys(cls.dir, ("publisher", "stranger"))
        cls.installer = b"MZ" + os.urandom(100 * 1024)
        cls.installer_path = os.path.join(cls.dir, "setup.exe")
        with open(cls.installer_path, "wb") as f:
            f.write(cls.installer)
        cls.server = Server()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.dir, ignore_errors=True)

    def setUp(self):
        self.data = tempfile.mkdtemp(prefix="data-", dir=self.dir)

    def feed(self, name, key="publisher", version="2.0.0", url=None, previous=None, **options):
        """Writes a feed with the publisher's tool and serves it at /<name>.json."""
        out = os.path.join(self.dir, name + ".json")
        args = [sys.executable, FEED_TOOL, "write", "--key", self.keys[key][0], "--product",
                options.pop("product", PRODUCT), "--channel", options.pop("channel", "stable"),
                "--version", version, "--installer", self.installer_path,
                "--url", url or self.server.origin + "/setup.exe", "--out", out]
        if previous:
            args += ["--previous-feed", os.path.join(self.dir, previous + ".json")]
        for option, value in options.items():
            args += ["--" + option.replace("_", "-"), str(value)]
        subprocess.run(args, check=True, capture_output=True)
        with open(out, "rb") as f:
            self.server.files["/%s.json" % name] = f.read()
        return out

    def check(self, name, start="scheduled", env=None):
        status, out, err = wine.run(os.environ["QM_UPDATE_CHECK_PROBE"], [
            self.server.origin + "/%s.json" % name, windows_path(self.data), PRODUCT, "stable",
            OWN_VERSION, start, windows_path(self.keys["publisher"][1])], env=env, timeout=120)
        self.assertIn(status, (0, 1), err)
        return status, out

    def installers_left(self):
        return sorted(n for n in os.listdir(self.data) if n.startswith("update-2"))

    def test_a_published_release_is_downloaded_verified_and_held(self):
        self.server.files["/setup.exe"] = self.installer
        self.feed("good")
        status, out = self.check("good")
        self.assertEqual(status, 0, out)
        self.assertIn("update: %s 2.0.0 is ready" % PRODUCT, out)
        self.assertTrue(out.strip().endswith(" held"), out)
        with open(os.path.join(self.data, "update-2.0.0.exe"), "rb") as f:
            self.assertEqual(f.read(), self.installer)
        with open(os.path.join(self.data, "update-state")) as f:
            self.assertTrue(f.read().startswith("highest-serial "))

    def test_each_attack_stops_the_check_and_leaves_no_installer(self):
        self.server.files["/setup.exe"] = self.installer
        self.server.files["/tampered.exe"] = self.installer[:-1] + b"!"
        self.server.files["/short.exe"] = self.installer[:-10]
        self.server.files["/long.exe"] = self.installer + os.urandom(128 * 1024)

        self.feed("signed-by-stranger", key="stranger")
        with open(self.feed("to-tamper"), "rb") as f:
            envelope = json.load(f)
        payload = json.loads(base64.b64decode(envelope["payload"]))
        payload["url"] = self.server.origin + "/tampered.exe"
        envelope["payload"] = base64.b64encode(json.dumps(payload).encode()).decode()
        self.server.files["/tampered-payload.json"] = json.dumps(envelope).encode()
        self.feed("other-product", product="org.example.other")
        self.feed("other-channel", channel="beta")
        self.feed("expired", expires_days=-1)
        self.feed("downgrade", version="0.9.0")
        self.feed("same-version", version=OWN_VERSION)
        self.feed("outside-rollout", rollout=0)
        self.feed("tampered-installer", url=self.server.origin + "/tampered.exe")
        self.feed("short-installer", url=self.server.origin + "/short.exe")
        self.feed("oversize-installer", url=self.server.origin + "/long.exe")
        self.feed("other-origin", url="http://127.0.0.2:%s/setup.exe" %
                  self.server.origin.rsplit(":", 1)[1])
        self.feed("https-elsewhere", url="https://updates.example/setup.exe")
        cases = [
            ("signed-by-stranger", "no valid signature by a trusted key"),
            ("tampered-payload", "no valid signature by a trusted key"),
            ("other-product", "for another product"),
            ("other-channel", "for another channel"),
            ("expired", "has expired"),
            ("downgrade", "no newer version"),
            ("same-version", "no newer version"),
            ("outside-rollout", "not yet in the roll-out"),
            ("tampered-installer", "SHA-256 differs"),
            ("short-installer", "shorter than the feed says"),
            ("oversize-installer", "larger than the feed says"),
            ("other-origin", "download address"),
            ("https-elsewhere", "download address"),
        ]
        for name, line in cases:
            with self.subTest(name):
                status, out = self.check(name)
                self.assertEqual(status, 1, out)
                self.assertIn(line, out)
                self.assertEqual(self.installers_left(), [])

    def test_redirects_are_followed_only_to_allowed_origins(self):
        origin = self.server.origin
        elsewhere = "http://127.0.0.2:%s/setup.exe" % origin.rsplit(":", 1)[1]
        self.server.files["/setup.exe"] = self.installer
        self.server.redirects.update({
            "/moved.json": "/moved-to.json",  # the feed itself moved, on its own origin
            "/release/setup.exe": origin + "/setup.exe",
            "/elsewhere.exe": elsewhere,
            "/to-file.exe": "file:///C:/windows/notepad.exe",
            "/loop.exe": "/loop.exe",
        })
        self.feed("moved-to", url=origin + "/release/setup.exe")
        status, out = self.check("moved")
        self.assertEqual(status, 0, out)
        self.assertIn("is ready", out)
        cases = [
            ("elsewhere", "redirected elsewhere than https on the feed's or an allowed origin"),
            ("to-file", "redirected elsewhere than https on the feed's or an allowed origin"),
            ("loop", "redirected too many times"),
        ]
        for name, line in cases:
            with self.subTest(name):
                self.data = tempfile.mkdtemp(prefix="data-", dir=self.dir)
                self.feed(name, url=origin + "/%s.exe" % name)
                status, out = self.check(name)
                self.assertEqual(status, 1, out)
                self.assertIn(line, out)
                self.assertEqual(self.installers_left(), [])

    def test_a_stalled_server_times_the_check_out(self):
        self.server.files["/stalled.exe"] = self.installer
        self.server.stalls.update({"/stalled-feed.json": None, "/stalled.exe": 1000})
        self.feed("stalled-feed")
        self.feed("stalled-download", url=self.server.origin + "/stalled.exe")
        for name in ("stalled-feed", "stalled-download"):
            with self.subTest(name):
                status, out = self.check(name, env={"QM_PROBE_WAIT_MS": "1500"})
                self.assertEqual(status, 1, out)
                self.assertIn("timed out", out)
                self.assertEqual(self.installers_left(), [])

    def test_replayed_feed_and_roll_out_started_by_the_user(self):
        self.server.files["/setup.exe"] = self.installer
        self.feed("older", rollout=0)
        self.feed("newer", previous="older", rollout=0)
        self.assertIn("not yet in the roll-out", self.check("newer")[1])
        # The user's own check ignores the roll-out.
        self.assertEqual(self.check("newer", start="user")[0], 0)
        # Once the newer feed was seen, the older one is a replay.
        status, out = self.check("older", start="user")
        self.assertEqual(status, 1)
        self.assertIn("older than one already seen", out)


if __name__ == "__main__":
    wine.main()
