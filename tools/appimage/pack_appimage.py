#!/usr/bin/env python3
"""Packs an AppDir into an AppImage (type 2) behind this project's runtime
(packaging/appimage/runtime), and checks an AppImage's signature:

  pack_appimage.py pack --runtime FILE --appdir DIR --out FILE [--gpg-home DIR [--key ID]]
  pack_appimage.py verify --keyring FILE IMAGE

pack: the AppDir goes into a squashfs image (mksquashfs, zstd, every file owned by root, times
from SOURCE_DATE_EPOCH when it is set), appended to a copy of the runtime whose ELF header
carries the format's magic, "AI" and 2, at offset 8. With --gpg-home the image is signed as the
format describes: the SHA-256 digest of the whole file, taken with the runtime's .sha256_sig
and .sig_key sections as zero bytes, is signed (ASCII-armoured, detached) by the key, and the
signature goes into .sha256_sig and the armoured public key into .sig_key. Without --key the
gpg folder must hold exactly one secret key.

verify: recomputes that digest and checks the signature in .sha256_sig with gpgv against
KEYRING (binary or armoured OpenPGP keys); exit status 0 only when it verifies.
"""
import argparse
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile

MAGIC = b"AI\x02"
MAGIC_OFFSET = 8
SIGNATURE_SECTION = ".sha256_sig"
KEY_SECTION = ".sig_key"


class PackError(Exception):
    pass


def sections(data):
    """{name: (offset, size)} of the ELF64 file `data`'s sections."""
    if data[:4] != b"\x7fELF" or data[4] != 2:
        raise PackError("the runtime is not a 64-bit ELF file")
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)

    def header(index):
        return struct.unpack_from("<IIQQQQIIQQ", data, shoff + index * shentsize)
    names_offset = header(shstrndx)[4]
    found = {}
    for index in range(shnum):
        name_at, _, _, _, offset, size = header(index)[:6]
        start = names_offset + name_at
        name = data[start:data.index(b"\0", start)].decode()
        found[name] = (offset, size)
    return found


def signed_digest(data):
    """The SHA-256 digest (hex) of `data` with the signature and key sections as zeros."""
    found = sections(data)
    blanked = bytearray(data)
    for name in (SIGNATURE_SECTION, KEY_SECTION):
        offset, size = found[name]
        blanked[offset:offset + size] = bytes(size)
    return hashlib.sha256(blanked).hexdigest()


def gpg(home, *arguments, data=None):
    run = subprocess.run(["gpg", "--homedir", home, "--batch", "--quiet"] + list(arguments),
                         input=data, capture_output=True)
    if run.returncode != 0:
        raise PackError("gpg %s failed: %s" % (arguments[0], run.stderr.decode(
            errors="replace").strip()))
    return run.stdout


def signing_key(home, key):
    listing = gpg(home, "--with-colons", "--list-secret-keys", *([key] if key else []))
    lines = listing.decode().splitlines()
    fingerprints = [next(f for f in lines[at + 1:] if f.startswith("fpr:")).split(":")[9]
                    for at, line in enumerate(lines) if line.startswith("sec:")]
    if len(fingerprints) != 1:
        raise PackError("--appimage-key: %s holds %d secret keys%s; name the one that signs" % (
            home, len(fingerprints), " matching " + key if key else ""))
    return fingerprints[0]


def put(data, name, content):
    offset, size = sections(data)[name]
    if len(content) > size:
        raise PackError("%s is %d bytes, more than the %d of the runtime's %s section" % (
            name, len(content), size, name))
    data[offset:offset + size] = content + bytes(size - len(content))


def pack(runtime, appdir, out, gpg_home=None, key=None):
    with open(runtime, "rb") as f:
        data = bytearray(f.read())
    for name in (SIGNATURE_SECTION, KEY_SECTION):
        if name not in sections(data):
            raise PackError("the runtime has no %s section" % name)
    data[MAGIC_OFFSET:MAGIC_OFFSET + len(MAGIC)] = MAGIC
    work = tempfile.mkdtemp(prefix="qm-appimage-")
    try:
        squashfs = os.path.join(work, "image.squashfs")
        run = subprocess.run(["mksquashfs", appdir, squashfs, "-root-owned", "-noappend",
                              "-comp", "zstd", "-quiet", "-no-progress"],
                             capture_output=True, text=True)
        if run.returncode != 0:
            raise PackError("mksquashfs failed: %s" % (run.stdout + run.stderr).strip())
        with open(squashfs, "rb") as f:
            data += f.read()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if gpg_home:
        fingerprint = signing_key(gpg_home, key)
        put(data, KEY_SECTION, gpg(gpg_home, "--armor", "--export", fingerprint))
        digest = signed_digest(bytes(data)).encode()
        put(data, SIGNATURE_SECTION, gpg(gpg_home, "--local-user", fingerprint + "!",
                                         "--digest-algo", "SHA256", "--armor", "--detach-sign",
                                         data=digest))
    partial = out + ".partial"
    with open(partial, "wb") as f:
        f.write(data)
    os.chmod(partial, 0o755)
    os.replace(partial, out)


def verify(image, keyring):
    with open(image, "rb") as f:
        data = f.read()
    offset, size = sections(data)[SIGNATURE_SECTION]
    signature = data[offset:offset + size].rstrip(b"\0")
    if not signature:
        raise PackError("%s is not signed" % image)
    work = tempfile.mkdtemp(prefix="qm-appimage-verify-")
    try:
        paths = {name: os.path.join(work, name) for name in ("digest", "digest.asc", "keys.gpg")}
        with open(paths["digest"], "wb") as f:
            f.write(signed_digest(data).encode())
        with open(paths["digest.asc"], "wb") as f:
            f.write(signature)
        # gpgv reads binary keyrings; an armoured key is converted first.
        with open(keyring, "rb") as f:
            keys = f.read()
        if keys.startswith(b"-----BEGIN"):
            keys = subprocess.run(["gpg", "--dearmor"], input=keys, capture_output=True,
                                  check=True).stdout
        with open(paths["keys.gpg"], "wb") as f:
            f.write(keys)
        run = subprocess.run(["gpgv", "--keyring", paths["keys.gpg"], paths["digest.asc"],
                              paths["digest"]], capture_output=True, text=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if run.returncode != 0:
        raise PackError("%s: the signature does not verify: %s" % (image, run.stderr.strip()))
    return run.stderr


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    packing = commands.add_parser("pack")
    packing.add_argument("--runtime", required=True)
    packing.add_argument("--appdir", required=True)
    packing.add_argument("--out", required=True)
    packing.add_argument("--gpg-home")
    packing.add_argument("--key")
    checking = commands.add_parser("verify")
    checking.add_argument("--keyring", required=True)
    checking.add_argument("image")
    args = parser.parse_args()
    try:
        if args.command == "pack":
            pack(args.runtime, args.appdir, args.out, args.gpg_home, args.key)
        else:
            sys.stderr.write(verify(args.image, args.keyring))
    except PackError as error:
        print("pack_appimage.py: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
