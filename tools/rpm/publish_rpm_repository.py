#!/usr/bin/env python3
"""Publishes signed rpm packages as a signed rpm repository, ready to copy to its https address:

  REPO/packages/<name>-<version>-<release>.<arch>.rpm   every version published so far
  REPO/repodata/repomd.xml, *-primary.xml.gz, ...       their metadata (createrepo_c)
  REPO/repodata/repomd.xml.asc                          repomd.xml signed (armoured, detached)
  REPO/RPM-GPG-KEY-<slug>                               the repository's public key

  publish_rpm_repository.py --out REPO --rpm FILE --gpg-home DIR --slug SLUG [--key ID]
                            [--from OLD_REPO]
  publish_rpm_repository.py --fingerprint --gpg-home DIR [--key ID]
                            prints the fingerprint of the key that signs

A .repo file names it as "baseurl=<address>" with gpgcheck=1 (each package's signature) and
repo_gpgcheck=1 (repomd.xml's). --from is an earlier REPO whose packages stay published beside
the new one. Without --key the gpg folder must hold exactly one secret key.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys


class PublishError(Exception):
    pass


def gpg(home, *arguments):
    run = subprocess.run(["gpg", "--homedir", home, "--batch", "--quiet"] + list(arguments),
                         capture_output=True)
    if run.returncode != 0:
        raise PublishError("gpg %s failed: %s" % (arguments[0], run.stderr.decode(
            errors="replace").strip()))
    return run.stdout


def signing_key(home, key):
    """The fingerprint of the key that signs: `key`, or the folder's only secret key."""
    lines = gpg(home, "--with-colons", "--list-secret-keys",
                *([key] if key else [])).decode().splitlines()
    fingerprints = [next(f for f in lines[at + 1:] if f.startswith("fpr:")).split(":")[9]
                    for at, line in enumerate(lines) if line.startswith("sec:")]
    if len(fingerprints) != 1:
        raise PublishError("--rpm-key: %s holds %d secret keys%s; name the one that signs" % (
            home, len(fingerprints), " matching " + key if key else ""))
    return fingerprints[0]


def publish(out, rpm, home, slug, key, previous):
    fingerprint = signing_key(home, key)
    shutil.rmtree(out, ignore_errors=True)
    packages = os.path.join(out, "packages")
    os.makedirs(packages)
    if previous:
        for old in glob.glob(os.path.join(previous, "packages", "*.rpm")):
            shutil.copy2(old, packages)
    shutil.copy2(rpm, packages)
    run = subprocess.run(["createrepo_c", "--quiet", "--no-database", out], capture_output=True,
                         text=True)
    if run.returncode != 0:
        raise PublishError("createrepo_c failed: %s" % (run.stdout + run.stderr).strip())
    repomd = os.path.join(out, "repodata", "repomd.xml")
    gpg(home, "--local-user", fingerprint + "!", "--digest-algo", "SHA512", "--armor",
        "--output", repomd + ".asc", "--detach-sign", repomd)
    with open(os.path.join(out, "RPM-GPG-KEY-%s" % slug), "wb") as f:
        f.write(gpg(home, "--armor", "--export", fingerprint))
    return fingerprint


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out")
    parser.add_argument("--rpm")
    parser.add_argument("--gpg-home", required=True)
    parser.add_argument("--slug")
    parser.add_argument("--key")
    parser.add_argument("--from", dest="previous")
    parser.add_argument("--fingerprint", action="store_true")
    args = parser.parse_args()
    try:
        if args.fingerprint:
            print(signing_key(args.gpg_home, args.key))
            return 0
        if not (args.out and args.rpm and args.slug):
            parser.error("--out, --rpm and --slug are needed to publish")
        fingerprint = publish(args.out, args.rpm, args.gpg_home, args.slug, args.key,
                              args.previous)
    except PublishError as error:
        print("package.sh: %s" % error, file=sys.stderr)
        return 1
    print("published %s in the rpm repository %s, signed by %s" % (
        os.path.basename(args.rpm), args.out, fingerprint))
    return 0


if __name__ == "__main__":
    sys.exit(main())
