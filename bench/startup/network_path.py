#!/usr/bin/env python3
"""Start-up over a network path: quillmere beside the bare engine at real round-trip times.

    bench/startup/network_path.py [--rounds N] [--rtt MS ...] [--bandwidth BYTES_PER_S]
                                  [--quick] [--json FILE] [--no-build] [--also NAME=PATH]

The hosted app (network_site.py: a page with 22 sub-resources on its own origin and on an asset
host) is served over HTTPS by two loopback servers, each behind a latency proxy
(latency_proxy.py) that delays each direction by half the round-trip time. Everything runs in a
private network and mount namespace: there the names app.bench.test and assets.bench.test
point at 127.0.0.1 and 127.0.0.2, and the trusted certificates are only the throwaway
authority this run made with openssl (bound over the system list inside the namespace, which
the machine itself never sees).

Three programs run, interleaved in each round: quillmere (built with the `timeline` preset
into build/netbench, its hosted app at https://app.bench.test), the bare engine with the
rendering settings quillmere picks (engine_same) and the bare engine with its defaults
(engine_default). Each round runs each program with a fresh home and data folder (a first
start) and with a folder kept from earlier runs (a usual start). The page itself reports its
first contentful paint and its load event; the table gives them in milliseconds since the
program was started: median and range over the rounds, and the ratio of the medians to
engine_same. --json writes the medians.
"""

import argparse
import contextlib
import json
import os
import shutil
import ssl
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import timeline  # noqa: E402  (shares the display, process and settings helpers)
from latency_proxy import LatencyProxy  # noqa: E402
from network_site import build_site  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
BUILD = ROOT / "build" / "netbench"
APP_HOST, ASSET_HOST = "app.bench.test", "assets.bench.test"
APP_IP, ASSET_IP = "127.0.0.1", "127.0.0.2"
PUBLIC_PORT, BACKEND_PORT = 443, 9443
APP_ORIGIN, ASSET_ORIGIN = f"https://{APP_HOST}", f"https://{ASSET_HOST}"
RTTS = [0, 20, 50, 150]
MODES = ["first", "usual"]
PROGRAMS = ["quillmere", "engine_same", "engine_default"]
LOAD_TIMEOUT_S = 40
INSIDE = "QM_NETWORK_PATH_INSIDE"


# --- figures -------------------------------------------------------------------------------------

def figures(samples):
    """Medians of the runs: samples[rtt][mode][program] = [{"paint_ms", "load_ms"}, ...] gives
    {"<rtt>": {mode: {program: {"paint_ms": m, "load_ms": m}}}}; programs without runs left
    out."""
    result = {}
    for rtt, modes in samples.items():
        for mode, programs in modes.items():
            for program, runs in programs.items():
                if not runs:
                    continue
                result.setdefault(str(rtt), {}).setdefault(mode, {})[program] = {
                    key: median(run[key] for run in runs) for key in ("paint_ms", "load_ms")}
    return result


def median(values):
    """The median of the values that are there, to 0.1 ms; None when none is."""
    present = [value for value in values if value is not None]
    return round(statistics.median(present), 1) if present else None


def ratio(value, reference):
    return value / reference if value is not None and reference else float("nan")


def table_rows(samples, programs):
    """(rtt, start, program, runs) for each program of `programs` that has runs, in table order."""
    for rtt, modes in samples.items():
        for mode, by_program in modes.items():
            for program in programs:
                runs = by_program.get(program) or []
                if runs:
                    yield rtt, mode, program, runs


def table(samples, programs):
    """The table: one line per round-trip time, start and program."""
    medians = figures(samples)
    lines = [f"{'rtt':>5} {'start':<6}{'program':<16}{'paint ms (range)':>22}"
             f"{'load ms (range)':>22}{'paint x':>9}{'load x':>8}{'runs':>6}"]
    for rtt, mode, program, runs in table_rows(samples, programs):
        reference = medians.get(str(rtt), {}).get(mode, {}).get("engine_same")
        median_of = medians[str(rtt)][mode][program]
        cells = []
        for key in ("paint_ms", "load_ms"):
            values = [run[key] for run in runs if run[key] is not None]
            cells.append(f"{median_of[key]:.0f} ({min(values):.0f}-{max(values):.0f})"
                         if values else "-")
        ratios = [ratio(median_of[key], reference[key]) if reference else float("nan")
                  for key in ("paint_ms", "load_ms")]
        lines.append(f"{rtt:>5} {mode:<6}{program:<16}{cells[0]:>22}{cells[1]:>22}"
                     f"{ratios[0]:>9.2f}{ratios[1]:>8.2f}{len(runs):>6}")
    return "\n".join(lines)


def connection_table(samples, programs):
    """When each program opened its first connection to the hosted app's origin and when the
    origin saw the request for the page: medians in ms since the program was started."""
    lines = [f"{'rtt':>5} {'start':<6}{'program':<16}{'connected ms':>14}{'page asked ms':>15}"]
    for rtt, mode, program, runs in table_rows(samples, programs):
        cells = [median(run.get(key) for run in runs) for key in ("connect_ms", "request_ms")]
        cells = ["-" if cell is None else f"{cell:.0f}" for cell in cells]
        lines.append(f"{rtt:>5} {mode:<6}{program:<16}{cells[0]:>14}{cells[1]:>15}")
    return "\n".join(lines)


# --- the hosted app ------------------------------------------------------------------------------

class Origin(ThreadingHTTPServer):
    """One HTTPS origin of the hosted app; the app's origin also takes the page's beacon."""

    daemon_threads = True

    def __init__(self, address, files, tls):
        super().__init__(address, OriginHandler)
        # The handshake happens in the request's own thread, on its first read.
        self.socket = tls.wrap_socket(self.socket, server_side=True,
                                      do_handshake_on_connect=False)
        self.files = files
        self.beacon = None
        self.page_requested = None  # wall-clock seconds of the first request for the page
        self.loaded = threading.Event()

    def handle_error(self, request, client_address):
        pass  # a program ended mid-request at the end of its run

    def reset(self):
        self.beacon = None
        self.page_requested = None
        self.loaded.clear()


class OriginHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/" and self.server.page_requested is None:
            self.server.page_requested = time.time()
        found = self.server.files.get(path)
        if not found:
            self.send_error(404)
            return
        body, kind, cache = found
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", cache)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length") or 0))
        self.send_response(204)
        self.send_header("Content-Length", "0")
        self.end_headers()
        if self.path == "/beacon":
            self.server.beacon = json.loads(body)
            self.server.loaded.set()

    def log_message(self, *args):
        pass


def make_certificates(folder):
    """A throwaway authority and a certificate for both host names, signed by it. Returns the
    paths of (authority certificate, server certificate, server key)."""
    def openssl(*args):
        subprocess.run(["openssl", *args], cwd=folder, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
            "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=network path benchmark authority",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
            "-keyout", "server.key", "-out", "server.csr", "-subj", f"/CN={APP_HOST}")
    Path(folder, "server.ext").write_text(
        f"subjectAltName=DNS:{APP_HOST},DNS:{ASSET_HOST}\n"
        "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")
    return (Path(folder, name) for name in ("ca.pem", "server.pem", "server.key"))


def enter_private_network(scratch, authority):
    """Inside the namespace: loopback up, the two names in /etc/hosts, only `authority` trusted.
    The bind mounts are private to this namespace."""
    subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    # Name look-ups that ask only for address families the machine has (the engine's do) find
    # nothing while loopback's own addresses are the only ones: give it one more.
    subprocess.run(["ip", "addr", "add", "10.254.0.1/32", "dev", "lo"], check=True)
    hosts = Path(scratch, "hosts")
    hosts.write_text(f"127.0.0.1 localhost\n{APP_IP} {APP_HOST}\n{ASSET_IP} {ASSET_HOST}\n")
    for source, target in ((hosts, "/etc/hosts"),
                           (authority, "/etc/ssl/certs/ca-certificates.crt")):
        subprocess.run(["mount", "--bind", str(source), target], check=True)


# --- runs ----------------------------------------------------------------------------------------

def one_run(command, env, home, app, proxy):
    """Runs a program until the page's beacon arrives; returns {"paint_ms", "load_ms"} in ms
    since the program was started, and when it opened its first connection to the hosted app's
    origin ("connect_ms") and when that origin saw the request for the page ("request_ms")."""
    run_env = dict(env)
    run_env.update(HOME=str(home), XDG_CONFIG_HOME=str(home / "config"),
                   XDG_DATA_HOME=str(home / "data"), XDG_CACHE_HOME=str(home / "cache"),
                   XDG_STATE_HOME=str(home / "state"))
    app.reset()
    connections_before = len(proxy.accepted_at)
    started_ms = time.time() * 1000.0
    program = subprocess.Popen(command, env=run_env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    loaded = app.loaded.wait(LOAD_TIMEOUT_S)
    timeline.end_process_group(program)
    if not loaded:
        raise RuntimeError(f"{command[0]}: the hosted app did not load in {LOAD_TIMEOUT_S} s")
    beacon = app.beacon
    paint = beacon["paint"]
    accepted = proxy.accepted_at[connections_before:]
    return {"paint_ms": None if paint is None else paint - started_ms,
            "load_ms": beacon["load"] - started_ms,
            "connect_ms": accepted[0] * 1000.0 - started_ms if accepted else None,
            "request_ms": (None if app.page_requested is None
                           else app.page_requested * 1000.0 - started_ms),
            "paint_source": f"{command[0].rsplit('/', 1)[-1]}: {beacon.get('paint_source')}"}


def measure(programs, rtts, rounds, proxies, app, scratch):
    """samples[rtt][mode][program] = [runs]. Round 0 of each round-trip time warms the caches
    and the kept folders and is not counted."""
    samples = {rtt: {mode: {name: [] for name in programs} for mode in MODES} for rtt in rtts}
    kept = {name: Path(scratch, "kept", name) for name in programs}
    names = list(programs)
    app_proxy = proxies[0]  # the hosted app's origin; the asset host's is the second
    failures = 0
    for rtt in rtts:
        for proxy in proxies:
            proxy.rtt_ms = rtt
        for round_number in range(rounds + 1):
            shift = round_number % len(names)
            order = names[shift:] + names[:shift]
            for mode in MODES:
                for name in order:
                    command, env = programs[name]
                    with contextlib.ExitStack() as stack:
                        if mode == "first":
                            home = Path(stack.enter_context(
                                tempfile.TemporaryDirectory(prefix="qm-netpath.")))
                        else:
                            home = kept[name]
                            home.mkdir(parents=True, exist_ok=True)
                        try:
                            run = one_run(command, env, home, app, app_proxy)
                        except RuntimeError as error:
                            failures += 1
                            print(f"rtt {rtt}: {error}", file=sys.stderr)
                            continue
                    if round_number > 0:
                        samples[rtt][mode][name].append(run)
            print(f"rtt {rtt} ms: round {round_number}/{rounds} done", file=sys.stderr)
    return samples, failures


def build():
    steps = [["cmake", "--preset", "timeline", "-B", str(BUILD),
              f"-DHOSTED_APP_URL={APP_ORIGIN}"],
             ["cmake", "--build", str(BUILD), "--target", "quillmere", "bare_engine"]]
    for step in steps:
        subprocess.run(step, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)


def find_program(name):
    for path in BUILD.rglob(name):
        if path.is_file() and os.access(path, os.X_OK):
            return path
    sys.exit(f"{name} not found under {BUILD}; run without --no-build")


def reenter_in_namespace(script=Path(__file__).resolve()):
    """Runs `script` again with the same arguments in a private network and mount namespace,
    under its own D-Bus session."""
    command = ["unshare", "--net", "--mount", "--propagation", "private"]
    if os.geteuid() != 0:
        command.append("--map-root-user")
    if shutil.which("dbus-run-session"):
        command += ["dbus-run-session", "--"]
    command += [sys.executable, str(script)] + sys.argv[1:]
    os.environ[INSIDE] = "1"
    os.execvp(command[0], command)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--rounds", type=int, default=6, help="measured rounds (default 6)")
    parser.add_argument("--rtt", type=int, nargs="+", default=RTTS, metavar="MS",
                        help="round-trip times in ms (default 0 20 50 150)")
    parser.add_argument("--bandwidth", type=float, default=None, metavar="BYTES_PER_S",
                        help="cap each direction of each connection at this rate")
    parser.add_argument("--quick", action="store_true",
                        help="2 rounds at 0 and 50 ms: a development loop")
    parser.add_argument("--json", metavar="FILE", help="write the medians here")
    parser.add_argument("--no-build", action="store_true", help="use build/netbench as it is")
    parser.add_argument("--also", action="append", default=[], metavar="NAME=PATH",
                        help="also run this quillmere executable (built for the same address)")
    args = parser.parse_args()
    if args.quick:
        args.rounds, args.rtt = 2, [0, 50]

    if not os.environ.get(INSIDE):
        if not args.no_build:
            build()
        reenter_in_namespace()

    quillmere, bare = find_program("quillmere"), find_program("bare_engine")
    with tempfile.TemporaryDirectory(prefix="qm-netpath-run.") as scratch:
        authority, certificate, key = make_certificates(scratch)
        enter_private_network(scratch, authority)
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(certificate, key)
        tls.set_alpn_protocols(["http/1.1"])
        site = build_site(ASSET_ORIGIN)
        app = Origin((APP_IP, BACKEND_PORT), site["app"], tls)
        assets = Origin((ASSET_IP, BACKEND_PORT), site["assets"], tls)
        for origin in (app, assets):
            threading.Thread(target=origin.serve_forever, daemon=True).start()
        proxies = [LatencyProxy((ip, PUBLIC_PORT), (ip, BACKEND_PORT), 0, args.bandwidth).start()
                   for ip in (APP_IP, ASSET_IP)]
        xvfb, display = timeline.start_display()
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop(INSIDE, None)
        tuned = timeline.rendering_settings()
        address = APP_ORIGIN + "/"
        programs = {
            "quillmere": ([str(quillmere)], env),
            "engine_same": ([str(bare), address], dict(env, **tuned)),
            "engine_default": ([str(bare), address], env),
        }
        for extra in args.also:
            name, _, path = extra.partition("=")
            programs[name] = ([str(Path(path).resolve())], env)
        try:
            samples, failures = measure(programs, args.rtt, args.rounds, proxies, app, scratch)
        finally:
            for proxy in proxies:
                proxy.stop()
            for origin in (app, assets):
                origin.shutdown()
            xvfb.terminate()
            xvfb.wait()
    sources = {run.get("paint_source") for modes in samples.values()
               for programs_runs in modes.values() for runs in programs_runs.values()
               for run in runs}
    print(table(samples, list(programs)))
    print(connection_table(samples, list(programs)))
    print(f"rounds: {args.rounds}, failed runs: {failures}, bandwidth cap: "
          f"{args.bandwidth or 'none'}, paint from: {', '.join(sorted(map(str, sources)))}")
    if args.json:
        medians = figures({rtt: {mode: {name: runs for name, runs in by_program.items()
                                        if name in PROGRAMS}
                                 for mode, by_program in modes.items()}
                           for rtt, modes in samples.items()})
        Path(args.json).write_text(json.dumps(medians, indent=2) + "\n")


if __name__ == "__main__":
    main()
