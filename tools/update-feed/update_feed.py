#!/usr/bin/env python3
"""Writes and re-signs the signed update feed of one channel.

  update_feed.py write --key KEY [--key KEY2] --product ID --channel CHANNEL --version VERSION
                       (--installer FILE --url URL | --kind-installer KIND FILE URL...)
                       --out FEED [--previous-feed FEED] [--rollout PERCENT] [--notes URL]
                       [--expires-days DAYS] [--trusted KEYS]
  update_feed.py resign --key KEY [--key KEY2] --feed FEED --rollout PERCENT --out FEED
                        [--expires-days DAYS] [--trusted KEYS]

A feed is {"payload": "<base64 of the payload's bytes>", "signatures": [{"keyid": ...,
"sig": ...}]}; each KEY (a PEM private key of ECDSA P-256, kept by the publisher) signs the
payload's exact bytes with SHA-256 through openssl, and the keyid is the first 16 hexadecimal
digits of the SHA-256 of the key's public DER. The payload names each installer under
"installers" by its package kind (nsis, msi, appimage; --installer and --url are the NSIS one's),
and the NSIS installer once more in its own "url", "size" and "sha256", the fields the versions
that know only that kind read. The serial is the time in seconds, or one more
than the previous feed's; `resign` keeps the release and gives the feed the next serial, a new
roll-out and a new expiry. --trusted (the brand's public keys, base64 DER, space-separated)
refuses a key the program would not trust. A key inside this checkout is refused, so it cannot
be committed or copied into a build by mistake.
"""
import argparse
import base64
import datetime
import hashlib
import json
import os
import subprocess
import sys
import time

CHECKOUT = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


class FeedError(Exception):
    pass


def public_der(key_path):
    result = subprocess.run(["openssl", "pkey", "-in", key_path, "-pubout", "-outform", "DER"],
                            capture_output=True)
    if result.returncode != 0:
        raise FeedError("cannot read the private key %s: %s" % (
            key_path, result.stderr.decode(errors="replace").strip()))
    return result.stdout


def checked_key(key_path, trusted):
    real = os.path.realpath(key_path)
    if real == CHECKOUT or real.startswith(CHECKOUT + os.sep):
        raise FeedError("the private key %s is inside the checkout %s; keep it outside, where it "
                        "cannot be committed or copied into a build" % (key_path, CHECKOUT))
    der = public_der(key_path)
    if trusted is not None and base64.b64encode(der).decode() not in trusted:
        raise FeedError("the key %s is not one of the brand's updates.publicKeys; the program "
                        "would refuse a feed it signs" % key_path)
    return der


def sign(key_path, payload):
    result = subprocess.run(["openssl", "dgst", "-sha256", "-sign", key_path], input=payload,
                            capture_output=True)
    if result.returncode != 0:
        raise FeedError("openssl could not sign with %s: %s" % (
            key_path, result.stderr.decode(errors="replace").strip()))
    return result.stdout


def envelope(payload_fields, keys, trusted):
    payload = json.dumps(payload_fields, indent=2, ensure_ascii=False).encode("utf-8") + b"\n"
    signatures = []
    for key in keys:
        der = checked_key(key, trusted)
        signatures.append({"keyid": hashlib.sha256(der).hexdigest()[:16],
                           "sig": base64.b64encode(sign(key, payload)).decode()})
    return json.dumps({"payload": base64.b64encode(payload).decode(),
                       "signatures": signatures}, indent=2) + "\n"


def read_payload(feed_path):
    try:
        with open(feed_path, encoding="utf-8") as f:
            return json.loads(base64.b64decode(json.load(f)["payload"], validate=True))
    except (OSError, ValueError, KeyError, TypeError) as error:
        raise FeedError("cannot read the feed %s: %s" % (feed_path, error))


def expiry(days):
    moment = datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(days=days)
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ")


def rollout(value):
    percent = int(value)
    if not 0 <= percent <= 100:
        raise argparse.ArgumentTypeError("a roll-out is 0 to 100 percent")
    return percent


KINDS = ("nsis", "msi", "appimage")


def installer_fields(path, url):
    with open(path, "rb") as f:
        content = f.read()
    return {"url": url, "size": len(content), "sha256": hashlib.sha256(content).hexdigest()}


def write_atomically(path, text):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    temporary = path + ".part"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, path)


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    for name in ("write", "resign"):
        command = commands.add_parser(name)
        command.add_argument("--key", action="append", required=True)
        command.add_argument("--out", required=True)
        command.add_argument("--expires-days", type=int, default=90)
        command.add_argument("--trusted", default=None)
    write = commands.choices["write"]
    for option in ("--product", "--channel", "--version"):
        write.add_argument(option, required=True)
    write.add_argument("--installer")
    write.add_argument("--url")
    write.add_argument("--kind-installer", nargs=3, action="append", default=[],
                       metavar=("KIND", "FILE", "URL"))
    write.add_argument("--previous-feed")
    write.add_argument("--rollout", type=rollout, default=100)
    write.add_argument("--notes")
    resign = commands.choices["resign"]
    resign.add_argument("--feed", required=True)
    resign.add_argument("--rollout", type=rollout, required=True)
    args = parser.parse_args()
    trusted = set(args.trusted.split()) if args.trusted is not None else None
    if args.command == "write":
        if (args.installer is None) != (args.url is None):
            parser.error("--installer and --url go together")
        kinds = [("nsis", args.installer, args.url)] if args.installer else []
        kinds += [tuple(entry) for entry in args.kind_installer]
        if not kinds:
            parser.error("write needs --installer and --url or --kind-installer")
        names = [kind for kind, _, _ in kinds]
        for kind in names:
            if kind not in KINDS:
                parser.error("a package kind is one of %s, not %s" % (", ".join(KINDS), kind))
        if len(set(names)) != len(names):
            parser.error("each package kind's installer is given once")

    try:
        if args.command == "write":
            installers = {kind: installer_fields(path, url) for kind, path, url in kinds}
            serial = (read_payload(args.previous_feed)["serial"] + 1 if args.previous_feed
                      else int(time.time()))
            payload = {"product": args.product, "channel": args.channel, "serial": serial,
                       "expires": expiry(args.expires_days), "version": args.version}
            payload.update(installers.get("nsis", {}))
            payload.update(installers=installers, rollout=args.rollout)
            if args.notes:
                payload["notes"] = args.notes
        else:
            payload = read_payload(args.feed)
            payload.update(serial=payload["serial"] + 1, rollout=args.rollout,
                           expires=expiry(args.expires_days))
        write_atomically(args.out, envelope(payload, args.key, trusted))
    except (FeedError, OSError) as error:
        print("update-feed: %s" % error, file=sys.stderr)
        return 1
    print("%s: %s %s for %s, serial %d, roll-out %d%%" % (
        args.out, payload["product"], payload["version"],
        ", ".join(sorted(payload.get("installers", {"nsis": None}))), payload["serial"],
        payload["rollout"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
