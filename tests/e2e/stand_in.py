#!/usr/bin/env python3
"""A loopback stand-in for the hosted application, for the end-to-end tests.

Serves one "scenario" page at "/" (a file of pages/, chosen by the test), the shared page helpers
at "/common.js", a plain second page at "/next", and records every request it receives. Pages
report what they observe by POSTing JSON to "/report" (any origin may, the local start page
included); the test waits for those reports.

The response to "/" can be "204 No Content" (`keep_start_page`): the redirect's navigation ends
there and the web view keeps the local start page.

Standalone:  python3 stand_in.py [--port 47631] [--scenario plain]
prints one JSON line per request and report.
"""
import argparse
import http.server
import json
import os
import socket
import ssl
import sys
import threading
import time

HOST = "127.0.0.1"
PORT = 47631
PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")
MAX_BODY = 1 << 20


class Record:
    """One request as the stand-in saw it."""

    def __init__(self, method, path, headers, body):
        self.time = time.monotonic()
        self.method = method
        self.path = path
        self.headers = headers
        self.body = body

    def as_dict(self):
        return {"time": self.time, "method": self.method, "path": self.path,
                "headers": self.headers, "body": self.body.decode("utf-8", "replace")}


class StandIn:
    def __init__(self, host=HOST, port=PORT, echo=False, tls=None):
        self.host = host
        self.port = port
        self.echo = echo
        self.tls = tls  # (certificate file, key file): answer https instead of http
        self.scenario = "plain"
        # path -> (content type, bytes[, ((header, value), ...)]), served besides the pages
        self.extra_files = {}
        # path -> function(request handler) that writes the whole answer, for answers that are
        # no file (cut short, slow)
        self.handlers = {}
        self._lock = threading.Condition()
        self._records = []
        self._reports = []
        self.root_no_content = False
        self.root_answers = 0  # "204 No Content" answers given to "/"
        self._server = None
        self._thread = None

    # --------------------------------------------------------------- lifecycle

    def start(self):
        stand_in = self

        class Handler(_Handler):
            owner = stand_in

        self._server = _Server((self.host, self.port), Handler)
        if self.tls:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(*self.tls)
            self._server.socket = context.wrap_socket(self._server.socket, server_side=True)
        self._server.daemon_threads = True
        self._thread = threading.Thread(target=self._server.serve_forever, name="stand-in",
                                        daemon=True)
        self._thread.start()
        return self

    def stop(self):
        if self._server is not None:
            self._server.shutdown()
            self._server.server_close()
            self._thread.join()
            self._server = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    @property
    def origin(self):
        return "%s://%s:%d" % ("https" if self.tls else "http", self.host, self.port)

    # --------------------------------------------------------------- answering "/"

    def keep_start_page(self):
        """Answers "/" with 204 No Content: the navigation to it ends there and the web view
        keeps the page it had, the local start page, fully working."""
        self.root_no_content = True

    # --------------------------------------------------------------- what was seen

    def records(self, path=None):
        with self._lock:
            return [r for r in self._records if path is None or r.path == path]

    def reports(self, kind=None):
        with self._lock:
            return [r for r in self._reports if kind is None or r.get("kind") == kind]

    def wait_for_request(self, path, timeout=20.0, count=1):
        return self._wait(lambda: self._records_unlocked(path)[count - 1:count], timeout,
                          "request of %s (#%d)" % (path, count))[0]

    def wait_for_report(self, kind, timeout=20.0, count=1):
        return self._wait(lambda: [r for r in self._reports if r.get("kind") == kind]
                          [count - 1:count], timeout, "report %r (#%d)" % (kind, count))[0]

    def _records_unlocked(self, path):
        return [r for r in self._records if r.path == path]

    def _wait(self, found, timeout, what):
        deadline = time.monotonic() + timeout
        with self._lock:
            while True:
                result = found()
                if result:
                    return result
                left = deadline - time.monotonic()
                if left <= 0:
                    raise TimeoutError("the stand-in saw no %s within %.0f s; it saw %s" % (
                        what, timeout, [r.path for r in self._records]))
                self._lock.wait(left)

    def _add_record(self, record):
        with self._lock:
            self._records.append(record)
            self._lock.notify_all()
        if self.echo:
            print(json.dumps(record.as_dict()), flush=True)

    def _add_report(self, report):
        with self._lock:
            self._reports.append(report)
            self._lock.notify_all()
        if self.echo:
            print(json.dumps({"report": report}), flush=True)


class ClosingServer:
    """Accepts connections on the port and closes each at once, before any answer: a server that
    is there but drops the connection."""

    def __init__(self, host=HOST, port=PORT):
        self.host = host
        self.port = port
        self.accepted = 0
        self._socket = None
        self._thread = None

    def start(self):
        self._socket = socket.create_server((self.host, self.port), reuse_port=False)
        self._socket.settimeout(0.2)
        self._thread = threading.Thread(target=self._serve, name="closing-server", daemon=True)
        self._running = True
        self._thread.start()
        return self

    def _serve(self):
        while self._running:
            try:
                connection, _ = self._socket.accept()
            except (socket.timeout, OSError):
                continue
            self.accepted += 1
            connection.close()

    def stop(self):
        if self._socket is not None:
            self._running = False
            self._thread.join()
            self._socket.close()
            self._socket = None


class _Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A page that goes away mid-request (a cancelled load) is no error of the stand-in.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


class _Handler(http.server.BaseHTTPRequestHandler):
    owner = None  # the StandIn, set by a subclass per server
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def _read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(min(length, MAX_BODY)) if length > 0 else b""

    def _record(self, body=b""):
        record = Record(self.command, self.path.split("?", 1)[0],
                        {k.lower(): v for k, v in self.headers.items()}, body)
        self.owner._add_record(record)
        return record

    def _send(self, status, content_type=None, body=b"", extra=()):
        self.send_response(status)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Cache-Control", "no-store")
        for name, value in extra:
            self.send_header(name, value)
        if content_type:
            self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def _page(self, name):
        with open(os.path.join(PAGES, name), "rb") as f:
            return f.read()

    def do_GET(self):
        record = self._record()
        path = record.path
        owner = self.owner
        if path in owner.handlers:
            owner.handlers[path](self)
        elif path == "/":
            if owner.root_no_content:
                self._send(204)
                with owner._lock:
                    owner.root_answers += 1
            else:
                self._send(200, "text/html; charset=utf-8", self._page(owner.scenario + ".html"))
        elif path == "/common.js":
            self._send(200, "text/javascript; charset=utf-8", self._page("common.js"))
        elif path == "/root-answers":
            self._send(200, "application/json", json.dumps(owner.root_answers).encode())
        elif path == "/next":
            self._send(200, "text/html; charset=utf-8", self._page("next.html"))
        elif path in owner.extra_files:
            content_type, body, *headers = owner.extra_files[path]
            self._send(200, content_type, body, extra=headers[0] if headers else ())
        elif path == "/favicon.ico":
            self._send(404)
        else:
            self._send(404, "text/plain", b"not here\n")

    do_HEAD = do_GET

    def do_OPTIONS(self):
        self._record()
        self._send(204, extra=(("Access-Control-Allow-Methods", "GET, POST"),
                               ("Access-Control-Allow-Headers", "Content-Type")))

    def do_POST(self):
        record = self._record(self._read_body())
        if record.path in ("/report", "/beacon"):
            try:
                report = json.loads(record.body.decode("utf-8")) if record.body else {}
            except ValueError:
                report = {"kind": "unreadable", "body": record.body.decode("utf-8", "replace")}
            if not isinstance(report, dict):
                report = {"kind": "unreadable", "body": report}
            if record.path == "/beacon":
                report.setdefault("kind", "load")
            report["origin_header"] = record.headers.get("origin")
            self.owner._add_report(report)
            self._send(204)
        else:
            self._send(404, "text/plain", b"not here\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default=HOST)
    parser.add_argument("--port", type=int, default=PORT)
    parser.add_argument("--scenario", default="plain",
                        help="page of pages/ served at / (without .html)")
    args = parser.parse_args()
    stand_in = StandIn(args.host, args.port, echo=True)
    stand_in.scenario = args.scenario
    stand_in.start()
    print(json.dumps({"listening": stand_in.origin}), flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        pass
    finally:
        stand_in.stop()


if __name__ == "__main__":
    main()
