"""Reads a brand file (JSON) into a Brand record, checking every field against its rule.

A brand names the product a company ships with quillmere: its name, identifier, version,
publisher, texts, hosted application and icon, and three switches of the desktop behaviour.
Without a brand file every value is quillmere's own (DEFAULT).
"""
import base64
import json
import os
import re
import struct
import unicodedata
import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass
from typing import Optional


# Every kind of package the build makes, in the order package.sh makes them.
PACKAGE_KINDS = ("deb", "rpm", "appimage", "nsis", "msi")


class BrandError(Exception):
    """A brand file that cannot be used; the message names the field and its rule."""


@dataclass(frozen=True)
class Brand:
    product_name: str
    identifier: str
    version: str
    publisher: str
    description: Optional[str]
    homepage: Optional[str]
    hosted_app_url: Optional[str]  # None: the build's HOSTED_APP_URL option holds
    icon: Optional[str]  # absolute path; None: the committed icon files
    single_instance: bool
    remember_window: bool
    deep_link_scheme: str
    apt_repository: Optional[str] = None  # the https address of the brand's apt repository
    rpm_repository: Optional[str] = None  # the https address of the brand's rpm repository
    package_kinds: tuple = PACKAGE_KINDS  # the kinds package.sh makes, in PACKAGE_KINDS' order
    updates: Optional["UpdateSettings"] = None  # None: the program looks for no updates
    windows_install_scope: str = "user"  # "user" or "machine": who the Windows installers serve
    zoom: bool = False  # page zoom keys and Ctrl+wheel, the level kept across runs
    badge: bool = False  # the Badging API for the hosted app, its count on the launcher
    run_in_background: bool = False  # a closed main window hides, a tray icon stays

    @property
    def slug(self):
        return slug_of(self.product_name)

    @property
    def branded(self):
        return self is not DEFAULT


@dataclass(frozen=True)
class UpdateSettings:
    """Where the program finds its signed update feed and the keys that may sign it."""
    feed_url: str
    public_keys: tuple  # base64 of each key's DER SubjectPublicKeyInfo (P-256)
    channel: str
    download_origins: tuple  # origins besides the feed's that downloads may come from


DEFAULT = Brand(product_name="quillmere", identifier="com.quillmere.app", version="0.1.0",
                publisher="quillmere", description=None, homepage=None, hosted_app_url=None,
                icon=None, single_instance=True, remember_window=False, deep_link_scheme="")

REQUIRED = ("productName", "identifier", "version", "publisher", "hostedAppUrl", "icon")
OPTIONAL = ("description", "homepage", "singleInstance", "rememberWindow", "deepLinkScheme",
            "aptRepository", "rpmRepository", "packageKinds", "updates",
            "windowsInstallScope", "zoom", "badge", "runInBackground")
UPDATE_FIELDS = ("feedUrl", "publicKeys", "channel", "downloadOrigins")
# The DER SubjectPublicKeyInfo of a P-256 key up to its point: an EC key on the named curve
# prime256v1, then an uncompressed point of 64 bytes.
P256_KEY_PREFIX = bytes.fromhex("3059301306072a8648ce3d020106082a8648ce3d030107034200" "04")

# Characters that Windows or Linux refuses in a file name.
NOT_IN_FILE_NAMES = set('<>:"/\\|?*')
# Schemes the system or the web engine already handle; a brand cannot take them over. "nib" is
# the scheme of the program's own embedded pages.
SYSTEM_SCHEMES = {
    "about", "blob", "data", "file", "ftp", "ftps", "http", "https", "javascript", "mailto",
    "nib", "sftp", "sms", "ssh", "tel", "urn", "view-source", "ws", "wss",
}
LABEL = r"[A-Za-z][A-Za-z0-9-]*"
HOST = r"[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*"
PORT = r"(:[0-9]+)?"
VERSION_PART = r"(0|[1-9][0-9]{0,4})"
MIN_PNG_SIZE = 256


# Latin letters that do not decompose into a letter and an accent, spelled in ASCII.
LATIN_SPELLINGS = str.maketrans({"ß": "ss", "æ": "ae", "Æ": "AE", "ø": "o", "Ø": "O", "œ": "oe",
                                 "Œ": "OE", "ł": "l", "Ł": "L", "đ": "d", "Đ": "D", "þ": "th",
                                 "Þ": "TH", "ð": "d", "Ð": "D", "ı": "i"})


def slug_of(name):
    """The ASCII name derived from a product name: accents dropped, lower case, every run of
    other characters one hyphen ("Ledger Lärk" -> "ledger-lark")."""
    spelled = unicodedata.normalize("NFKD", name.translate(LATIN_SPELLINGS))
    ascii_text = spelled.encode("ascii", "ignore").decode()
    return re.sub(r"[^a-z0-9]+", "-", ascii_text.lower()).strip("-")


def _fail(field, value, rule):
    shown = "" if value is None else " %s" % json.dumps(value, ensure_ascii=False)
    raise BrandError('"%s"%s: %s' % (field, shown, rule))


def _text(data, field, rule_of_type="must be a text (a JSON string)"):
    value = data[field]
    if not isinstance(value, str):
        _fail(field, value, rule_of_type)
    return value


def _plain_text(data, field, longest):
    value = _text(data, field)
    if not 1 <= len(value) <= longest or not value.isprintable() or set('"\\') & set(value) \
            or value != value.strip():
        _fail(field, value, "must be 1 to %d printable characters, with no line break, control "
              "character, double quote or backslash, and no space at either end" % longest)
    return value


def _product_name(data):
    name = _text(data, "productName")
    rule = ("must be 1 to 64 printable characters, without control characters, any of "
            '< > : " / \\ | ? *, or a space or dot at its end or a space at its start')
    if not 1 <= len(name) <= 64 or not name.isprintable() or NOT_IN_FILE_NAMES & set(name) \
            or name != name.strip() or name.endswith("."):
        _fail("productName", name, rule)
    if len(slug_of(name)) < 2:
        _fail("productName", name, "must hold at least two Latin letters or digits, from which "
              "the package and program name are made")
    return name


def _identifier(data):
    value = _text(data, "identifier")
    if len(value) > 255 or not re.fullmatch(r"%s(\.%s)+" % (LABEL, LABEL), value):
        _fail("identifier", value, "must be a reverse-domain name of at least two labels joined "
              "by dots, each of letters, digits and hyphens and starting with a letter "
              "(for example org.example.app)")
    return value


def _version(data):
    value = _text(data, "version")
    parts = re.fullmatch(r"%s\.%s\.%s" % ((VERSION_PART,) * 3), value)
    if not parts or any(int(part) > 65535 for part in parts.groups()):
        _fail("version", value, "must be major.minor.patch, each a whole number from 0 to 65535 "
              "without leading zeros")
    return value


def _homepage(data):
    value = _text(data, "homepage")
    if not re.fullmatch(r"https?://%s%s(/[^\s\"'<>\\`{}|^]*)?" % (HOST, PORT), value):
        _fail("homepage", value, "must be an http:// or https:// address with no space, quote, "
              "backslash or angle bracket")
    return value


def _repository(data, field):
    if field not in data:
        return None
    value = _text(data, field)
    if not re.fullmatch(r"https://%s%s(/[A-Za-z0-9._~%%!$&'()*+,;=:@/-]*)?" % (HOST, PORT), value):
        _fail(field, value, "must be an https:// address (a host, an optional port "
              "and path) with no space, quote, query or fragment")
    return value


def _package_kinds(data):
    if "packageKinds" not in data:
        return PACKAGE_KINDS
    value = data["packageKinds"]
    if not isinstance(value, list) or not value or len(set(map(str, value))) != len(value) or \
            not all(isinstance(kind, str) and kind in PACKAGE_KINDS for kind in value):
        _fail("packageKinds", value, "must be a list of one or more of %s, none twice" %
              ", ".join('"%s"' % kind for kind in PACKAGE_KINDS))
    return tuple(kind for kind in PACKAGE_KINDS if kind in value)


def _hosted_app_url(data, allow_loopback_http):
    value = _text(data, "hostedAppUrl")
    if re.fullmatch("https://%s%s" % (HOST, PORT), value):
        return value
    if re.fullmatch(r"http://(localhost|127\.[0-9]+\.[0-9]+\.[0-9]+|\[::1\])%s" % PORT, value):
        if allow_loopback_http:
            return value
        _fail("hostedAppUrl", value, "plain http:// is allowed only in development and test "
              "builds (QM_ALLOW_LOOPBACK_HTTP=ON)")
    _fail("hostedAppUrl", value, "must be https:// followed by a host and an optional port, "
          "with no path, query, fragment, trailing slash, quote, backslash or line break")


def _png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])


def _is_svg(path):
    try:
        root = ElementTree.parse(path).getroot()
    except (ElementTree.ParseError, UnicodeDecodeError):
        return False
    return root.tag in ("svg", "{http://www.w3.org/2000/svg}svg")


def _icon(data, brand_dir):
    value = _text(data, "icon")
    rule = ("must be the path, relative to the brand file, of an SVG picture or of a square PNG "
            "of at least %d by %d pixels" % (MIN_PNG_SIZE, MIN_PNG_SIZE))
    if not value or os.path.isabs(value):
        _fail("icon", value, rule)
    path = os.path.normpath(os.path.join(brand_dir, value))
    if not os.path.isfile(path):
        _fail("icon", value, rule + "; there is no file " + path)
    extension = os.path.splitext(path)[1].lower()
    if extension == ".svg":
        if not _is_svg(path):
            _fail("icon", value, rule + "; it is not a readable SVG picture")
    elif extension == ".png":
        size = _png_size(path)
        if size is None:
            _fail("icon", value, rule + "; it is not a PNG file")
        if size[0] != size[1] or size[0] < MIN_PNG_SIZE:
            _fail("icon", value, rule + "; it is %d by %d pixels" % size)
    else:
        _fail("icon", value, rule)
    return path


def _switch(data, field, default):
    if field not in data:
        return default
    value = data[field]
    if not isinstance(value, bool):
        _fail(field, value, "must be true or false")
    return value


def _deep_link_scheme(data):
    if "deepLinkScheme" not in data:
        return ""
    value = _text(data, "deepLinkScheme")
    if not re.fullmatch(r"[a-z][a-z0-9+.-]{0,63}", value) or value in SYSTEM_SCHEMES:
        _fail("deepLinkScheme", value, "must be a URI scheme of up to 64 characters: a lower-case "
              "letter, then lower-case letters, digits, '+', '-' or '.', and none that the system "
              "already handles (%s)" % ", ".join(sorted(SYSTEM_SCHEMES)))
    return value


def _windows_install_scope(data):
    value = data.get("windowsInstallScope", "user")
    if value not in ("user", "machine"):
        _fail("windowsInstallScope", value, 'must be "user" (the Windows installers install for '
              'the user who runs them, asking for no administrator rights) or "machine" (for '
              'every user of the computer, as an administrator)')
    return value


def checked_deep_link_scheme(value):
    """`value` when it is a scheme a program may take (the build's QM_DEEP_LINK_SCHEME without a
    brand file); raises BrandError otherwise."""
    return _deep_link_scheme({"deepLinkScheme": value})


def _web_address(value, allow_loopback_http, with_path):
    """Whether `value` is an https:// address (http:// to a loopback host when allowed), with a
    path when `with_path`, else an origin alone."""
    rest = r"(/[^\s\"'<>\\`{}|^#]*)?" if with_path else ""
    if re.fullmatch("https://%s%s%s" % (HOST, PORT, rest), value):
        return True
    return allow_loopback_http and bool(re.fullmatch(
        r"http://(localhost|127\.[0-9]+\.[0-9]+\.[0-9]+|\[::1\])%s%s" % (PORT, rest), value))


def _updates(data, allow_loopback_http):
    if "updates" not in data:
        return None
    value = data["updates"]
    if not isinstance(value, dict):
        _fail("updates", value, "must be an object with feedUrl, publicKeys and optionally "
              "channel and downloadOrigins")
    unknown = sorted(set(value) - set(UPDATE_FIELDS))
    if unknown:
        _fail("updates." + unknown[0], None, "is not a field of updates; the fields are %s" %
              ", ".join(UPDATE_FIELDS))
    for field in ("feedUrl", "publicKeys"):
        if field not in value:
            _fail("updates." + field, None, "is missing; updates needs feedUrl and publicKeys")
    feed_url = value["feedUrl"]
    if not isinstance(feed_url, str) or not _web_address(feed_url, allow_loopback_http, True):
        _fail("updates.feedUrl", feed_url, "must be an https:// address with no space, quote, "
              "backslash, angle bracket or fragment")
    keys = value["publicKeys"]
    key_rule = ("must be a list of one to three public keys, each the base64 of a P-256 key's "
                "DER SubjectPublicKeyInfo (openssl pkey -pubout -outform DER | base64 -w0)")
    if not isinstance(keys, list) or not 1 <= len(keys) <= 3 or len(set(map(str, keys))) != len(keys):
        _fail("updates.publicKeys", keys, key_rule + ", none twice")
    for key in keys:
        try:
            der = base64.b64decode(key, validate=True) if isinstance(key, str) else b""
        except ValueError:
            der = b""
        if len(der) != len(P256_KEY_PREFIX) + 64 or not der.startswith(P256_KEY_PREFIX) \
                or base64.b64encode(der).decode() != key:
            _fail("updates.publicKeys", key, key_rule)
    channel = value.get("channel", "stable")
    if not isinstance(channel, str) or not re.fullmatch(r"[a-z0-9][a-z0-9-]{0,31}", channel):
        _fail("updates.channel", channel, "must be 1 to 32 lower-case letters, digits and "
              "hyphens, starting with a letter or digit (it names the feed file <channel>.json)")
    origins = value.get("downloadOrigins", [])
    if not isinstance(origins, list) or not all(
            isinstance(o, str) and _web_address(o, allow_loopback_http, False) for o in origins):
        _fail("updates.downloadOrigins", origins, "must be a list of https:// origins: a host "
              "and an optional port, no path")
    return UpdateSettings(feed_url=feed_url, public_keys=tuple(keys), channel=channel,
                          download_origins=tuple(origins))


def read_brand(path, allow_loopback_http=False):
    """The Brand that the file at `path` describes; raises BrandError naming what is wrong."""
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except OSError as error:
        raise BrandError("cannot read it: %s" % error.strerror)
    except UnicodeDecodeError:
        raise BrandError("it is not UTF-8 text")
    except json.JSONDecodeError as error:
        raise BrandError("it is not JSON: %s (line %d, column %d)" % (error.msg, error.lineno,
                                                                       error.colno))
    if not isinstance(data, dict):
        raise BrandError("it must hold one JSON object of fields")
    unknown = sorted(set(data) - set(REQUIRED) - set(OPTIONAL))
    if unknown:
        _fail(unknown[0], None, "is not a field of a brand file; the fields are %s" %
              ", ".join(REQUIRED + OPTIONAL))
    for field in REQUIRED:
        if field not in data:
            _fail(field, None, "is missing; a brand file needs %s" % ", ".join(REQUIRED))
    brand_dir = os.path.dirname(os.path.abspath(path))
    return Brand(
        product_name=_product_name(data),
        identifier=_identifier(data),
        version=_version(data),
        publisher=_plain_text(data, "publisher", 100),
        description=_plain_text(data, "description", 80) if "description" in data else None,
        homepage=_homepage(data) if "homepage" in data else None,
        hosted_app_url=_hosted_app_url(data, allow_loopback_http),
        icon=_icon(data, brand_dir),
        single_instance=_switch(data, "singleInstance", DEFAULT.single_instance),
        remember_window=_switch(data, "rememberWindow", DEFAULT.remember_window),
        deep_link_scheme=_deep_link_scheme(data),
        apt_repository=_repository(data, "aptRepository"),
        rpm_repository=_repository(data, "rpmRepository"),
        package_kinds=_package_kinds(data),
        updates=_updates(data, allow_loopback_http),
        windows_install_scope=_windows_install_scope(data),
        zoom=_switch(data, "zoom", DEFAULT.zoom),
        badge=_switch(data, "badge", DEFAULT.badge),
        run_in_background=_switch(data, "runInBackground", DEFAULT.run_in_background),
    )
