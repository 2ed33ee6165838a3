"""Runs Windows programs of the build under Wine for the tests.

All tests share one Wine prefix (QM_WINE_PREFIX, in the build folder), made once by
`wine.py setup` (the ctest fixture), whose wineserver stays alive between tests so each
program starts warm; `wine.py cleanup` ends that wineserver. GUI programs need an X display
(DISPLAY; scripts/test.sh starts Xvfb); without one the tests skip.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

WINE = "/usr/bin/wine"
WINESERVER = "/usr/bin/wineserver"
# Names of this machine's user inside the prefix decide where LocalAppData lies.
USER = os.environ.get("USER") or "root"


def prefix():
    return os.environ["QM_WINE_PREFIX"]


def environment(extra=None):
    env = dict(os.environ)
    env.update(WINEPREFIX=prefix(), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    env.update(extra or {})
    return env


def require_display():
    if not os.environ.get("DISPLAY"):
        raise unittest.SkipTest("no X display (DISPLAY) to run Windows GUI programs on")


class _CountingResult(unittest.TextTestResult):
    """Counts the tests that passed, so a run can tell "all skipped" from "passed"."""

    passed = 0

    def addSuccess(self, test):
        super().addSuccess(test)
        self.passed += 1


def main():
    """unittest.main for the Wine tests, with an exit status ctest reads: 0 when tests passed
    and none failed, 1 on a failure, and 77 (the tests' SKIP_RETURN_CODE, shown as not run) when
    nothing could run, such as without an X display."""
    runner = unittest.TextTestRunner(resultclass=_CountingResult)
    result = unittest.main(testRunner=runner, exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(0 if result.passed > 0 or not result.skipped else 77)


def local_app_data():
    """The Linux path of the prefix user's local application-data folder."""
    users = os.path.join(prefix(), "drive_c", "users")
    names = [USER] + sorted(os.listdir(users)) if os.path.isdir(users) else [USER]
    for name in names:
        path = os.path.join(users, name, "AppData", "Local")
        if os.path.isdir(path):
            return path
    raise AssertionError("no AppData\\Local folder in the prefix under %s" % users)


def artifacts_dir():
    path = os.environ.get("QM_ARTIFACTS") or os.path.join(tempfile.gettempdir(), "qm-wine")
    os.makedirs(path, exist_ok=True)
    return path


class Program:
    """One run of a Windows executable under Wine, its output collected in files."""

    def __init__(self, exe, env=None, args=()):
        self.dir = tempfile.mkdtemp(prefix="qm-wine-")
        self.stdout_path = os.path.join(self.dir, "stdout")
        self.stderr_path = os.path.join(self.dir, "stderr")
        with open(self.stdout_path, "wb") as out, open(self.stderr_path, "wb") as err:
            self.process = subprocess.Popen([WINE, exe, *args], env=environment(env),
                                            stdout=out, stderr=err, stdin=subprocess.DEVNULL)

    def wait(self, timeout=60):
        return self.process.wait(timeout)

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stdout(self):
        with open(self.stdout_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


def run(exe, args=(), env=None, timeout=60):
    """Runs a console helper to its end and returns (exit status, stdout, stderr). Output goes
    through files, not pipes: Wine's own background processes, started by the first program
    that needs them, would inherit a pipe and keep it open."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        status = subprocess.run([WINE, exe, *args], env=environment(env), stdout=out, stderr=err,
                                timeout=timeout, stdin=subprocess.DEVNULL).returncode
        out.seek(0)
        err.seek(0)
        return (status, out.read().decode("utf-8", "replace"),
                err.read().decode("utf-8", "replace"))


def setup():
    os.makedirs(prefix(), exist_ok=True)
    # A persistent wineserver (it puts itself in the background) keeps later starts warm.
    # Its output goes nowhere: a server holding the test's output open would keep ctest waiting.
    subprocess.run([WINESERVER, "-p"], env=environment(), check=False, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not os.path.exists(os.path.join(prefix(), "system.reg")):
        started = time.monotonic()
        subprocess.run([WINE, "wineboot", "-i"], env=environment(), check=True, timeout=600,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        print("made the Wine prefix in %.1f s" % (time.monotonic() - started))


def cleanup():
    subprocess.run([WINESERVER, "-k"], env=environment(), check=False, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


if __name__ == "__main__":
    {"setup": setup, "cleanup": cleanup}[sys.argv[1]]()
