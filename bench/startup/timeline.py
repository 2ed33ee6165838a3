#!/usr/bin/env python3
"""Start-up timeline of quillmere beside the bare engine.

    bench/startup/timeline.py [--runs N] [--no-build] [--engine-defaults] [--also NAME=PATH]

Builds the `timeline` preset (the shipped build pointed at http://127.0.0.1:8765, stamping each
start-up step, and a bare engine program stamped the same way), starts a virtual display and a
loopback stand-in for the hosted app on 127.0.0.1:8765, then runs both programs N times,
interleaved, each with fresh home and data folders. Prints every step as milliseconds since the
process was started, the median over the runs, for quillmere and the bare engine side by side.

The bare engine runs with the rendering settings quillmere chooses on this machine (no
compositing and no DMA-BUF renderer without a GPU render node); --engine-defaults adds a column
for it with the engine's own defaults. --also adds a column for another quillmere executable
(say, a copy of an earlier timeline build), run in the same rounds, to compare two builds.

Where each step comes from:
  - the programs' own stamps (monotonic clock): main entered, toolkit ready, window shown and
    mapped, the start page's requests and answers, load events, setup hook, redirect script sent;
  - /proc: when the engine's network and web processes started (10 ms steps);
  - the stand-in server: when the hosted app's page was requested and when its load event's
    beacon arrived.
"""

import argparse
import http.server
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
HOSTED_APP = Path(__file__).resolve().parent / "hosted_app"
BUILD = ROOT / "build" / "timeline"
PORT = 8765
ADDRESS = f"http://127.0.0.1:{PORT}/"
LOAD_TIMEOUT_S = 20
SETTLE_S = 0.5  # quiet time between runs
# How often the process tree is looked at. Start times come from /proc, so a process only has to
# be seen once while it lives; looking more often takes the programs' CPU time.
POLL_S = 0.05
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

# Stamped steps in the order they are printed; the label is what the table shows.
STEPS = [
    ("run", "main entered"),
    ("toolkit-ready", "toolkit ready"),
    ("app-context-made", "app context made"),
    ("event-loop-ready", "event loop running"),
    ("engine-context-made", "engine context made"),
    ("network-process", "network process started"),
    ("web-process-1", "web process started"),
    ("warm-up-requested", "hosted app connection asked for"),
    ("load-requested", "first load requested"),
    ("warm-up-refused", "warm-up navigation refused"),
    ("start-page-navigation-policy", "start page navigation decided"),
    ("window-shown", "window shown"),
    ("window-mapped", "window mapped"),
    ("start-page-requested", "start page requested"),
    ("start-page-served", "start page served"),
    ("start-page-committed", "start page committed"),
    ("start-page-files-served", "start page files served"),
    ("setup-hook", "setup hook run"),
    ("redirect-sent", "redirect script sent"),
    ("hosted-navigation-policy", "hosted app navigation decided"),
    ("web-process-2", "second web process started"),
    ("start-page-finished", "start page load finished"),
    ("hosted-requested", "hosted app requested"),
    ("hosted-committed", "hosted app committed"),
    ("hosted-beacon", "hosted app load event"),
    ("hosted-finished", "hosted app load finished"),
]


class StandIn(http.server.ThreadingHTTPServer):
    """Serves the hosted app and records when each request arrived (monotonic ns)."""

    daemon_threads = True

    def __init__(self):
        super().__init__(("127.0.0.1", PORT), StandInHandler)
        self.events = []
        self.lock = threading.Lock()
        self.loaded = threading.Event()

    def record(self, method, path):
        with self.lock:
            self.events.append((time.monotonic_ns(), method, path))
        if method == "POST" and path == "/beacon":
            self.loaded.set()

    def handle_error(self, request, client_address):
        pass  # a program ended mid-request at the end of its run

    def reset(self):
        with self.lock:
            self.events = []
        self.loaded.clear()


class StandInHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    types = {".html": "text/html; charset=utf-8", ".css": "text/css", ".js": "text/javascript"}

    def parse_request(self):
        parsed = super().parse_request()
        if parsed:
            self.server.record(self.command, self.path)
        return parsed

    def do_GET(self):
        name = "index.html" if self.path in ("/", "/index.html") else self.path.lstrip("/")
        file = HOSTED_APP / name
        if "/" in name or not file.is_file():
            self.send_error(404)
            return
        body = file.read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", self.types.get(file.suffix, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.rfile.read(length)
        self.send_response(204)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


def boottime_offset_ns():
    """CLOCK_BOOTTIME minus CLOCK_MONOTONIC: /proc start times count from boot."""
    return time.clock_gettime_ns(time.CLOCK_BOOTTIME) - time.monotonic_ns()


def descendants(pid):
    found, queue = [], [pid]
    while queue:
        parent = queue.pop()
        try:
            tasks = os.listdir(f"/proc/{parent}/task")
        except OSError:
            continue
        for task in tasks:
            try:
                children = Path(f"/proc/{parent}/task/{task}/children").read_text().split()
            except OSError:
                continue
            for child in map(int, children):
                found.append(child)
                queue.append(child)
    return found


def process_start(pid, offset_ns):
    """(command name, start time as monotonic ns) of a running process, or None."""
    try:
        stat = Path(f"/proc/{pid}/stat").read_text()
    except OSError:
        return None
    name = stat[stat.index("(") + 1 : stat.rindex(")")]
    start_ticks = int(stat[stat.rindex(")") + 2 :].split()[19])
    return name, start_ticks * 1_000_000_000 // CLOCK_TICKS - offset_ns


def one_run(command, env, server):
    """Runs a program until the hosted app's load event; returns {step: ms since start}."""
    with tempfile.TemporaryDirectory(prefix="qm-timeline.") as scratch:
        home = Path(scratch)
        stamps_file = home / "stamps"
        run_env = dict(env)
        run_env.update(
            HOME=str(home),
            XDG_CONFIG_HOME=str(home / "config"),
            XDG_DATA_HOME=str(home / "data"),
            XDG_CACHE_HOME=str(home / "cache"),
            XDG_STATE_HOME=str(home / "state"),
            NIB_STARTUP_TIMELINE=str(stamps_file),
        )
        server.reset()
        offset = boottime_offset_ns()
        started = time.monotonic_ns()
        program = subprocess.Popen(command, env=run_env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        processes = {}
        parent_name = Path(command[0]).name[:15]
        deadline = time.monotonic() + LOAD_TIMEOUT_S
        while not server.loaded.wait(POLL_S) and time.monotonic() < deadline:
            for pid in descendants(program.pid):
                # A new process carries its parent's name until it has executed its own program.
                if pid not in processes or processes[pid][0] == parent_name:
                    info = process_start(pid, offset)
                    if info:
                        processes[pid] = info
            if program.poll() is not None:
                break
        loaded = server.loaded.is_set()
        time.sleep(0.3)  # the engine's own load-finished comes just after the beacon
        end_process_group(program)
        if not loaded:
            raise RuntimeError(f"{command[0]}: the hosted app did not load in {LOAD_TIMEOUT_S} s")
        stamps = []
        for line in stamps_file.read_text().splitlines():
            clock, _, rest = line.partition(" ")
            step, _, detail = rest.partition(" ")
            stamps.append((int(clock), step, detail))
        with server.lock:
            requests = list(server.events)
    return timeline(started, stamps, processes, requests)


def end_process_group(program):
    """Ends the program and every process it started, and waits until all are gone, so that
    nothing of one run still uses the machine when the next starts."""
    os.killpg(program.pid, signal.SIGTERM)
    try:
        program.wait(timeout=5)
    except subprocess.TimeoutExpired:
        os.killpg(program.pid, signal.SIGKILL)
        program.wait()
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        try:
            os.killpg(program.pid, 0)
        except ProcessLookupError:
            break
        time.sleep(0.02)
    else:
        os.killpg(program.pid, signal.SIGKILL)
    time.sleep(SETTLE_S)


def timeline(started, stamps, processes, requests):
    steps = {}

    def put(step, clock):
        if step not in steps:
            steps[step] = (clock - started) / 1e6

    for clock, step, detail in stamps:
        hosted = detail.startswith("http")
        # The first private request is the start page; the files it loads follow.
        if step == "private-request":
            put("start-page-requested", clock)
        elif step == "private-served":
            put("start-page-served", clock)
            steps["start-page-files-served"] = (clock - started) / 1e6  # the last one
        elif step in ("load-committed", "load-finished"):
            put(("hosted-" if hosted else "start-page-") + step.split("-")[1], clock)
        elif step == "navigation-policy":
            put(("hosted-" if hosted else "start-page-") + step, clock)
        elif step not in ("load-started", "load-redirected"):
            put(step, clock)
    # The bare engine has no start page: its first page is the hosted app's.
    web = sorted(start for name, start in processes.values() if name.startswith("WebKitWebProc"))
    network = sorted(start for name, start in processes.values() if name.startswith("WebKitNetwo"))
    for index, start in enumerate(web[:2], 1):
        put(f"web-process-{index}", start)
    if network:
        put("network-process", network[0])
    for clock, method, path in requests:
        if method == "GET" and path in ("/", "/index.html"):
            put("hosted-requested", clock)
        elif method == "POST" and path == "/beacon":
            put("hosted-beacon", clock)
    return steps


def start_display():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as reported:
        display = reported.readline().strip()
    if not display:
        xvfb.kill()
        sys.exit("Xvfb did not report a display")
    return xvfb, f":{display}"


def build():
    for step in (["cmake", "--preset", "timeline"], ["cmake", "--build", "--preset", "timeline"]):
        subprocess.run(step, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def find_program(name):
    for path in BUILD.rglob(name):
        if path.is_file() and os.access(path, os.X_OK):
            return path
    sys.exit(f"{name} not found under {BUILD}; run without --no-build")


def rendering_settings():
    """The settings quillmere picks: compositing and DMA-BUF off without a GPU render node."""
    has_gpu = any(entry.startswith("renderD") for entry in os.listdir("/dev/dri")) if \
        os.path.isdir("/dev/dri") else False
    return {} if has_gpu else {"WEBKIT_DISABLE_COMPOSITING_MODE": "1",
                               "WEBKIT_DISABLE_DMABUF_RENDERER": "1"}


def print_table(columns, results):
    width = max(len(label) for _, label in STEPS)
    header = "".join(f"{name:>16}" for name in columns)
    print(f"{'step (ms since process start, median)':<{width}}{header}")
    for step, label in STEPS:
        cells = []
        for name in columns:
            values = [run[step] for run in results[name] if step in run]
            cells.append(f"{statistics.median(values):>16.1f}" if values else f"{'-':>16}")
        if any(cell.strip() != "-" for cell in cells):
            print(f"{label:<{width}}{''.join(cells)}")
    runs = ", ".join(f"{name}: {len(results[name])}" for name in columns)
    print(f"runs: {runs}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=10, help="measured runs per program")
    parser.add_argument("--no-build", action="store_true", help="use build/timeline as it is")
    parser.add_argument("--engine-defaults", action="store_true",
                        help="also run the bare engine with its default rendering settings")
    parser.add_argument("--also", action="append", default=[], metavar="NAME=PATH",
                        help="also run this quillmere executable (a timeline build)")
    args = parser.parse_args()

    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ and shutil.which("dbus-run-session"):
        os.execvp("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv)
    if not args.no_build:
        build()
    quillmere = find_program("quillmere")
    bare = find_program("bare_engine")

    xvfb, display = start_display()
    server = StandIn()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    tuned = rendering_settings()
    programs = {
        "quillmere": ([str(quillmere)], env),
        "bare engine": ([str(bare), ADDRESS], dict(env, **tuned)),
    }
    for extra in args.also:
        name, _, path = extra.partition("=")
        programs[name] = ([str(Path(path).resolve())], env)
    if args.engine_defaults:
        programs["engine defaults"] = ([str(bare), ADDRESS], env)
    results = {name: [] for name in programs}
    try:
        names = list(programs)
        for round_number in range(args.runs + 1):  # round 0 warms caches and is not counted
            order = names[round_number % len(names):] + names[:round_number % len(names)]
            for name in order:
                command, run_env = programs[name]
                steps = one_run(command, run_env, server)
                if round_number > 0:
                    results[name].append(steps)
            print(f"round {round_number}/{args.runs} done", file=sys.stderr)
    finally:
        server.shutdown()
        xvfb.terminate()
        xvfb.wait()
    print_table(list(programs), results)


if __name__ == "__main__":
    main()
