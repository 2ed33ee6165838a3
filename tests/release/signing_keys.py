"""Throwaway signing keys for the signing tests, made in a folder of the test's own:

  ca.pem           a test certificate authority (self-signed)
  signing.pem      a code-signing certificate it issued ("Ledger Lark Ltd")
  chain.pem        signing.pem followed by ca.pem
  signing.p12      the key and both certificates, encrypted with the password in password
  softhsm2.conf    a SoftHSM token ("quillmere test", PIN in pin) holding the same key as
                   object "signing"; SOFTHSM2_CONF must name this file when the token is used
  other-ca.pem     a second authority that signed nothing

The PIN and password reach the tools through files and a terminal, never a command line.

  signing_keys.py DIR   makes them in DIR (for scripts/test-brand.sh)
"""
import os
import pty
import select
import subprocess
import sys
import termios

MODULE = "/usr/lib/softhsm/libsofthsm2.so"
TOKEN = "quillmere test"
KEY_URI = "pkcs11:token=quillmere%20test;object=signing;type=private"
SIGNER = "/CN=Ledger Lark Ltd/O=Ledger Lark Ltd"
PIN = "4711-test"
PASSWORD = "test password"


def _run(*command, cwd, env=None):
    subprocess.run(command, cwd=cwd, env=env, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)


def _authority(cwd, name, subject):
    _run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key",
         "-out", name + ".pem", "-days", "30", "-subj", subject,
         "-addext", "basicConstraints=critical,CA:TRUE",
         "-addext", "keyUsage=critical,keyCertSign,cRLSign", cwd=cwd)


def _with_terminal(command, answers, env):
    """Runs `command` with a terminal as its input, typing each of `answers` when it asks for a
    PIN: once it has turned the terminal's echo off (which empties the terminal's input, so
    nothing can be typed ahead)."""
    controller, terminal = pty.openpty()
    process = subprocess.Popen(command, stdin=terminal, stdout=terminal, stderr=terminal, env=env)
    output, asked = b"", 0
    while process.poll() is None or select.select([controller], [], [], 0)[0]:
        if select.select([controller], [], [], 0.05)[0]:
            output += os.read(controller, 4096)
        echo_off = not termios.tcgetattr(terminal)[3] & termios.ECHO
        if asked < len(answers) and output.count(b"PIN:") > asked and echo_off:
            os.write(controller, answers[asked].encode() + b"\n")
            asked += 1
    os.close(terminal)
    os.close(controller)
    if process.returncode != 0:
        raise RuntimeError("%s failed: %s" % (command[:2], output.decode(errors="replace")))


def make(folder):
    os.makedirs(folder, exist_ok=True)
    _authority(folder, "ca", "/CN=quillmere Test CA")
    _authority(folder, "other-ca", "/CN=Another Test CA")
    _run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", "signing.key",
         "-out", "signing.csr", "-subj", SIGNER, cwd=folder)
    with open(os.path.join(folder, "signing.ext"), "w") as f:
        f.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                "extendedKeyUsage=codeSigning\n")
    _run("openssl", "x509", "-req", "-in", "signing.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
         "-CAcreateserial", "-out", "signing.pem", "-days", "30", "-extfile", "signing.ext",
         cwd=folder)
    with open(os.path.join(folder, "chain.pem"), "w") as chain:
        for name in ("signing.pem", "ca.pem"):
            with open(os.path.join(folder, name)) as f:
                chain.write(f.read())
    for name, secret in (("pin", PIN), ("password", PASSWORD)):
        path = os.path.join(folder, name)
        with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as f:
            f.write(secret + "\n")
    _run("openssl", "pkcs12", "-export", "-inkey", "signing.key", "-in", "signing.pem",
         "-certfile", "ca.pem", "-out", "signing.p12", "-passout", "file:password", cwd=folder)
    _run("openssl", "pkcs8", "-topk8", "-nocrypt", "-in", "signing.key", "-out", "signing.p8",
         cwd=folder)

    tokens = os.path.join(folder, "tokens")
    os.makedirs(tokens, exist_ok=True)
    conf = os.path.join(folder, "softhsm2.conf")
    with open(conf, "w") as f:
        f.write("directories.tokendir = %s\nobjectstore.backend = file\nlog.level = ERROR\n"
                % tokens)
    env = dict(os.environ, SOFTHSM2_CONF=conf)
    _with_terminal(["softhsm2-util", "--init-token", "--free", "--label", TOKEN],
                   ["so-" + PIN, "so-" + PIN, PIN, PIN], env)
    _with_terminal(["softhsm2-util", "--import", os.path.join(folder, "signing.p8"),
                    "--token", TOKEN, "--label", "signing", "--id", "01"], [PIN, PIN], env)
    os.remove(os.path.join(folder, "signing.p8"))
    return conf


if __name__ == "__main__":
    make(sys.argv[1])
