#!/usr/bin/env python3
"""Serves the demo hosted application (app/) on loopback.

Usage: serve.py [--port 47630] [--loaded FILE]
GET serves the files of app/; POST /beacon (sent by the page's load event) is answered and, with
--loaded, creates FILE, so a script can wait until the app has loaded in the window.
"""
import argparse
import functools
import http.server
import os

APP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "app")


class DemoHandler(http.server.SimpleHTTPRequestHandler):
    loaded_marker = None

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.rfile.read(min(length, 4096))
        if self.path != "/beacon":
            self.send_error(404)
            return
        if self.loaded_marker:
            with open(self.loaded_marker, "a") as marker:
                marker.write("loaded\n")
        self.send_response(204)
        self.send_header("Content-Length", "0")
        self.end_headers()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=47630)
    parser.add_argument("--loaded", help="file created when the app reports its load event")
    args = parser.parse_args()
    DemoHandler.loaded_marker = args.loaded
    handler = functools.partial(DemoHandler, directory=APP)
    server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    print("demo hosted app at http://%s:%d/" % (args.host, args.port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
