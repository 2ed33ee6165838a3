"""Brand files as the configure step reads them (tools/brand/make_brand_files.py): a good brand
gives its values and files; each broken rule stops with a message naming the field and the rule
and writes nothing."""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_DIR = os.path.normpath(os.path.join(HERE, "..", ".."))
GENERATOR = os.path.join(SOURCE_DIR, "tools", "brand", "make_brand_files.py")
MSI_SOURCE = os.path.join(SOURCE_DIR, "packaging", "windows", "msi", "write_wxs.py")
sys.path.insert(0, os.path.dirname(GENERATOR))

from brand_file import BrandError, read_brand, slug_of  # noqa: E402

GOOD = {
    "productName": "Ledger Lärk",
    "identifier": "org.ledgerlark.desk",
    "version": "2.3.1",
    "publisher": "Ledger Lark Ltd",
    "description": "Books for small shops",
    "homepage": "https://ledgerlark.example",
    "hostedAppUrl": "https://app.ledgerlark.example",
    "icon": "lark.svg",
}
# Public keys (a P-256 one and, refused, a P-384 one); their private halves were never kept.
P256_KEY = ("MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEy1o2LHonHyRlG5lyH+k5bUhyxu9uD/lR9TWpxaTjESI6l+XGmkqCo"
            "EG/IEqrL7cLikK7VuXXWG6/gg4oTS0W4w==")
P384_KEY = ("MHYwEAYHKoZIzj0CAQYFK4EEACIDYgAED2XBPYaO3Xh+1JPsEB9XY2F5C5ItVIkGJkcp466J2ioDFK9SYMcUguzWT"
            "clWzOyRjADvoIXrFUMATyFSxH+SGT/VOQ8CCHvqBjIU7SHmrcbH0cdjMJZomoWnXhGaQOhE")
UPDATES = {"feedUrl": "https://updates.ledgerlark.example/feed/stable.json",
           "publicKeys": [P256_KEY]}
SVG = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1"><rect width="1" height="1"/></svg>'


def png(width, height):
    """A blank RGBA PNG of the given size."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))
    rows = b"".join(b"\0" + b"\0" * 4 * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


# (what is wrong, changes to GOOD (None removes the field), the field named, words of the rule)
BAD_BRANDS = [
    ("unknown field", {"colour": "red"}, "colour", "is not a field"),
    ("missing field", {"publisher": None}, "publisher", "is missing"),
    ("name of the wrong type", {"productName": 7}, "productName", "must be a text"),
    ("empty name", {"productName": ""}, "productName", "1 to 64"),
    ("name too long", {"productName": "L" * 65}, "productName", "1 to 64"),
    ("control character in the name", {"productName": "Ledger\tLark"}, "productName",
     "control characters"),
    ("file-name character in the name", {"productName": "Ledger/Lark"}, "productName",
     '< > : " / \\ | ? *'),
    ("name without Latin letters", {"productName": "帳簿"}, "productName",
     "two Latin letters or digits"),
    ("one-label identifier", {"identifier": "ledgerlark"}, "identifier", "reverse-domain"),
    ("identifier label starting with a digit", {"identifier": "org.9lark"}, "identifier",
     "starting with a letter"),
    ("two-part version", {"version": "2.3"}, "version", "major.minor.patch"),
    ("version part over 65535", {"version": "2.65536.0"}, "version", "0 to 65535"),
    ("publisher with a line break", {"publisher": "Ledger\nLark"}, "publisher", "line break"),
    ("description with a quote", {"description": 'The "best"'}, "description", "double quote"),
    ("homepage not http", {"homepage": "ftp://ledgerlark.example"}, "homepage", "https://"),
    ("hosted app with a path", {"hostedAppUrl": "https://app.example/x"}, "hostedAppUrl",
     "no path"),
    ("hosted app on plain http", {"hostedAppUrl": "http://127.0.0.1:8080"}, "hostedAppUrl",
     "QM_ALLOW_LOOPBACK_HTTP"),
    ("icon missing", {"icon": "gone.svg"}, "icon", "there is no file"),
    ("icon not a picture", {"icon": "brand.json"}, "icon", "an SVG picture or"),
    ("icon PNG too small", {"icon": "small.png"}, "icon", "it is 128 by 128 pixels"),
    ("icon PNG not square", {"icon": "wide.png"}, "icon", "it is 512 by 256 pixels"),
    ("switch not a boolean", {"singleInstance": "yes"}, "singleInstance", "true or false"),
    ("scheme the system owns", {"deepLinkScheme": "https"}, "deepLinkScheme", "already handles"),
    ("updates not an object", {"updates": "yes"}, "updates", "must be an object"),
    ("updates with an unknown field", {"updates": dict(UPDATES, key="x")}, "updates.key",
     "is not a field of updates"),
    ("updates without keys", {"updates": {"feedUrl": UPDATES["feedUrl"]}}, "updates.publicKeys",
     "is missing"),
    ("feed on plain http", {"updates": dict(UPDATES, feedUrl="http://updates.example/f.json")},
     "updates.feedUrl", "https://"),
    ("no key", {"updates": dict(UPDATES, publicKeys=[])}, "updates.publicKeys", "one to three"),
    ("four keys", {"updates": dict(UPDATES, publicKeys=[P256_KEY] * 4)}, "updates.publicKeys",
     "one to three"),
    ("key not base64", {"updates": dict(UPDATES, publicKeys=["not a key"])},
     "updates.publicKeys", "P-256"),
    ("key of another curve", {"updates": dict(UPDATES, publicKeys=[P384_KEY])},
     "updates.publicKeys", "P-256"),
    ("channel with a slash", {"updates": dict(UPDATES, channel="../beta")}, "updates.channel",
     "lower-case letters"),
    ("download origin with a path",
     {"updates": dict(UPDATES, downloadOrigins=["https://cdn.example/x"])},
     "updates.downloadOrigins", "no path"),
    ("scheme with an upper-case letter", {"deepLinkScheme": "Lark"}, "deepLinkScheme",
     "lower-case letter"),
    ("install scope neither user nor machine", {"windowsInstallScope": "everyone"},
     "windowsInstallScope", '"user"'),
    ("apt repository on plain http", {"aptRepository": "http://apt.ledgerlark.example"},
     "aptRepository", "https://"),
    ("apt repository with a query", {"aptRepository": "https://apt.ledgerlark.example/?x=1"},
     "aptRepository", "no space, quote, query"),
    ("rpm repository on plain http", {"rpmRepository": "http://rpm.ledgerlark.example"},
     "rpmRepository", "https://"),
    ("package kinds not a list", {"packageKinds": "deb"}, "packageKinds", "must be a list"),
    ("no package kind", {"packageKinds": []}, "packageKinds", "one or more"),
    ("unknown package kind", {"packageKinds": ["deb", "snap"]}, "packageKinds", '"appimage"'),
    ("package kind twice", {"packageKinds": ["rpm", "rpm"]}, "packageKinds", "none twice"),
]


class BrandFileTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="qm-brand-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        files = {"lark.svg": SVG.encode(), "small.png": png(128, 128), "wide.png": png(512, 256),
                 "square.png": png(256, 256)}
        for name, data in files.items():
            with open(os.path.join(self.dir, name), "wb") as f:
                f.write(data)
        self.out = os.path.join(self.dir, "out")

    def write_brand(self, changes=None, raw=None):
        brand = dict(GOOD)
        for key, value in (changes or {}).items():
            if value is None:
                brand.pop(key)
            else:
                brand[key] = value
        path = os.path.join(self.dir, "brand.json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(raw if raw is not None else json.dumps(brand, ensure_ascii=False))
        return path

    def generate(self, changes=None):
        return subprocess.run([sys.executable, GENERATOR, "--out", self.out, "--source-dir",
                               SOURCE_DIR, "--icon-dir", "/icons", "--brand",
                               self.write_brand(changes)], capture_output=True, text=True)

    def refusal(self, changes=None, raw=None):
        with self.assertRaises(BrandError) as raised:
            read_brand(self.write_brand(changes, raw))
        return str(raised.exception)

    def read(self, name):
        with open(os.path.join(self.out, name), encoding="utf-8") as f:
            return f.read()

    def test_each_broken_rule_names_its_field_and_rule(self):
        for what, changes, field, rule in BAD_BRANDS:
            with self.subTest(what):
                message = self.refusal(changes)
                self.assertIn('"%s"' % field, message)
                self.assertIn(rule, message)
        for raw, message in (("{", "it is not JSON"), ("[]", "one JSON object")):
            with self.subTest(raw):
                self.assertIn(message, self.refusal(raw=raw))

    def test_a_broken_brand_stops_the_generator_before_it_writes_anything(self):
        result = self.generate({"version": "2.3"})
        self.assertEqual(result.returncode, 1)
        self.assertTrue(result.stderr.startswith("brand file %s: \"version\" \"2.3\": must be "
                                                 "major.minor.patch" % os.path.join(
                                                     self.dir, "brand.json")), result.stderr)
        self.assertFalse(os.path.exists(self.out), "files written for a broken brand")

    def test_good_brand_reaches_every_generated_file(self):
        result = self.generate({"icon": "square.png", "deepLinkScheme": "ledger+lark",
                                "rememberWindow": True, "windowsInstallScope": "machine",
                                "updates": dict(UPDATES, downloadOrigins=["https://cdn.example"])})
        self.assertEqual(result.returncode, 0, result.stderr)
        values = self.read("values.cmake")
        for line in ("set(QM_SLUG ledger-lark)", "set(QM_VERSION 2.3.1)",
                     "set(QM_BRAND_REMEMBER_WINDOW ON)", "set(QM_BRAND_SINGLE_INSTANCE ON)",
                     "set(QM_BRAND_DEEP_LINK_SCHEME [==[ledger+lark]==])",
                     "set(QM_BRAND_ICON [==[%s]==])" % os.path.join(self.dir, "square.png")):
            self.assertIn(line, values)
        self.assertIn('kName = "Ledger L\\303\\244rk"', self.read("include/config/product.h"))
        updates = self.read("include/config/updates.h")
        for value in ('kFeedUrl = "%s"' % UPDATES["feedUrl"], 'kChannel = "stable"',
                      'kPublicKeys = {"%s"}' % P256_KEY, 'kDownloadOrigins = {"https://cdn.example"}'):
            self.assertIn(value, updates)
        self.assertIn("QM_UPDATE_CHANNEL=stable", self.read("brand.env"))
        version = self.read("include/version_strings.h")
        self.assertIn("QM_VERSION_NUMBERS 2,3,1,0", version)
        self.assertIn('QM_ORIGINAL_FILENAME "ledger-lark.exe"', version)
        self.assertIn('!define DEEP_LINK_SCHEME "ledger+lark"', self.read("nsis/brand.nsh"))
        self.assertIn("!define MACHINE_SCOPE\n", self.read("nsis/brand.nsh"))
        self.assertIn("set(QM_WINDOWS_INSTALL_SCOPE machine)", values)
        entry = self.read("deb/app.desktop")
        self.assertIn("Exec=ledger-lark %u\n", entry)
        self.assertIn("MimeType=x-scheme-handler/ledger+lark;\n", entry)
        for name in ("deb/control.in", "deb/changelog.in", "deb/copyright",
                     "deb/manual-page.1", "deb/app.desktop", "deb/app.metainfo.xml"):
            self.assertNotIn("quillmere", self.read(name).lower(), name)

    def test_a_version_windows_installer_cannot_hold_stops_the_msi_source(self):
        # The brand allows 65535 in each place; a Windows Installer package 255 in the first two.
        for version, status in (("255.255.65535", 0), ("256.0.0", 1), ("1.256.0", 1)):
            with self.subTest(version):
                out = os.path.join(self.dir, "out.wxs")
                run = subprocess.run([sys.executable, MSI_SOURCE, "--product", "Ledger Lärk",
                                      "--publisher", "Ledger Lark Ltd", "--version", version,
                                      "--slug", "ledger-lark", "--identifier",
                                      "org.ledgerlark.desk", "--staging", self.dir,
                                      "--icon", "icon.ico", "--out", out],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stderr)
                self.assertEqual(os.path.exists(out), status == 0)
                if status:
                    self.assertIn("major and minor versions up to 255", run.stderr)
                else:
                    os.remove(out)

    def test_without_a_brand_values_are_quillmeres_and_the_option_gives_the_scheme(self):
        def run(scheme):
            return subprocess.run([sys.executable, GENERATOR, "--out", self.out, "--source-dir",
                                   SOURCE_DIR, "--icon-dir", "/icons", "--deep-link-scheme",
                                   scheme], capture_output=True, text=True)
        refused = run("http")
        self.assertEqual(refused.returncode, 1)
        self.assertTrue(refused.stderr.startswith('QM_DEEP_LINK_SCHEME: "deepLinkScheme" "http"'))
        self.assertEqual(run("lark").returncode, 0)
        product = self.read("include/config/product.h")
        for value in ('kName = "quillmere"', 'kVersion = "0.1.0"',
                      'kIdentifier = "com.quillmere.app"'):
            self.assertIn(value, product)
        self.assertNotIn("QM_ORIGINAL_FILENAME", self.read("include/version_strings.h"))
        self.assertIn("std::array<std::string_view, 0> kPublicKeys = {}",
                      self.read("include/config/updates.h"))
        self.assertIn("MimeType=x-scheme-handler/lark;\n", self.read("deb/app.desktop"))
        self.assertIn('!define DEEP_LINK_SCHEME "lark"', self.read("nsis/brand.nsh"))

    def test_each_opt_in_field_turns_on_its_build_switch_and_is_off_without_it(self):
        switches = (("zoom", "QM_BRAND_ZOOM"), ("badge", "QM_BRAND_BADGE"),
                    ("runInBackground", "QM_BRAND_RUN_IN_BACKGROUND"))
        for field, variable in switches:
            with self.subTest(field):
                for changes, expected in (({}, "OFF"), ({field: False}, "OFF"),
                                          ({field: True}, "ON")):
                    result = self.generate(changes)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertIn("set(%s %s)\n" % (variable, expected), self.read("values.cmake"))
                self.assertIn("true or false", self.refusal({field: 1}))

    def test_package_kinds_default_to_all_and_keep_the_build_order(self):
        self.assertEqual(read_brand(self.write_brand()).package_kinds,
                         ("deb", "rpm", "appimage", "nsis", "msi"))
        brand = read_brand(self.write_brand({"packageKinds": ["msi", "appimage"],
                                             "rpmRepository": "https://rpm.example/desk"}))
        self.assertEqual(brand.package_kinds, ("appimage", "msi"))
        self.assertEqual(brand.rpm_repository, "https://rpm.example/desk")
        result = self.generate({"packageKinds": ["rpm", "deb"]})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("QM_PACKAGE_KINDS='deb rpm'\n", self.read("brand.env"))

    def test_slug_is_the_ascii_lower_case_name(self):
        for name, slug in (("Ledger Lärk", "ledger-lark"), ("  ÉCU & Co. 2 ", "ecu-co-2"),
                           ("quillmere", "quillmere"), ("Straße Ærø", "strasse-aero")):
            self.assertEqual(slug_of(name), slug, name)


if __name__ == "__main__":
    unittest.main()
