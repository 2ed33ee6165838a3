"""The signed apt repository that package.sh publishes (tools/apt/publish_apt_repository.py),
served over loopback to apt, which runs with state, cache and source folders of its own (the
machine's apt is not touched): apt sees version 1, then, once version 2 is published into a copy
of the repository, sees 2 as the candidate, keeps 1 listed and downloads 2 with its hashes
checked. A repository whose Packages was altered after signing, one signed by another key, and
one past its Valid-Until are each refused. The gpg keys are made here, in temporary folders.
"""
import datetime
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "apt"))
sys.path.insert(0, os.path.join(HERE, "..", "windows"))

import publish_apt_repository as publisher  # noqa: E402
import wine  # noqa: E402  (its main(): exit status 77 when nothing could run)

PACKAGE = "ledger-lark"


def make_gpg_home(folder, name):
    home = os.path.join(folder, name)
    os.makedirs(home, mode=0o700)
    subprocess.run(["gpg", "--homedir", home, "--batch", "--quiet", "--pinentry-mode",
                    "loopback", "--passphrase", "", "--quick-generate-key",
                    "%s <archive@ledgerlark.example>" % name, "rsa3072", "sign", "never"],
                   check=True, capture_output=True)
    return home


def make_deb(folder, version):
    root = os.path.join(folder, "root-" + version)
    os.makedirs(os.path.join(root, "DEBIAN"))
    os.makedirs(os.path.join(root, "usr", "share", "doc", PACKAGE))
    with open(os.path.join(root, "usr", "share", "doc", PACKAGE, "version"), "w") as f:
        f.write(version + "\n")
    with open(os.path.join(root, "DEBIAN", "control"), "w") as f:
        f.write("Package: %s\nVersion: %s\nArchitecture: amd64\nMaintainer: Ledger Lark Ltd "
                "<maintainers@ledgerlark.example>\nDescription: Books for small shops\n"
                % (PACKAGE, version))
    deb = os.path.join(folder, "%s_%s_amd64.deb" % (PACKAGE, version))
    subprocess.run(["dpkg-deb", "--root-owner-group", "--build", root, deb], check=True,
                   capture_output=True)
    return deb


class Server:
    """A web server on loopback serving one folder (which can be changed)."""

    def __init__(self):
        self.folder = None
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=server.folder, **kwargs)

            def log_message(self, *args):
                pass

            def send_head(self):
                # A file's modification time has whole seconds: a version published within the
                # second of the last must not be answered "not modified".
                if "If-Modified-Since" in self.headers:
                    del self.headers["If-Modified-Since"]
                return super().send_head()
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.address = "http://127.0.0.1:%d/" % self.httpd.server_address[1]

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Apt:
    """apt-get and apt-cache with every folder of their own, and one source: the repository
    at `address` with `keyring` as its Signed-By, as the branded package's source names it."""

    def __init__(self, folder, address, keyring):
        self.folder = folder
        for sub in ("apt.conf.d", "sources.list.d", "preferences.d", "trusted.gpg.d",
                    "state/lists/partial",
                    "cache/archives/partial", "log", "download"):
            os.makedirs(os.path.join(folder, sub), exist_ok=True)
        open(os.path.join(folder, "status"), "w").close()
        with open(os.path.join(folder, "sources.list.d", PACKAGE + ".sources"), "w") as f:
            f.write("Types: deb\nURIs: %s\nSuites: stable\nComponents: main\nArchitectures: amd64\n"
                    "Signed-By: %s\n" % (address, keyring))
        # apt's own configuration: not the machine's, which may turn checks off.
        self.config = os.path.join(folder, "apt.conf")
        with open(self.config, "w") as f:
            f.write('Dir::Etc::main "/dev/null";\nDir::Etc::Parts "%s";\n'
                    % os.path.join(folder, "apt.conf.d"))
        self.options = []
        for name, value in (
                ("Dir::Etc::SourceList", "/dev/null"),
                ("Dir::Etc::SourceParts", "sources.list.d"),
                ("Dir::Etc::Preferences", "/dev/null"),
                ("Dir::Etc::PreferencesParts", "preferences.d"),
                ("Dir::Etc::Trusted", "trusted.gpg"),
                ("Dir::Etc::TrustedParts", "trusted.gpg.d"),
                ("Dir::State", "state"), ("Dir::State::status", "status"),
                ("Dir::Cache", "cache"), ("Dir::Log", "log")):
            path = value if value.startswith("/") else os.path.join(folder, value)
            self.options += ["-o", "%s=%s" % (name, path)]
        self.options += ["-o", "APT::Sandbox::User=root", "-o", "Debug::NoLocking=1",
                         "-o", "APT::Architecture=amd64", "-o", "APT::Architectures=amd64",
                         "-o", "Acquire::Retries=0", "-o", "Acquire::Check-Valid-Until=true",
                         "-o", "Acquire::Check-Date=true", "-o", "Acquire::http::Pipeline-Depth=0"]

    def run(self, tool, *arguments, cwd=None):
        run = subprocess.run([tool] + self.options + list(arguments), capture_output=True,
                             text=True, cwd=cwd, timeout=120,
                             env=dict(os.environ, LC_ALL="C.UTF-8", APT_CONFIG=self.config))
        return run.returncode, run.stdout + run.stderr

    def candidate(self):
        _, output = self.run("apt-cache", "policy", PACKAGE)
        for line in output.splitlines():
            if line.strip().startswith("Candidate:"):
                return line.split(":", 1)[1].strip()
        return None


class SignedAptRepository(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for tool in ("gpg", "apt-get", "apt-cache", "dpkg-deb"):
            if not shutil.which(tool):
                raise unittest.SkipTest("no %s" % tool)
        cls.folder = tempfile.mkdtemp(prefix="qm-apt-")
        cls.home = make_gpg_home(cls.folder, "archive")
        cls.other_home = make_gpg_home(cls.folder, "other")
        cls.debs = {v: make_deb(cls.folder, v) for v in ("1.0.0", "2.0.0")}
        cls.server = Server()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        for home in (cls.home, cls.other_home):
            subprocess.run(["gpgconf", "--homedir", home, "--kill", "gpg-agent"],
                           capture_output=True)
        shutil.rmtree(cls.folder, ignore_errors=True)

    def publish(self, name, version, **options):
        out = os.path.join(self.folder, name)
        publisher.publish(out, self.debs[version], options.pop("home", self.home), PACKAGE,
                          "Ledger Lark Ltd", **options)
        return out

    def apt_for(self, repository, name):
        self.server.folder = repository
        keyring = os.path.join(self.folder, name + ".pgp")
        shutil.copyfile(os.path.join(self.publish_keyring_source, PACKAGE +
                                     "-archive-keyring.pgp"), keyring)
        return Apt(os.path.join(self.folder, "apt-" + name), self.server.address, keyring)

    def test_apt_sees_each_published_version_and_downloads_it_checked(self):
        first = self.publish("v1", "1.0.0")
        self.publish_keyring_source = first
        apt = self.apt_for(first, "updates")
        status, output = apt.run("apt-get", "update")
        self.assertEqual(status, 0, output)
        self.assertEqual(apt.candidate(), "1.0.0")

        second = self.publish("v2", "2.0.0", previous=first)
        self.server.folder = second
        status, output = apt.run("apt-get", "update")
        self.assertEqual(status, 0, output)
        self.assertEqual(apt.candidate(), "2.0.0")
        _, listing = apt.run("apt-cache", "madison", PACKAGE)
        self.assertIn("1.0.0", listing)
        download = os.path.join(apt.folder, "download")
        status, output = apt.run("apt-get", "download", PACKAGE, cwd=download)
        self.assertEqual(status, 0, output)
        self.assertEqual(os.listdir(download), ["%s_2.0.0_amd64.deb" % PACKAGE])

    def test_apt_refuses_an_altered_a_foreign_or_an_expired_repository(self):
        good = self.publish("good", "1.0.0")
        self.publish_keyring_source = good
        long_ago = datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(days=40)
        cases = [
            ("altered Packages", {}, "Hash Sum mismatch"),
            ("signed by another key", {"home": self.other_home}, "NO_PUBKEY"),
            ("past its Valid-Until", {"now": long_ago, "valid_days": 28}, "expired"),
        ]
        for name, options, message in cases:
            with self.subTest(name):
                repository = self.publish(name.replace(" ", "-"), "1.0.0", **options)
                if name == "altered Packages":
                    path = os.path.join(repository, publisher.SUITE, publisher.INDEX, "Packages")
                    with open(path) as f:
                        text = f.read()
                    with open(path, "w") as f:
                        f.write(text.replace("Version: 1.0.0", "Version: 9.0.0"))
                    os.remove(path + ".gz")
                apt = self.apt_for(repository, name.replace(" ", "-"))
                status, output = apt.run("apt-get", "update")
                self.assertNotEqual(status, 0, output)
                self.assertIn(message, output)
                self.assertIsNone(apt.candidate(), output)


if __name__ == "__main__":
    wine.main()
