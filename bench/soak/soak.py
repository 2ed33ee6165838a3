#!/usr/bin/env python3
"""What a long day costs: quillmere against a hosted app that keeps it busy.

    bench/soak/soak.py [--scale F] [--out DIR] [--no-build] [--no-downloads | --windows-only]

The hosted app (HTTPS on loopback, in the same private namespace as the network-path benchmark,
no added latency) drives the program itself: each page asks the server what to do next, and
the server answers, in a fixed mix, navigate to another page (2,000 times), reload (200 times),
download a file (200 times) or open and close an app window (100 times). For an app window the
page puts up a link with target "_blank" or a button that calls window.open, and the server
clicks it on the display (xdotool: the program opens windows only for a user's click); the new
window's page reports itself and then either calls window.close() or is closed by the server as
a window manager's close button would, and the step ends once only the main window is left.
Every 100 steps, before it answers, the server samples the program's processes: the UI process,
the web processes (summed; the app windows' pages live there too) and the network process, each
with its memory (PSS), open file descriptors and threads, and the UI process's top-level X
windows, shown or not. Prints the table and the growth per 1,000 steps after warm-up (a
least-squares slope), and writes soak.json and soak.png (plot.py, with Debian's matplotlib:
bench/soak/install-deps.sh) into --out (default build/soak).

--scale 0.1 runs a tenth of the steps (a development loop); --no-downloads navigates in place
of each download, to tell what the downloads cost; --windows-only opens 500 app windows, each
after a navigation, to tell what an app window costs.
"""

import argparse
import json
import os
import ssl
import subprocess
import sys
import tempfile
import threading
import time
from collections import Counter
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "startup"))
sys.path.insert(0, str(HERE.parents[1] / "tests" / "e2e"))
import network_path  # noqa: E402  (namespace, certificates, build)
import timeline  # noqa: E402
import x11  # noqa: E402  (clicks and close requests on the display)

ROOT = HERE.parents[1]
SAMPLE_EVERY = 100
WARM_UP_STEPS = 500
STEP_TIMEOUT_S = 60
APP_WINDOW_TIMEOUT_S = 20
KINDS = ("ui", "web", "network")
DOWNLOAD = bytes(range(256)) * 1024  # 256 KiB


def plan(scale=1.0, downloads=True, windows_only=False):
    """The steps in order: 25 in each cycle, 20 navigations, 2 reloads, 2 downloads (without
    downloads, a navigation in their place) and 1 app window; or, `windows_only`, a navigation
    and an app window in turn, 500 of each."""
    if windows_only:
        return ["navigate", "app-window"] * max(1, round(500 * scale))
    half = ["navigate"] * 5 + ["reload"] + ["navigate"] * 5
    half.append("download" if downloads else "navigate")
    return (half * 2 + ["app-window"]) * max(1, round(100 * scale))


def app_window_variant(index):
    """How the app window of the `index`th app-window step opens and closes: opened by a link
    (an app window) or by window.open (a pop-up), closed by its page or by its close button;
    the four in turn."""
    return ("link", "script")[index % 2], ("page", "button")[index // 2 % 2]


def growth_per_1000(points):
    """Least-squares slope of [(step, value)] in value per 1,000 steps (0 with < 2 points)."""
    if len(points) < 2:
        return 0.0
    mean_x = sum(x for x, _ in points) / len(points)
    mean_y = sum(y for _, y in points) / len(points)
    spread = sum((x - mean_x) ** 2 for x, _ in points)
    if not spread:
        return 0.0
    return 1000 * sum((x - mean_x) * (y - mean_y) for x, y in points) / spread


FIGURES = ("pss_kib", "dirty_kib", "fds", "threads")


def memory_figures(smaps_rollup):
    """(PSS, private dirty memory) in KiB from the text of /proc/PID/smaps_rollup. PSS shares
    each page among every process on the machine that maps it, so it moves when other programs
    using the same libraries start or end (and so does a clean page's being private); the
    pages the process wrote and no other process maps (its heap, stacks, written data) are its
    own whatever else runs, and show what it keeps."""
    fields = {}
    for line in smaps_rollup.splitlines():
        name, _, rest = line.partition(":")
        if rest.strip().endswith("kB"):
            fields[name] = int(rest.split()[0])
    return fields["Pss"], fields["Private_Dirty"]


def process_figures(pid):
    """(PSS in KiB, private dirty memory in KiB, open descriptors, threads) of a process, or
    None once it is gone."""
    try:
        pss, private = memory_figures(Path(f"/proc/{pid}/smaps_rollup").read_text())
        fds = len(os.listdir(f"/proc/{pid}/fd"))
        threads = next(int(line.split()[1]) for line in
                       Path(f"/proc/{pid}/status").read_text().splitlines()
                       if line.startswith("Threads:"))
    except (OSError, KeyError, StopIteration):
        return None
    return pss, private, fds, threads


def kind_of(pid):
    try:
        name = Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return None
    if name.startswith("WebKitWebProc"):
        return "web"
    if name.startswith("WebKitNetwo"):
        return "network"
    return None


def sample(ui_pid):
    """{kind: {"pss_kib", "dirty_kib", "fds", "threads", "processes"}} of the program's
    process tree, and "x_windows": the UI process's top-level X windows, shown or not."""
    totals = {kind: dict.fromkeys(FIGURES + ("processes",), 0) for kind in KINDS}
    for pid in [ui_pid] + timeline.descendants(ui_pid):
        kind = "ui" if pid == ui_pid else kind_of(pid)
        figures = process_figures(pid) if kind else None
        if figures:
            for key, value in zip(FIGURES, figures):
                totals[kind][key] += value
            totals[kind]["processes"] += 1
    return {**totals, "x_windows": len(top_level_windows(ui_pid))}


def top_level_windows(pid):
    """Ids of the X windows directly below the root that belong to `pid`, shown or not."""
    found = subprocess.run(["xdotool", "search", "--maxdepth", "1", "--pid", str(pid)],
                           capture_output=True, text=True)
    return [int(window) for window in found.stdout.split()]


def web_processes(ui_pid):
    return sum(1 for pid in timeline.descendants(ui_pid) if kind_of(pid) == "web")


def wait_for(condition, timeout):
    """condition()'s first true value within `timeout` seconds, polled, or None."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value or None
        time.sleep(0.05)


class Driver(ThreadingHTTPServer):
    """The hosted app: tells each page the next step and samples the program on the way."""

    daemon_threads = True

    def __init__(self, address, tls, steps):
        super().__init__(address, DriverHandler)
        self.socket = tls.wrap_socket(self.socket, server_side=True,
                                      do_handshake_on_connect=False)
        self.steps = steps
        self.next_step = 0
        self.ui_pid = None
        self.samples = []
        self.lock = threading.Lock()
        self.downloaded = threading.Condition(self.lock)
        self.downloads_served = 0
        self.downloads_asked = 0
        self.app_window = None  # {"number", "open", "close"} of the app-window step under way
        self.app_windows = {"asked": 0, "shown": 0, "closed": 0, "failed": []}
        self.shown = threading.Condition(self.lock)
        self.shown_numbers = set()
        self.web_processes_while_open = []
        self.main_window = None
        self.progress = threading.Event()
        self.done = threading.Event()

    def handle_error(self, request, client_address):
        pass

    def step(self):
        """The next action as {"action", "url"}; samples every SAMPLE_EVERY steps."""
        with self.lock:
            # A download counts once the whole file was sent.
            self.downloaded.wait_for(lambda: self.downloads_served >= self.downloads_asked, 30)
            number = self.next_step
            self.next_step += 1
            if number % SAMPLE_EVERY == 0 or number == len(self.steps):
                self.samples.append({"step": number, **sample(self.ui_pid)})
                print(f"step {number}/{len(self.steps)}", file=sys.stderr)
            self.progress.set()
            if number >= len(self.steps):
                self.done.set()
                return {"action": "stay"}
            action = self.steps[number]
            if action == "download":
                self.downloads_asked += 1
                return {"action": action, "url": f"/files/report-{number}.bin"}
            if action == "app-window":
                opened_by, closed_by = app_window_variant(self.app_windows["asked"])
                self.app_windows["asked"] += 1
                self.app_window = {"number": number, "open": opened_by, "close": closed_by}
                return {"action": action, "open": opened_by,
                        "url": f"/window/{number}?close={closed_by}"}
            return {"action": action, "url": f"/page/{number % 10}"}

    def window_shown(self, number):
        """An app window's page has loaded: counts the web processes while it is open."""
        processes = web_processes(self.ui_pid)
        with self.lock:
            self.web_processes_while_open.append(processes)
            self.shown_numbers.add(number)
            self.shown.notify_all()

    def open_and_close_app_window(self):
        """Clicks what the main window's page put up, waits for the app window's page, closes
        the window unless its page does, and waits until only the main window is shown."""
        with self.lock:
            step = dict(self.app_window)
        if self.main_window is None:
            shown = x11.visible_top_level_windows(self.ui_pid)
            self.main_window = shown[0] if len(shown) == 1 else None
        failure = None
        if self.main_window is None:
            failure = "the main window is not the only window shown"
        else:
            _, _, width, height = x11.geometry(self.main_window)
            x11.click(self.main_window, width // 2, height // 2)
            with self.lock:
                if not self.shown.wait_for(lambda: step["number"] in self.shown_numbers,
                                           APP_WINDOW_TIMEOUT_S):
                    failure = "its page did not load"
                else:
                    self.app_windows["shown"] += 1
            if not failure and step["close"] == "button":
                others = wait_for(lambda: [w for w in x11.visible_top_level_windows(self.ui_pid)
                                           if w != self.main_window], APP_WINDOW_TIMEOUT_S)
                if others:
                    for window in others:
                        x11.request_close(window)
                else:
                    failure = "it was not shown"
            if not failure:
                alone = wait_for(lambda: x11.visible_top_level_windows(self.ui_pid)
                                 == [self.main_window], APP_WINDOW_TIMEOUT_S)
                failure = None if alone else "it did not close"
        with self.lock:
            if failure:
                self.app_windows["failed"].append({**step, "why": failure})
                print(f"app window at step {step['number']}: {failure}", file=sys.stderr)
            else:
                self.app_windows["closed"] += 1

    def served_download(self):
        with self.lock:
            self.downloads_served += 1
            self.downloaded.notify_all()


PAGE = """<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Page {n}</title>
<link rel="stylesheet" href="/style.css"></head>
<body><h1>Page {n}</h1><p>{text}</p><img src="/picture.png" width="64" height="64" alt="">
<script>
async function next() {{
  const answer = await (await fetch('/step', {{method: 'POST', cache: 'no-store'}})).json();
  if (answer.action === 'navigate') location.href = answer.url;
  else if (answer.action === 'reload') location.reload();
  else if (answer.action === 'download') {{
    const link = document.createElement('a');
    link.href = answer.url; link.download = '';
    document.body.append(link); link.click(); link.remove();
    next();
  }} else if (answer.action === 'app-window') {{
    // A link or a button over the whole page, which the server clicks; the request returns
    // once the window has come and gone.
    const opener = document.createElement(answer.open === 'link' ? 'a' : 'button');
    opener.textContent = 'Open a window';
    opener.style.cssText = 'position: fixed; inset: 0; width: 100%; height: 100%';
    if (answer.open === 'link') {{
      opener.href = answer.url; opener.target = '_blank';
    }} else {{
      opener.onclick = () => {{ window.open(answer.url, '_blank', 'width=480,height=360'); }};
    }}
    document.body.append(opener);
    await new Promise(shown => requestAnimationFrame(() => requestAnimationFrame(shown)));
    await fetch('/app-window', {{method: 'POST', cache: 'no-store'}});
    opener.remove();
    next();
  }}
}}
addEventListener('load', () => setTimeout(next, 20));
</script></body></html>
"""

# The page of an app window: reports itself, then closes its window when the step says so.
WINDOW = """<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Window {n}</title></head>
<body><h1>Window {n}</h1><p>{text}</p>
<script>
addEventListener('load', async () => {{
  await fetch('/window-shown/{n}', {{method: 'POST', cache: 'no-store'}});
  if (new URLSearchParams(location.search).get('close') === 'page') window.close();
}});
</script></body></html>
"""


class DriverHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def send(self, status, kind, body, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/" or path.startswith("/page/"):
            number = path.rsplit("/", 1)[-1] or "0"
            text = " ".join(["Orders, shipments and invoices."] * 40)
            self.send(200, "text/html; charset=utf-8", PAGE.format(n=number, text=text).encode())
        elif path.startswith("/window/"):
            number = path.rsplit("/", 1)[-1]
            text = " ".join(["Order details."] * 40)
            self.send(200, "text/html; charset=utf-8", WINDOW.format(n=number, text=text).encode())
        elif path == "/style.css":
            self.send(200, "text/css", b"body { font: 14px sans-serif; margin: 2em; }\n")
        elif path == "/picture.png":
            self.send(200, "image/png", PICTURE)
        elif path.startswith("/files/"):
            self.send(200, "application/octet-stream", DOWNLOAD,
                      [("Content-Disposition", f'attachment; filename="{path[7:]}"')])
            self.server.served_download()
        else:
            self.send(404, "text/plain", b"not found")

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length") or 0))
        if self.path == "/step":
            self.send(200, "application/json", json.dumps(self.server.step()).encode())
        elif self.path == "/app-window":
            self.server.open_and_close_app_window()
            self.send(200, "application/json", b"{}")
        elif self.path.startswith("/window-shown/"):
            self.server.window_shown(int(self.path.rsplit("/", 1)[-1]))
            self.send(200, "application/json", b"{}")
        else:
            self.send(404, "text/plain", b"not found")

    def log_message(self, *args):
        pass


def print_report(samples, steps):
    print("memory in MiB (PSS, private dirty); web: the web processes summed; "
          "X: the UI process's top-level windows")
    print(f"{'step':>5}" + "".join(f"{kind + ' ' + what:>{len(kind) + 7}}" for kind in KINDS
                                   for what in ("PSS", "dirty", "fds", "thr"))
          + f"{'web n':>7}{'X':>3}")
    for row in samples:
        cells = []
        for kind in KINDS:
            figures, width = row[kind], len(kind) + 7
            cells += [f"{figures['pss_kib'] / 1024:>{width}.1f}",
                      f"{figures['dirty_kib'] / 1024:>{width}.1f}",
                      f"{figures['fds']:>{width}}", f"{figures['threads']:>{width}}"]
        cells += [f"{row['web']['processes']:>7}", f"{row['x_windows']:>3}"]
        print(f"{row['step']:>5}" + "".join(cells))
    warm = [row for row in samples if row["step"] >= min(WARM_UP_STEPS, steps // 5)]
    print(f"growth per 1,000 steps after step {warm[0]['step'] if warm else '-'}:")
    growth = {}
    for kind in KINDS:
        growth[kind] = {key: growth_per_1000([(row["step"], row[kind][key]) for row in warm])
                        for key in FIGURES}
        print(f"  {kind:<8} PSS {growth[kind]['pss_kib'] / 1024:+.2f} MiB, "
              f"private dirty {growth[kind]['dirty_kib'] / 1024:+.2f} MiB, "
              f"fds {growth[kind]['fds']:+.1f}, threads {growth[kind]['threads']:+.1f}")
    return growth


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--scale", type=float, default=1.0, help="fraction of the steps to run")
    parser.add_argument("--out", default=str(ROOT / "build" / "soak"), help="result folder")
    parser.add_argument("--no-build", action="store_true", help="use build/netbench as it is")
    parser.add_argument("--no-downloads", action="store_true",
                        help="navigate instead of downloading (to tell what the downloads cost)")
    parser.add_argument("--windows-only", action="store_true",
                        help="500 navigations and 500 app windows in turn (what a window costs)")
    args = parser.parse_args()
    if not os.environ.get(network_path.INSIDE):
        if not args.no_build:
            network_path.build()
        network_path.reenter_in_namespace(Path(__file__).resolve())

    steps = plan(args.scale, downloads=not args.no_downloads, windows_only=args.windows_only)
    quillmere = network_path.find_program("quillmere")
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="qm-soak.") as scratch:
        authority, certificate, key = network_path.make_certificates(scratch)
        network_path.enter_private_network(scratch, authority)
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(certificate, key)
        driver = Driver((network_path.APP_IP, network_path.PUBLIC_PORT), tls, steps)
        threading.Thread(target=driver.serve_forever, daemon=True).start()
        xvfb, display = timeline.start_display()
        os.environ["DISPLAY"] = display  # for the clicks and close requests
        home = Path(scratch, "home")
        env = dict(os.environ, DISPLAY=display, HOME=str(home),
                   XDG_CONFIG_HOME=str(home / "config"), XDG_DATA_HOME=str(home / "data"),
                   XDG_CACHE_HOME=str(home / "cache"), XDG_STATE_HOME=str(home / "state"))
        env.pop("WAYLAND_DISPLAY", None)
        env.pop(network_path.INSIDE, None)
        program = subprocess.Popen([str(quillmere)], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        driver.ui_pid = program.pid
        started = time.monotonic()
        stalled = False
        try:
            while not driver.done.is_set():
                driver.progress.clear()
                if not driver.progress.wait(STEP_TIMEOUT_S) or program.poll() is not None:
                    stalled = True
                    break
        finally:
            timeline.end_process_group(program)
            driver.shutdown()
            xvfb.terminate()
            xvfb.wait()
        saved = sum(1 for path in home.rglob("report-*.bin") if path.is_file())
    took = time.monotonic() - started
    growth = print_report(driver.samples, len(steps))
    print(f"downloads asked for: {driver.downloads_asked}, served: {driver.downloads_served}, "
          f"saved: {saved}")
    windows = driver.app_windows
    while_open = driver.web_processes_while_open
    print(f"app windows asked for: {windows['asked']}, shown: {windows['shown']}, "
          f"closed: {windows['closed']}, failed: {len(windows['failed'])}; web processes while "
          f"one was open: {min(while_open, default='-')} to {max(while_open, default='-')}")
    print(f"steps: {driver.next_step - 1} of {len(steps)} in {took:.0f} s"
          + (" (stopped: no step for a minute or the program ended)" if stalled else ""))
    result = {"steps": len(steps), "mix": dict(Counter(steps)), "done": driver.next_step - 1,
              "seconds": round(took, 1),
              "downloads_asked": driver.downloads_asked, "downloads_saved": saved,
              "app_windows": windows, "web_processes_while_open": while_open,
              "samples": driver.samples, "growth_per_1000": growth}
    (out / "soak.json").write_text(json.dumps(result, indent=2) + "\n")
    plot = subprocess.run(["/usr/bin/python3", str(HERE / "plot.py"), str(out / "soak.json"),
                           str(out / "soak.png")])
    if plot.returncode == 0:
        print(f"plot: {out / 'soak.png'}")
    if stalled:
        sys.exit(1)


PICTURE = (b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00"
           b"\x00\x00\x90wS\xde\x00\x00\x00\x0cIDATx\x9cc\xf8\xcf\xc0\x00\x00\x03\x01\x01\x00"
           b"\xc9\xfe\x92\xef\x00\x00\x00\x00IEND\xaeB`\x82")

if __name__ == "__main__":
    main()
