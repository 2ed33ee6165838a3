#!/usr/bin/env python3
"""Times a second start of quillmere beside a normal start.

    bench/desktop/second_start.py [--runs N] [QUILLMERE_BIN]

Each run has a fresh home, data and runtime folder and a private session bus (the end-to-end
tests' sandbox) and a loopback stand-in of the hosted app, on the display DISPLAY names (start
one with scripts/e2e-services.sh). It measures, in milliseconds from the process start:
  normal start     until its window is mapped, and until the hosted app has loaded in it
  second start     its whole life (it hands over and ends), and until the first window is
                   shown again with the keyboard focus (the first window was unmapped, as a
                   minimised window is)
and prints the median and the range over the runs (the normal start polled every 50 ms,
so as not to crowd the display's connection queue while the program connects; the second
start, which opens no display connection of its own, every 10 ms). QUILLMERE_BIN defaults to build/ci's.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

import harness  # noqa: E402
import stand_in  # noqa: E402
import x11  # noqa: E402


def focused():
    out = subprocess.run(["xdotool", "getwindowfocus", "-f"], capture_output=True, text=True)
    return int(out.stdout.strip() or 0)


def viewable(window):
    out = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True).stdout
    return "IsViewable" in out


def one_run(binary, hosted):
    sandbox = harness.Sandbox()
    try:
        env = sandbox.env()
        started = time.monotonic()
        log_path = os.path.join(sandbox.root, "first.err")
        with open(log_path, "wb") as log:
            first = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=log)
        window = harness.wait_until(
            lambda: x11.visible_top_level_windows(first.pid), 30.0,
            lambda: "the first window (ended: %s)" % (first.poll() is not None and
                                                      open(log_path).read()),
            interval=0.05)[0]
        mapped = time.monotonic() - started
        hosted.wait_for_report("load", timeout=30.0, count=len(hosted.reports("load")) + 1)
        loaded = time.monotonic() - started

        subprocess.run(["xdotool", "windowunmap", "--sync", str(window)], check=True)
        started = time.monotonic()
        second = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        harness.wait_until(lambda: viewable(window) and focused() == window, 30.0,
                           "the first window brought forward", interval=0.01)
        forward = time.monotonic() - started
        status = second.wait(30)
        life = time.monotonic() - started
        if status != 0:
            raise RuntimeError("the second start ended with %d" % status)
        harness.stop_process(first)
        return {"normal start: window mapped": mapped, "normal start: hosted app loaded": loaded,
                "second start: whole life": life,
                "second start: first window active": forward}
    finally:
        sandbox.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("binary", nargs="?",
                        default=os.path.join(ROOT, "build", "ci", "src", "quillmere"))
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: start one with scripts/e2e-services.sh")
    hosted = stand_in.StandIn()
    hosted.start()
    try:
        runs = []
        for number in range(args.runs):
            try:
                runs.append(one_run(args.binary, hosted))
            except AssertionError as failure:
                print("run %d failed: %s" % (number + 1, failure), file=sys.stderr)
        if not runs:
            sys.exit("no run finished")
    finally:
        hosted.stop()
    print("%-36s %8s %8s %8s  (ms, %d runs)" % ("", "median", "min", "max", len(runs)))
    for key in runs[0]:
        values = [run[key] * 1000 for run in runs]
        print("%-36s %8.1f %8.1f %8.1f" % (key, statistics.median(values), min(values),
                                           max(values)))


if __name__ == "__main__":
    main()
