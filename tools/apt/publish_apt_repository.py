#!/usr/bin/env python3
"""Publishes Debian packages as a signed apt repository, ready to copy to its https address:

  REPO/pool/<package>_<version>_<arch>.deb       every version published so far
  REPO/dists/stable/main/binary-amd64/Packages, Packages.gz
                                                 their index
  REPO/dists/stable/Release                      the index's hashes, Date and Valid-Until
  REPO/dists/stable/InRelease, Release.gpg       Release signed (inline and detached)
  REPO/<slug>-archive-keyring.pgp                the repository's public key

  publish_apt_repository.py --out REPO --deb FILE --gpg-home DIR --slug SLUG --origin TEXT
                            [--key ID] [--from OLD_REPO] [--valid-days DAYS]
  publish_apt_repository.py --export-key FILE --gpg-home DIR [--key ID]
                            writes the signing key's public key (for the package's keyring)

A source names it as "URIs: <address>", "Suites: stable", "Components: main". --from is
an earlier REPO whose packages stay published beside the new one. Without --key the gpg folder
must hold exactly one secret key. Release is valid for DAYS days (default 28): a client refuses
it after that, so a repository is published again before then.
"""
import argparse
import datetime
import email.utils
import gzip
import hashlib
import os
import shutil
import subprocess
import sys

SUITE = "dists/stable"
INDEX = "main/binary-amd64"


class PublishError(Exception):
    pass


def gpg(home, *arguments, **kwargs):
    run = subprocess.run(["gpg", "--homedir", home, "--batch", "--quiet"] + list(arguments),
                         capture_output=True, **kwargs)
    if run.returncode != 0:
        raise PublishError("gpg %s failed: %s" % (arguments[0], run.stderr.decode(errors="replace")
                                                   .strip()))
    return run.stdout


def signing_key(home, key):
    """The fingerprint of the key that signs: `key`, or the folder's only secret key."""
    listing = gpg(home, "--with-colons", "--list-secret-keys", *([key] if key else []))
    fingerprints = []
    lines = listing.decode().splitlines()
    for at, line in enumerate(lines):
        if line.startswith("sec:"):
            following = [f for f in lines[at + 1:] if f.startswith("fpr:")]
            fingerprints.append(following[0].split(":")[9])
    if len(fingerprints) != 1:
        raise PublishError("--apt-key: %s holds %d secret keys%s; name the one that signs" % (
            home, len(fingerprints), " matching " + key if key else ""))
    return fingerprints[0]


def hashes(data):
    return {"MD5sum": hashlib.md5(data).hexdigest(), "SHA256": hashlib.sha256(data).hexdigest()}


def package_entry(pool_path, relative):
    control = subprocess.run(["dpkg-deb", "--field", pool_path], capture_output=True,
                             check=True).stdout.decode().rstrip("\n")
    with open(pool_path, "rb") as f:
        data = f.read()
    fields = ["Filename: %s" % relative, "Size: %d" % len(data)]
    fields += ["%s: %s" % pair for pair in hashes(data).items()]
    return control + "\n" + "\n".join(fields) + "\n"


def publish(out, deb, home, slug, origin, key=None, previous=None, valid_days=28, now=None):
    now = now or datetime.datetime.now(datetime.timezone.utc)
    fingerprint = signing_key(home, key)
    pool = os.path.join(out, "pool")
    os.makedirs(pool, exist_ok=True)
    if previous:
        for name in sorted(os.listdir(os.path.join(previous, "pool"))):
            if name.endswith(".deb") and not os.path.exists(os.path.join(pool, name)):
                shutil.copyfile(os.path.join(previous, "pool", name), os.path.join(pool, name))
    shutil.copyfile(deb, os.path.join(pool, os.path.basename(deb)))

    entries = [package_entry(os.path.join(pool, name), "pool/" + name)
               for name in sorted(os.listdir(pool)) if name.endswith(".deb")]
    packages = "\n".join(entries).encode()
    suite = os.path.join(out, SUITE)
    os.makedirs(os.path.join(suite, INDEX), exist_ok=True)
    index = {INDEX + "/Packages": packages,
             INDEX + "/Packages.gz": gzip.compress(packages, 9, mtime=0)}
    for name, data in index.items():
        with open(os.path.join(suite, name), "wb") as f:
            f.write(data)

    release = ["Origin: %s" % origin, "Label: %s" % slug, "Suite: stable", "Codename: stable",
               "Architectures: amd64", "Components: main",
               "Date: %s" % email.utils.format_datetime(now, usegmt=True),
               "Valid-Until: %s" % email.utils.format_datetime(
                   now + datetime.timedelta(days=valid_days), usegmt=True)]
    for algorithm in ("MD5Sum", "SHA256"):
        release.append(algorithm + ":")
        for name, data in index.items():
            digest = hashes(data)["MD5sum" if algorithm == "MD5Sum" else "SHA256"]
            release.append(" %s %16d %s" % (digest, len(data), name))
    release_path = os.path.join(suite, "Release")
    with open(release_path, "w") as f:
        f.write("\n".join(release) + "\n")
    for name in ("InRelease", "Release.gpg"):
        if os.path.exists(os.path.join(suite, name)):
            os.remove(os.path.join(suite, name))
    common = ["--local-user", fingerprint + "!", "--digest-algo", "SHA512"]
    gpg(home, *common, "--output", os.path.join(suite, "InRelease"), "--clearsign",
        release_path)
    gpg(home, *common, "--armor", "--output", os.path.join(suite, "Release.gpg"),
        "--detach-sign", release_path)
    with open(os.path.join(out, "%s-archive-keyring.pgp" % slug), "wb") as f:
        f.write(gpg(home, "--export", fingerprint))
    return fingerprint


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out")
    parser.add_argument("--deb")
    parser.add_argument("--gpg-home", required=True)
    parser.add_argument("--slug")
    parser.add_argument("--origin")
    parser.add_argument("--export-key")
    parser.add_argument("--key")
    parser.add_argument("--from", dest="previous")
    parser.add_argument("--valid-days", type=int, default=28)
    args = parser.parse_args()
    try:
        if args.export_key:
            with open(args.export_key, "wb") as f:
                f.write(gpg(args.gpg_home, "--export", signing_key(args.gpg_home, args.key)))
            return 0
        if not (args.out and args.deb and args.slug and args.origin):
            parser.error("--out, --deb, --slug and --origin are needed to publish")
        fingerprint = publish(args.out, args.deb, args.gpg_home, args.slug, args.origin,
                              args.key, args.previous, args.valid_days)
    except PublishError as error:
        print("package.sh: %s" % error, file=sys.stderr)
        return 1
    print("published %s in the apt repository %s, signed by %s" % (
        os.path.basename(args.deb), args.out, fingerprint))
    return 0


if __name__ == "__main__":
    sys.exit(main())
