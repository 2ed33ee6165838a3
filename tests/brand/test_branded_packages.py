"""The test brand (tests/brand/fixture: "Ledger Lärk", org.ledgerlark.desk, 2.3.1, its own
picture, the deep-link scheme "ledgerlark") as scripts/package.sh ships it: the Debian package's
fields, desktop entry, metainfo, manual page and icons; its program on the X display with the
brand's title, window icon and data folder; the Windows program's version record and icon, and
its title and data folder under Wine; the installer installing and uninstalling silently, and,
when scripts/test-brand.sh signed them, the installer, program and uninstaller verifying against
the test authority (QM_SIGNING_AUTHORITY). No user-visible text says quillmere.

Environment (set by scripts/test-brand.sh): QM_BRAND_DIST (the folder package.sh filled),
QM_BRAND_WINDOWS_EXE (the Windows program as built), QM_STAND_IN_LOADER (the Windows tests'
stand-in engine), QM_WINE_PREFIX, DISPLAY. Tests that need
what is missing skip. Run with Debian's python3, which has pefile.
"""
import configparser
import glob
import gzip
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "windows"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "packaging", "windows", "msi"))

import harness  # noqa: E402
import wine  # noqa: E402
import write_wxs  # noqa: E402
import x11  # noqa: E402
from test_appimage import ImageProgram  # noqa: E402
from test_installer import wait_until_gone  # noqa: E402

NAME = "Ledger Lärk"
SLUG = "ledger-lark"
IDENTIFIER = "org.ledgerlark.desk"
VERSION = "2.3.1"
PUBLISHER = "Ledger Lark Ltd"
SCHEME = "ledgerlark"
APT_REPOSITORY = "https://apt.ledgerlark.example/desk"  # what scripts/test-brand.sh gives
APT_SOURCE = "/etc/apt/sources.list.d/%s.sources" % SLUG
APT_KEYRING = "/usr/share/keyrings/%s-archive-keyring.pgp" % SLUG
RPM_REPOSITORY = "https://rpm.ledgerlark.example/desk"  # what scripts/test-brand.sh gives
RPM_REPO_FILE = "/etc/yum.repos.d/%s.repo" % SLUG
RPM_KEY_FILE = "/etc/pki/rpm-gpg/RPM-GPG-KEY-%s" % SLUG
# The files of the program and its desktop integration, in every Linux package.
PROGRAM_FILES = [
    "usr/bin/" + SLUG,
    "usr/share/applications/%s.desktop" % IDENTIFIER,
    "usr/share/metainfo/%s.metainfo.xml" % IDENTIFIER,
    "usr/share/icons/hicolor/32x32/apps/%s.png" % IDENTIFIER,
    "usr/share/icons/hicolor/128x128/apps/%s.png" % IDENTIFIER,
    "usr/share/icons/hicolor/256x256/apps/%s.png" % IDENTIFIER,
    "usr/share/man/man1/%s.1.gz" % SLUG,
]
RED, BLUE, CLEAR = (255, 0, 0, 255), (0, 0, 255, 255), None
# Points of the 128 by 128 icon and the colour the test picture has there (CLEAR: alpha 0).
ICON_POINTS = {(32, 64): RED, (96, 96): BLUE, (96, 32): CLEAR}


def dist_file(pattern):
    found = glob.glob(os.path.join(os.environ.get("QM_BRAND_DIST", ""), pattern))
    if len(found) != 1:
        raise unittest.SkipTest("no %s in QM_BRAND_DIST (scripts/test-brand.sh)" % pattern)
    return found[0]


def apt_dist():
    return os.path.join(os.environ.get("QM_BRAND_DIST", ""), "apt")


def png_rgba(path):
    """(width, height, pixels) of an 8-bit RGBA PNG, pixels as RGBA rows, top row first."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (8, 6, 0), "not 8-bit RGBA: %s" % path
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up, corner = previous[x], previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, b"".join(rows)


class IconChecks:
    def assert_picture(self, rgba_at, scale=1.0):
        """`rgba_at(x, y)` gives the (r, g, b, a) of the 128-pixel picture (scaled by `scale`)."""
        for (x, y), colour in ICON_POINTS.items():
            pixel = tuple(rgba_at(int(x * scale), int(y * scale)))
            if colour is CLEAR:
                self.assertEqual(pixel[3], 0, (x, y))
            else:
                self.assertEqual(pixel, colour, (x, y))


class BrandedDebianPackage(unittest.TestCase, IconChecks):
    @classmethod
    def setUpClass(cls):
        cls.package = dist_file("*.deb")
        cls.root = tempfile.mkdtemp(prefix="qm-brand-deb-")
        subprocess.run(["dpkg-deb", "-x", cls.package, cls.root], check=True)
        cls.program = os.path.join(cls.root, "usr/bin", SLUG)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def text(self, relative):
        opener = gzip.open if relative.endswith(".gz") else open
        with opener(self.path(relative), "rt", encoding="utf-8") as f:
            return f.read()

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.package, name], check=True,
                              capture_output=True, text=True).stdout.strip()

    def test_package_is_named_and_described_by_the_brand(self):
        self.assertEqual(os.path.basename(self.package), "%s_%s_amd64.deb" % (SLUG, VERSION))
        self.assertEqual(self.field("Package"), SLUG)
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Maintainer"), PUBLISHER + " <maintainers@ledgerlark.example>")
        self.assertEqual(self.field("Homepage"), "https://ledgerlark.example")
        description = self.field("Description")
        self.assertTrue(description.startswith("Books for small shops\n " + NAME), description)
        self.assertNotIn("quillmere", subprocess.run(
            ["dpkg-deb", "-I", self.package, "control"], check=True, capture_output=True,
            text=True).stdout.lower())

    def test_files_carry_the_brand_and_never_say_quillmere(self):
        files = sorted(os.path.relpath(os.path.join(folder, name), self.root)
                       for folder, _, names in os.walk(self.root) for name in names)
        apt_files = [APT_SOURCE[1:], APT_KEYRING[1:]] if os.path.isdir(apt_dist()) else []
        self.assertEqual(files, sorted(apt_files + [
            "usr/bin/" + SLUG,
            "usr/share/applications/%s.desktop" % IDENTIFIER,
            "usr/share/metainfo/%s.metainfo.xml" % IDENTIFIER,
            "usr/share/icons/hicolor/32x32/apps/%s.png" % IDENTIFIER,
            "usr/share/icons/hicolor/128x128/apps/%s.png" % IDENTIFIER,
            "usr/share/icons/hicolor/256x256/apps/%s.png" % IDENTIFIER,
            "usr/share/man/man1/%s.1.gz" % SLUG,
            "usr/share/doc/%s/copyright" % SLUG,
            "usr/share/doc/%s/changelog.gz" % SLUG,
        ]))
        for relative in files:
            if not relative.endswith((".png", ".pgp", SLUG)):
                self.assertNotIn("quillmere", self.text(relative).lower(), relative)
        manual = self.text("usr/share/man/man1/%s.1.gz" % SLUG)
        self.assertIn('"%s %s"' % (NAME, VERSION), manual)
        self.assertIn("~/.local/share/" + IDENTIFIER, manual)

    def test_desktop_entry_opens_the_program_and_its_scheme(self):
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(self.path("usr/share/applications/%s.desktop" % IDENTIFIER), encoding="utf-8")
        entry = parser["Desktop Entry"]
        self.assertEqual(entry["Name"], NAME)
        self.assertEqual(entry["Comment"], "Books for small shops")
        self.assertEqual(entry["Exec"], SLUG + " %u")
        self.assertEqual(entry["Icon"], IDENTIFIER)
        self.assertEqual(entry["MimeType"], "x-scheme-handler/%s;" % SCHEME)
        self.assertEqual(entry["StartupWMClass"], IDENTIFIER)

    def test_metainfo_names_the_brand(self):
        root = ElementTree.parse(self.path("usr/share/metainfo/%s.metainfo.xml" %
                                           IDENTIFIER)).getroot()
        self.assertEqual(root.findtext("id"), IDENTIFIER)
        self.assertEqual(root.findtext("name"), NAME)
        self.assertEqual(root.findtext("summary"), "Books for small shops")
        self.assertEqual(root.findtext("developer_name"), PUBLISHER)
        self.assertEqual(root.findtext("url"), "https://ledgerlark.example")
        self.assertEqual(root.findtext("launchable"), IDENTIFIER + ".desktop")
        self.assertEqual(root.findtext("provides/binary"), SLUG)
        self.assertEqual(root.find("releases/release").get("version"), VERSION)

    def test_hicolor_icons_are_the_brands_picture(self):
        for size in (32, 128, 256):
            width, height, pixels = png_rgba(self.path(
                "usr/share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, IDENTIFIER)))
            self.assertEqual((width, height), (size, size))
            self.assert_picture(lambda x, y: pixels[(y * size + x) * 4:(y * size + x) * 4 + 4],
                                size / 128)

    def test_program_shows_the_brands_title_and_icon_and_makes_its_data_folder(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("no DISPLAY")
        sandbox = harness.Sandbox()
        self.addCleanup(sandbox.close)
        program = harness.Program(sandbox, binary=self.program).start()
        self.addCleanup(program.stop)
        window = program.window()
        self.assertEqual(x11.title(window), NAME)
        self.assertIn('"%s", "%s"' % (IDENTIFIER, IDENTIFIER), subprocess.run(
            ["xprop", "-id", str(window), "WM_CLASS"], check=True, capture_output=True,
            text=True).stdout)
        out = subprocess.run(["xprop", "-id", str(window), "-notype", "32c", "_NET_WM_ICON"],
                             check=True, capture_output=True, text=True).stdout
        numbers = [int(n) for n in out.split("=", 1)[1].replace(",", " ").split()]
        self.assertEqual(numbers[:2], [128, 128])

        def argb_at(x, y):
            value = numbers[2 + y * 128 + x]
            return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF, value >> 24)
        self.assert_picture(argb_at)
        self.assertTrue(os.path.isdir(os.path.join(sandbox.data_home, IDENTIFIER)))
        self.assertFalse(os.path.exists(os.path.join(sandbox.data_home, "com.quillmere.app")))
        self.assertEqual(program.close_window(), 0, program.stderr())


class UnpackedLinuxPackage(IconChecks):
    """Checks shared by the .rpm and the AppImage, on the package unpacked into self.root."""

    def path(self, relative):
        return os.path.join(self.root, relative)

    def text(self, relative):
        opener = gzip.open if relative.endswith(".gz") else open
        with opener(self.path(relative), "rt", encoding="utf-8") as f:
            return f.read()

    def assert_program_and_desktop_files(self, marker, kind):
        tool = os.environ.get("QM_STAMP_TOOL", "")
        if os.path.isfile(tool):
            out = subprocess.run([tool, "--read", self.path("usr/bin/" + SLUG)], check=True,
                                 capture_output=True, text=True).stdout
            self.assertEqual(out, "text: %s\nkind: %s\n" % (marker, kind))
        entry = self.path("usr/share/applications/%s.desktop" % IDENTIFIER)
        metainfo = self.path("usr/share/metainfo/%s.metainfo.xml" % IDENTIFIER)
        for command in (["desktop-file-validate", entry],
                        ["appstreamcli", "validate", "--no-net", metainfo]):
            run = subprocess.run(command, capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        parser.read(entry, encoding="utf-8")
        for key, value in (("Name", NAME), ("Exec", SLUG + " %u"), ("Icon", IDENTIFIER),
                           ("MimeType", "x-scheme-handler/%s;" % SCHEME)):
            self.assertEqual(parser["Desktop Entry"][key], value, key)
        root = ElementTree.parse(metainfo).getroot()
        self.assertEqual((root.findtext("id"), root.findtext("name"),
                          root.findtext("developer_name")), (IDENTIFIER, NAME, PUBLISHER))
        self.assertIn('"%s %s"' % (NAME, VERSION),
                      self.text("usr/share/man/man1/%s.1.gz" % SLUG))
        for relative in PROGRAM_FILES[1:3] + PROGRAM_FILES[6:]:
            self.assertNotIn("quillmere", self.text(relative).lower(), relative)
        width, height, pixels = png_rgba(self.path(
            "usr/share/icons/hicolor/256x256/apps/%s.png" % IDENTIFIER))
        self.assertEqual((width, height), (256, 256))
        self.assert_picture(lambda x, y: pixels[(y * 256 + x) * 4:(y * 256 + x) * 4 + 4], 2)


def rpm_query(package, *arguments):
    return subprocess.run(["rpm", "-qp", *arguments, package], check=True, capture_output=True,
                          text=True).stdout


def gpg_keyring(armoured, folder):
    """A binary keyring (for gpgv) made from the armoured key file `armoured`."""
    path = os.path.join(folder, "keyring.gpg")
    with open(armoured, "rb") as f:
        keys = subprocess.run(["gpg", "--dearmor"], input=f.read(), check=True,
                              capture_output=True).stdout
    with open(path, "wb") as f:
        f.write(keys)
    return path


class BrandedRpmPackage(unittest.TestCase, UnpackedLinuxPackage):
    @classmethod
    def setUpClass(cls):
        cls.package = dist_file("*.rpm")
        cls.root = tempfile.mkdtemp(prefix="qm-brand-rpm-")
        with open(cls.package, "rb") as f:
            archive = subprocess.run(["rpm2cpio", "-"], stdin=f, check=True,
                                     capture_output=True).stdout
        subprocess.run(["cpio", "-idm", "--quiet"], input=archive, cwd=cls.root, check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def signed(self):
        return os.path.isdir(os.path.join(os.environ.get("QM_BRAND_DIST", ""), "rpm"))

    def test_package_is_named_and_described_by_the_brand(self):
        self.assertEqual(os.path.basename(self.package), "%s-%s-1.x86_64.rpm" % (SLUG, VERSION))
        fields = rpm_query(self.package, "--queryformat",
                           "%{NAME}|%{VERSION}|%{RELEASE}|%{ARCH}|%{SUMMARY}|%{VENDOR}|"
                           "%{PACKAGER}|%{URL}|%{LICENSE}").split("|")
        self.assertEqual(fields, [SLUG, VERSION, "1", "x86_64", "Books for small shops",
                                  PUBLISHER, PUBLISHER + " <maintainers@ledgerlark.example>",
                                  "https://ledgerlark.example", "LicenseRef-proprietary"])
        description = rpm_query(self.package, "--queryformat", "%{DESCRIPTION}")
        self.assertTrue(description.startswith(NAME + " shows one hosted web application"))
        self.assertNotIn("quillmere", rpm_query(self.package, "--info").lower())

    def test_files_modes_and_texts_are_the_brands(self):
        listing = rpm_query(self.package, "--queryformat",
                            "[%{FILEMODES:perms} %{FILEUSERNAME} %{FILEFLAGS:fflags} "
                            "%{FILENAMES}\n]").splitlines()
        repository = [("-rw-r--r-- root cn " + RPM_REPO_FILE),
                      ("-rw-r--r-- root c " + RPM_KEY_FILE)] if self.signed() else []
        self.assertEqual(sorted(listing), sorted(repository + [
            "-rwxr-xr-x root  /" + PROGRAM_FILES[0]] + [
            "-rw-r--r-- root  /" + path for path in PROGRAM_FILES[1:6]] + [
            "-rw-r--r-- root d /" + PROGRAM_FILES[6],  # a manual page is documentation
            "-rw-r--r-- root l /usr/share/licenses/%s/copyright" % SLUG]))
        self.assert_program_and_desktop_files("RPM", "rpm")

    def test_dependencies_are_the_programs_shared_libraries(self):
        requires = rpm_query(self.package, "--requires").splitlines()
        for soname in ("libwebkit2gtk-4.1.so.0()(64bit)", "libgtk-3.so.0()(64bit)",
                       "libglib-2.0.so.0()(64bit)", "libstdc++.so.6()(64bit)"):
            self.assertIn(soname, requires)
        self.assertTrue(any(r.startswith("libc.so.6(GLIBC_2.") for r in requires), requires)
        self.assertFalse([r for r in requires if "lib" in r and ".so" not in r
                          and not r.startswith("rpmlib(")], requires)

    def test_installs_into_a_scratch_root_and_is_removed_again(self):
        root = tempfile.mkdtemp(prefix="qm-brand-rpm-root-")
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)

        def rpm(*arguments):
            run = subprocess.run(["rpm", "--root", root, "--dbpath", "/var/lib/rpm"] +
                                 list(arguments), capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            return run.stdout
        rpm("--initdb")
        rpm("--nodeps", "-i", self.package)
        self.assertEqual(rpm("-q", SLUG).strip(), "%s-%s-1.x86_64" % (SLUG, VERSION))
        for relative in PROGRAM_FILES:
            self.assertTrue(os.path.isfile(os.path.join(root, relative)), relative)
        self.assertTrue(os.access(os.path.join(root, PROGRAM_FILES[0]), os.X_OK))
        if self.signed():
            with open(root + RPM_REPO_FILE, encoding="utf-8") as f:
                self.assertEqual(f.read(), (
                    "[%s]\nname=%s\nbaseurl=%s\nenabled=1\ngpgcheck=1\nrepo_gpgcheck=1\n"
                    "gpgkey=file://%s\n" % (SLUG, NAME, RPM_REPOSITORY, RPM_KEY_FILE)))
            with open(root + RPM_KEY_FILE, "rb") as f:
                self.assertTrue(f.read().startswith(b"-----BEGIN PGP PUBLIC KEY BLOCK-----"))
        rpm("-e", SLUG)
        left = [os.path.join(folder, name) for folder, _, names in os.walk(root)
                for name in names if "/var/lib/rpm" not in folder]
        self.assertEqual(left, [])

    def test_signature_verifies_and_a_changed_package_fails(self):
        key = os.environ.get("QM_BRAND_GPG_KEY", "")
        if not (self.signed() and os.path.isfile(key)):
            self.skipTest("the package is unsigned (no QM_BRAND_GPG_KEY)")
        root = tempfile.mkdtemp(prefix="qm-brand-rpm-keys-")
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)

        def check(package):
            return subprocess.run(["rpm", "--root", root, "--dbpath", "/var/lib/rpm", "-K",
                                   package], capture_output=True, text=True)
        subprocess.run(["rpm", "--root", root, "--dbpath", "/var/lib/rpm", "--initdb"],
                       check=True)
        unknown = check(self.package)
        self.assertNotEqual(unknown.returncode, 0, "verified without the key")
        subprocess.run(["rpm", "--root", root, "--dbpath", "/var/lib/rpm", "--import", key],
                       check=True, capture_output=True)
        verified = check(self.package)
        self.assertEqual(verified.returncode, 0, verified.stdout + verified.stderr)
        self.assertIn("signatures OK", verified.stdout)
        changed = os.path.join(root, "changed.rpm")
        with open(self.package, "rb") as f:
            data = bytearray(f.read())
        data[-100] ^= 0x01
        with open(changed, "wb") as f:
            f.write(data)
        self.assertNotEqual(check(changed).returncode, 0, "a changed package verified")


class BrandedRpmRepository(unittest.TestCase):
    """The brand's rpm repository (dist/rpm), checked as dnf checks it: repomd.xml's signature
    with the repository's key, the primary metadata's checksum in repomd.xml, and the package's
    checksum in the primary metadata."""

    REPO = "{http://linux.duke.edu/metadata/repo}"
    COMMON = "{http://linux.duke.edu/metadata/common}"

    @classmethod
    def setUpClass(cls):
        cls.package = dist_file("*.rpm")
        cls.repository = os.path.join(os.environ.get("QM_BRAND_DIST", ""), "rpm")
        if not os.path.isdir(cls.repository):
            raise unittest.SkipTest("no rpm repository in QM_BRAND_DIST")

    def accepted(self, repomd_bytes, package_bytes):
        """None when a client accepts `package_bytes` from the repository whose repomd.xml is
        `repomd_bytes`; else why it refuses."""
        folder = tempfile.mkdtemp(prefix="qm-brand-rpm-repo-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        repomd_path = os.path.join(folder, "repomd.xml")
        with open(repomd_path, "wb") as f:
            f.write(repomd_bytes)
        keyring = gpg_keyring(os.path.join(self.repository, "RPM-GPG-KEY-" + SLUG), folder)
        run = subprocess.run(["gpgv", "--keyring", keyring, os.path.join(
            self.repository, "repodata", "repomd.xml.asc"), repomd_path], capture_output=True)
        if run.returncode != 0:
            return "repomd.xml's signature"
        repomd = ElementTree.fromstring(repomd_bytes)
        primary = next(d for d in repomd.iter(self.REPO + "data") if d.get("type") == "primary")
        with open(os.path.join(self.repository, primary.find(self.REPO + "location").get(
                "href")), "rb") as f:
            primary_bytes = f.read()
        if hashlib.sha256(primary_bytes).hexdigest() != primary.findtext(self.REPO + "checksum"):
            return "the primary metadata's checksum"
        packages = ElementTree.fromstring(gzip.decompress(primary_bytes))
        entry = next(p for p in packages.iter(self.COMMON + "package")
                     if p.find(self.COMMON + "location").get("href") ==
                     "packages/" + os.path.basename(self.package))
        if hashlib.sha256(package_bytes).hexdigest() != entry.findtext(self.COMMON + "checksum"):
            return "the package's checksum"
        return None

    def test_metadata_verifies_with_its_key_and_refuses_changes(self):
        with open(os.path.join(self.repository, "repodata", "repomd.xml"), "rb") as f:
            repomd = f.read()
        with open(os.path.join(self.repository, "packages", os.path.basename(self.package)),
                  "rb") as f:
            published = f.read()
        with open(self.package, "rb") as f:
            self.assertEqual(published, f.read())
        self.assertIsNone(self.accepted(repomd, published))
        changed = bytearray(published)
        changed[-100] ^= 0x01
        self.assertEqual(self.accepted(repomd, bytes(changed)), "the package's checksum")
        self.assertEqual(self.accepted(repomd.replace(b"<revision>", b"<revision>1"), published),
                         "repomd.xml's signature")


class BrandedAppImage(unittest.TestCase, UnpackedLinuxPackage):
    @classmethod
    def setUpClass(cls):
        cls.image = dist_file("*.AppImage")
        cls.folder = tempfile.mkdtemp(prefix="qm-brand-appimage-")
        cls.extract = subprocess.run([cls.image, "--appimage-extract"], cwd=cls.folder,
                                     capture_output=True, text=True)
        cls.root = os.path.join(cls.folder, "squashfs-root")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_image_is_named_marked_and_holds_the_appdir(self):
        self.assertEqual(os.path.basename(self.image), "%s-%s-x86_64.AppImage" % (SLUG, VERSION))
        self.assertEqual(os.stat(self.image).st_mode & 0o777, 0o755)
        with open(self.image, "rb") as f:
            header = f.read(11)
        self.assertEqual((header[:4], header[8:]), (b"\x7fELF", b"AI\x02"))
        self.assertEqual(self.extract.returncode, 0, self.extract.stderr)
        top = ["AppRun", ".DirIcon", IDENTIFIER + ".desktop", IDENTIFIER + ".png"]
        listed = [line[len("squashfs-root/"):] for line in self.extract.stdout.splitlines()]
        self.assertEqual(sorted(p for p in listed if os.path.isfile(self.path(p)) or
                                os.path.islink(self.path(p))),
                         sorted(top + PROGRAM_FILES))
        self.assertEqual(os.readlink(self.path("AppRun")), "usr/bin/" + SLUG)
        for name, target in ((IDENTIFIER + ".desktop", PROGRAM_FILES[1]),
                             (IDENTIFIER + ".png", PROGRAM_FILES[5]),
                             (".DirIcon", PROGRAM_FILES[5])):
            self.assertEqual(os.path.realpath(self.path(name)), self.path(target), name)
        self.assertEqual(os.stat(self.path(PROGRAM_FILES[0])).st_mode & 0o777, 0o755)
        for relative in PROGRAM_FILES[1:]:
            self.assertEqual(os.stat(self.path(relative)).st_mode & 0o777, 0o644, relative)
        self.assert_program_and_desktop_files("APP", "appimage")

    def test_signature_verifies_with_the_key_and_a_changed_image_fails(self):
        key = os.environ.get("QM_BRAND_GPG_KEY", "")
        if not os.path.isfile(key):
            self.skipTest("no QM_BRAND_GPG_KEY (scripts/test-brand.sh signs the image)")
        packer = os.path.join(HERE, "..", "..", "tools", "appimage", "pack_appimage.py")
        verified = subprocess.run([sys.executable, packer, "verify", "--keyring", key,
                                   self.image], capture_output=True, text=True)
        self.assertEqual(verified.returncode, 0, verified.stderr)
        changed = os.path.join(self.folder, "changed.AppImage")
        with open(self.image, "rb") as f:
            data = bytearray(f.read())
        data[-100] ^= 0x01
        with open(changed, "wb") as f:
            f.write(data)
        refused = subprocess.run([sys.executable, packer, "verify", "--keyring", key, changed],
                                 capture_output=True, text=True)
        self.assertNotEqual(refused.returncode, 0)
        self.assertIn("does not verify", refused.stderr)

    def test_image_runs_on_the_display_with_the_brands_title(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("no DISPLAY")
        sandbox = harness.Sandbox()
        self.addCleanup(sandbox.close)
        program = ImageProgram(sandbox, binary=self.image, TMPDIR=sandbox.root).start()
        self.addCleanup(program.stop)
        self.assertEqual(x11.title(program.window()), NAME)
        self.assertEqual(program.close_window(), 0, program.stderr())


class BrandedAptRepository(unittest.TestCase):
    """The brand's apt repository (dist/apt) and the package's registration of it."""

    @classmethod
    def setUpClass(cls):
        cls.package = dist_file("*.deb")
        cls.repository = apt_dist()
        if not os.path.isdir(cls.repository):
            raise unittest.SkipTest("no apt repository in QM_BRAND_DIST")

    def test_package_installs_the_source_and_keyring_and_purging_removes_them(self):
        listing = subprocess.run(["dpkg-deb", "-c", self.package], check=True,
                                 capture_output=True, text=True).stdout
        for path in (APT_SOURCE, APT_KEYRING):
            entry = [line.split() for line in listing.splitlines() if line.endswith(" ." + path)]
            self.assertEqual([fields[:2] for fields in entry], [["-rw-r--r--", "root/root"]],
                             path)
        conffiles = subprocess.run(["dpkg-deb", "-I", self.package, "conffiles"], check=True,
                                   capture_output=True, text=True).stdout
        self.assertEqual(conffiles, APT_SOURCE + "\n")

        # Installed into a root of its own (the program's libraries are not needed there).
        root = tempfile.mkdtemp(prefix="qm-brand-root-")
        self.addCleanup(shutil.rmtree, root, ignore_errors=True)
        for folder in ("var/lib/dpkg/info", "var/lib/dpkg/updates", "var/lib/dpkg/triggers"):
            os.makedirs(os.path.join(root, folder))
        for name in ("status", "available"):
            open(os.path.join(root, "var/lib/dpkg", name), "w").close()

        def dpkg(*arguments):
            run = subprocess.run(["dpkg", "--root", root, "--force-depends",
                                  "--force-script-chrootless", "--log", "/dev/null"] +
                                 list(arguments), capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        dpkg("--install", self.package)
        with open(root + APT_SOURCE) as f:
            self.assertEqual(f.read(), "Types: deb\nURIs: %s\nSuites: stable\nComponents: main\n"
                             "Architectures: amd64\nSigned-By: %s\n" % (APT_REPOSITORY,
                                                                         APT_KEYRING))
        with open(root + APT_KEYRING, "rb") as f, \
                open(os.path.join(self.repository, "%s-archive-keyring.pgp" % SLUG), "rb") as g:
            self.assertEqual(f.read(), g.read())
        dpkg("--remove", SLUG)
        self.assertFalse(os.path.exists(root + APT_KEYRING))
        self.assertTrue(os.path.exists(root + APT_SOURCE), "a conffile stays until purged")
        dpkg("--purge", SLUG)
        self.assertFalse(os.path.exists(root + APT_SOURCE))

    def test_repository_holds_the_package_and_its_signed_index(self):
        with open(self.package, "rb") as f, \
                open(os.path.join(self.repository, "pool", os.path.basename(self.package)),
                     "rb") as g:
            self.assertEqual(f.read(), g.read())
        suite = os.path.join(self.repository, "dists", "stable")
        with open(os.path.join(suite, "main", "binary-amd64", "Packages")) as f:
            self.assertIn("Filename: pool/%s" % os.path.basename(self.package), f.read())
        keyring = os.path.join(self.repository, "%s-archive-keyring.pgp" % SLUG)
        for signed in (["InRelease"], ["Release.gpg", "Release"]):
            run = subprocess.run(["gpgv", "--keyring", keyring] +
                                 [os.path.join(suite, name) for name in signed],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
        with open(os.path.join(suite, "Release")) as f:
            self.assertRegex(f.read(), r"\nValid-Until: [A-Z][a-z]{2}, ")


class BrandedWindowsProgram(unittest.TestCase, IconChecks):
    def test_version_record_and_icon_carry_the_brand(self):
        import pefile
        path = os.environ.get("QM_BRAND_WINDOWS_EXE", "")
        if not os.path.isfile(path):
            self.skipTest("no QM_BRAND_WINDOWS_EXE")
        self.assertEqual(os.path.basename(path), SLUG + ".exe")
        pe = pefile.PE(path)
        fixed = pe.VS_FIXEDFILEINFO[0]
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), (0x00020003, 0x00010000))
        tables = [table for info in pe.FileInfo[0] if info.Key == b"StringFileInfo"
                  for table in info.StringTable]
        self.assertEqual({k.decode(): v.decode() for k, v in tables[0].entries.items()}, {
            "FileVersion": VERSION, "ProductVersion": VERSION, "ProductName": NAME,
            "FileDescription": NAME, "CompanyName": PUBLISHER,
            "OriginalFilename": SLUG + ".exe"})
        icon = None
        for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if type_entry.id == pefile.RESOURCE_TYPE["RT_ICON"]:
                data = type_entry.directory.entries[0].directory.entries[0].data.struct
                icon = pe.get_data(data.OffsetToData, data.Size)
        pixels = icon[40:40 + 65536]  # BGRA, bottom row first

        def rgba_at(x, y):
            at = ((127 - y) * 128 + x) * 4
            return (pixels[at + 2], pixels[at + 1], pixels[at], pixels[at + 3])
        self.assert_picture(rgba_at)


def unquote(quoted):
    """The text of a quoted .reg file string."""
    return quoted[1:-1].replace('\\"', '"').replace("\\\\", "\\")


class BrandedWindowsProgramUnderWine(unittest.TestCase):
    def test_window_shows_the_brands_title_and_the_data_folder_is_the_identifiers(self):
        exe, loader = (os.environ.get(name, "") for name in ("QM_BRAND_WINDOWS_EXE",
                                                              "QM_STAND_IN_LOADER"))
        if not (os.path.isfile(exe) and os.path.isfile(loader) and
                os.environ.get("QM_WINE_PREFIX")):
            self.skipTest("no QM_BRAND_WINDOWS_EXE, QM_STAND_IN_LOADER or QM_WINE_PREFIX")
        wine.require_display()
        folder = tempfile.mkdtemp(prefix="qm-brand-exe-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        shutil.copyfile(exe, os.path.join(folder, SLUG + ".exe"))
        # The tests' stand-in engine: it plays the engine's part and closes the window.
        shutil.copyfile(loader, os.path.join(folder, "WebView2Loader.dll"))
        data_folder = os.path.join(wine.local_app_data(), IDENTIFIER)
        shutil.rmtree(data_folder, ignore_errors=True)
        program = wine.Program(os.path.join(folder, SLUG + ".exe"),
                               {"QM_STAND_IN_CLOSE_AFTER_MS": "3000"})
        self.addCleanup(program.stop)
        titles, deadline = set(), time.monotonic() + 60
        while program.process.poll() is None and NAME not in titles and \
                time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Ledger"],
                                   capture_output=True, text=True).stdout.split()
            titles.update(x11.title(int(window)) for window in found)
            time.sleep(0.1)
        self.assertIn(NAME, titles)
        self.assertEqual(program.wait(), 0, program.stderr())
        self.assertTrue(os.path.isdir(data_folder), data_folder)


class BrandedInstaller(unittest.TestCase):
    UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\%s" % SLUG
    SCHEME_KEY = r"HKCU\Software\Classes\%s" % SCHEME
    # The shipped installers fetch the WebView2 runtime from Microsoft where it is missing; with
    # a runtime registered they fetch nothing.
    RUNTIME_KEY = (r"HKCU\Software\Microsoft\EdgeUpdate\Clients"
                   r"\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}")

    def setUp(self):
        if os.environ.get("QM_WINE_PREFIX") and os.environ.get("DISPLAY"):
            wine.run("reg", ["add", self.RUNTIME_KEY, "/v", "pv", "/d", "120.0.2210.91", "/f"])

    def exported(self, key):
        """The values under `key` and its subkeys as {(subkey, name): text}, read from the
        UTF-16 file `reg export` writes (reg's console output is in Wine's code page); None
        when the key does not exist. The default value's name is "@"."""
        target = tempfile.mkdtemp(prefix="qm-brand-reg-")
        self.addCleanup(shutil.rmtree, target, ignore_errors=True)
        path = os.path.join(target, "export.reg")
        status, _, _ = wine.run("reg", ["export", key, "Z:" + path.replace("/", "\\"), "/y"])
        if status != 0:
            return None
        with open(path, encoding="utf-16") as f:
            text = f.read()
        values, section = {}, None
        for line in text.splitlines():
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1]
            elif "=" in line and section:
                name, value = line.split("=", 1)
                values[(section, name if name == "@" else unquote(name))] = (
                    unquote(value) if value.startswith('"') else value)
        return values

    def assert_signed(self, paths):
        """With QM_SIGNING_AUTHORITY (scripts/test-brand.sh signs with a test key), each file's
        signature verifies against that authority."""
        authority = os.environ.get("QM_SIGNING_AUTHORITY")
        if not authority:
            return
        for path in paths:
            run = subprocess.run(["osslsigncode", "verify", "-CAfile", authority, "-in", path],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, "%s: %s" % (path, run.stdout + run.stderr))
            signer = [line.strip() for line in run.stdout.splitlines() if "Subject:" in line]
            print("%s: signature verified, signer %s" % (os.path.basename(path), signer[0]))

    def test_installs_and_uninstalls_silently_under_the_brands_names(self):
        installer = dist_file("*-setup.exe")
        self.assertEqual(os.path.basename(installer), "%s-%s-setup.exe" % (SLUG, VERSION))
        if not os.environ.get("QM_WINE_PREFIX"):
            self.skipTest("no QM_WINE_PREFIX")
        wine.require_display()
        local = wine.local_app_data()
        install_dir = os.path.join(local, "Programs", NAME)
        shortcut = os.path.join(os.path.dirname(local), "Roaming", "Microsoft", "Windows",
                                "Start Menu", "Programs", NAME + ".lnk")

        status, _, err = wine.run(installer, ["/S"], timeout=120)
        self.assertEqual(status, 0, err)
        self.assertEqual(sorted(os.listdir(install_dir)), [SLUG + ".exe", "uninstall.exe"])
        self.assert_signed([installer] + [os.path.join(install_dir, name)
                                          for name in (SLUG + ".exe", "uninstall.exe")])
        self.assertTrue(os.path.isfile(shortcut), shortcut)
        program = "C:\\users\\%s\\AppData\\Local\\Programs\\%s\\%s.exe" % (
            os.path.basename(os.path.dirname(os.path.dirname(local))), NAME, SLUG)
        entry = self.exported(self.UNINSTALL_KEY)
        self.assertIsNotNone(entry, "no uninstall entry")
        key = self.UNINSTALL_KEY.replace("HKCU", "HKEY_CURRENT_USER")
        for name, value in (("DisplayName", NAME), ("DisplayVersion", VERSION),
                            ("Publisher", PUBLISHER), ("DisplayIcon", program + ",0")):
            self.assertEqual(entry.get((key, name)), value, name)
        self.assertNotIn("quillmere", repr(entry).lower())
        scheme = self.exported(self.SCHEME_KEY)
        self.assertIsNotNone(scheme, "no class key of the scheme")
        key = self.SCHEME_KEY.replace("HKCU", "HKEY_CURRENT_USER")
        self.assertEqual(scheme[(key, "URL Protocol")], "")
        self.assertEqual(scheme[(key + "\\shell\\open\\command", "@")], '"%s" "%%1"' % program)

        status, _, err = wine.run(os.path.join(install_dir, "uninstall.exe"), ["/S"], timeout=120)
        self.assertEqual(status, 0, err)
        wait_until_gone(install_dir)
        self.assertFalse(os.path.exists(install_dir))
        self.assertFalse(os.path.exists(shortcut))
        self.assertIsNone(self.exported(self.UNINSTALL_KEY))
        self.assertIsNone(self.exported(self.SCHEME_KEY))

    def test_msi_is_signed_and_installs_and_uninstalls_silently_under_the_brands_names(self):
        package = dist_file("*.msi")
        self.assertEqual(os.path.basename(package), "%s-%s.msi" % (SLUG, VERSION))
        self.assert_signed([package])
        if os.environ.get("QM_SIGNING_AUTHORITY"):
            changed = os.path.join(tempfile.mkdtemp(prefix="qm-brand-msi-"), "changed.msi")
            self.addCleanup(shutil.rmtree, os.path.dirname(changed), ignore_errors=True)
            with open(package, "rb") as f:
                data = bytearray(f.read())
            data[len(data) // 2] ^= 0x01
            with open(changed, "wb") as f:
                f.write(data)
            run = subprocess.run(["osslsigncode", "verify", "-CAfile",
                                  os.environ["QM_SIGNING_AUTHORITY"], "-in", changed],
                                 capture_output=True, text=True)
            self.assertNotEqual(run.returncode, 0, "a changed .msi verified")
        if not os.environ.get("QM_WINE_PREFIX"):
            self.skipTest("no QM_WINE_PREFIX")
        wine.require_display()
        local = wine.local_app_data()
        install_dir = os.path.join(local, "Programs", NAME)
        shortcut = os.path.join(os.path.dirname(local), "Roaming", "Microsoft", "Windows",
                                "Start Menu", "Programs", NAME + ".lnk")
        status, _, err = wine.run("msiexec", ["/i", package, "/qn"], timeout=120)
        self.assertEqual(status, 0, err)
        installed = [os.path.join(install_dir, name) for name in (SLUG + ".exe",
                                                                  "runtime-setup.exe",
                                                                  "update-waiter.exe")]
        self.assertEqual(sorted(os.listdir(install_dir)), sorted(map(os.path.basename,
                                                                     installed)))
        self.assert_signed(installed)
        tool = os.environ.get("QM_STAMP_TOOL", "")
        if os.path.isfile(tool):
            read = subprocess.run([tool, "--read", installed[0]], capture_output=True,
                                  text=True, check=True)
            self.assertEqual(read.stdout, "text: MSI\nkind: msi\n")
        self.assertTrue(os.path.isfile(shortcut), shortcut)
        program = "C:\\users\\%s\\AppData\\Local\\Programs\\%s\\%s.exe" % (
            os.path.basename(os.path.dirname(os.path.dirname(local))), NAME, SLUG)
        scheme = self.exported(self.SCHEME_KEY)
        self.assertIsNotNone(scheme, "no class key of the scheme")
        key = self.SCHEME_KEY.replace("HKCU", "HKEY_CURRENT_USER")
        self.assertEqual(scheme[(key, "@")], "URL:" + NAME)
        self.assertEqual(scheme[(key + "\\shell\\open\\command", "@")], '"%s" "%%1"' % program)
        # Windows Installer's own uninstall entry (Wine keeps every product's in HKLM).
        product = "{%s}" % write_wxs.code(IDENTIFIER, "user", VERSION)
        entry_key = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\%s" % product
        entry = self.exported(entry_key)
        self.assertIsNotNone(entry, "no uninstall entry")
        key = entry_key.replace("HKLM", "HKEY_LOCAL_MACHINE")
        for name, value in (("DisplayName", NAME), ("DisplayVersion", VERSION),
                            ("Publisher", PUBLISHER)):
            self.assertEqual(entry.get((key, name)), value, name)

        status, _, err = wine.run("msiexec", ["/x", product, "/qn"], timeout=120)
        self.assertEqual(status, 0, err)
        self.assertFalse(os.path.exists(install_dir))
        self.assertFalse(os.path.exists(shortcut))
        self.assertIsNone(self.exported(entry_key))
        self.assertIsNone(self.exported(self.SCHEME_KEY))


if __name__ == "__main__":
    unittest.main(verbosity=2)
