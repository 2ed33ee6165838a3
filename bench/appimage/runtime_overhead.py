#!/usr/bin/env python3
"""Times what the AppImage runtime adds to a program's start.

    bench/appimage/runtime_overhead.py [--runs N] [RUNTIME]

Packs an AppDir whose AppRun is a copy of /bin/true behind RUNTIME (default: build/ci's
appimage-runtime) and prints, in milliseconds, the median and range over N runs (default 30)
of the whole life of: AppRun started directly; the AppImage through FUSE (web-engine check,
mount, run, unmount); and with --appimage-extract-and-run (check, extraction, run, removal).
The program's own start comes on top of either; a larger AppDir makes the extraction slower,
not the mount.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def timed(command, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, capture_output=True)
        times.append((time.perf_counter() - start) * 1000)
    return statistics.median(times), min(times), max(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("runtime", nargs="?", default=os.path.join(
        ROOT, "build", "ci", "packaging", "appimage", "runtime", "appimage-runtime"))
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="qm-appimage-bench-")
    try:
        appdir = os.path.join(folder, "AppDir")
        os.makedirs(appdir)
        shutil.copy2("/bin/true", os.path.join(appdir, "AppRun"))
        image = os.path.join(folder, "bench.AppImage")
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "appimage",
                                                     "pack_appimage.py"), "pack", "--runtime",
                        args.runtime, "--appdir", appdir, "--out", image], check=True)
        for name, command in (("AppRun directly", [os.path.join(appdir, "AppRun")]),
                              ("through FUSE", [image]),
                              ("extract-and-run", [image, "--appimage-extract-and-run"])):
            median, low, high = timed(command, args.runs)
            print("%-16s %6.1f ms  (%.1f to %.1f, %d runs)" % (name, median, low, high,
                                                               args.runs))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
