"""Unit tests of the network-path benchmark's latency proxy and figures (loopback only)."""

import math
import socket
import sys
import threading
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from latency_proxy import LatencyProxy, release_time  # noqa: E402
from network_path import connection_table, figures, table  # noqa: E402


class EchoServer:
    """Echoes every byte back, then ends its side when the client ends its own."""

    def __init__(self):
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self._echo, args=(connection,), daemon=True).start()

    @staticmethod
    def _echo(connection):
        with connection:
            while data := connection.recv(65536):
                connection.sendall(data)
            connection.shutdown(socket.SHUT_WR)

    def close(self):
        self.listener.close()


def receive_exactly(connection, size):
    chunks, received = [], 0
    while received < size:
        chunk = connection.recv(size - received)
        if not chunk:
            break
        chunks.append(chunk)
        received += len(chunk)
    return b"".join(chunks)


class LatencyProxyTest(unittest.TestCase):
    def setUp(self):
        self.echo = EchoServer()
        self.addCleanup(self.echo.close)

    def proxy(self, **options):
        proxy = LatencyProxy(("127.0.0.1", 0), ("127.0.0.1", self.echo.port), **options).start()
        self.addCleanup(proxy.stop)
        return proxy

    def test_relays_every_byte_in_order_and_passes_the_end_of_stream_on(self):
        proxy = self.proxy(rtt_ms=2)
        payload = bytes(range(256)) * 4096  # 1 MiB: many chunks in each direction
        with socket.create_connection(("127.0.0.1", proxy.port)) as client:
            sender = threading.Thread(target=lambda: (client.sendall(payload),
                                                      client.shutdown(socket.SHUT_WR)))
            sender.start()
            echoed = receive_exactly(client, len(payload) + 1)
            sender.join()
        self.assertEqual(echoed, payload)  # and then the echo server's end of stream

    def test_holds_each_exchange_a_round_trip_and_the_first_one_a_handshake_more(self):
        proxy = self.proxy(rtt_ms=100)
        with socket.create_connection(("127.0.0.1", proxy.port)) as client:
            took = []
            for _ in range(3):
                begun = time.monotonic()
                client.sendall(b"ping")
                self.assertEqual(receive_exactly(client, 4), b"ping")
                took.append(time.monotonic() - begun)
        # Lower bounds only: a busy machine may add time, never take it away.
        self.assertGreaterEqual(took[0], 0.195)
        self.assertGreaterEqual(min(took[1:]), 0.095)
        self.assertEqual(proxy.connections, 1)

    def test_a_refused_upstream_closes_the_client(self):
        closed = socket.create_server(("127.0.0.1", 0))
        port = closed.getsockname()[1]
        closed.close()
        proxy = LatencyProxy(("127.0.0.1", 0), ("127.0.0.1", port)).start()
        self.addCleanup(proxy.stop)
        with socket.create_connection(("127.0.0.1", proxy.port)) as client:
            client.settimeout(10)
            self.assertEqual(client.recv(1), b"")

    def test_release_time(self):
        # (arrival, size, delay, rate, link free) -> (release, link free after)
        cases = [
            ((1.0, 100, 0.025, None, 0.0), (1.025, 1.0)),   # unlimited: only the delay
            ((1.0, 100, 0.025, None, 1.5), (1.525, 1.5)),   # waits behind the handshake
            ((1.0, 1000, 0.0, 1000.0, 0.0), (2.0, 2.0)),    # a second to send 1000 B at 1 kB/s
            ((1.0, 500, 0.01, 1000.0, 1.8), (2.31, 2.3)),   # queued behind the previous chunk
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                got = release_time(*arguments)
                self.assertTrue(all(math.isclose(a, b) for a, b in zip(got, expected)), got)


class FiguresTest(unittest.TestCase):
    SAMPLES = {
        0: {"first": {"quillmere": [{"paint_ms": 100, "load_ms": 200},
                                    {"paint_ms": 300, "load_ms": 400},
                                    {"paint_ms": 110, "load_ms": 210.04}],
                      "engine_same": [{"paint_ms": 90, "load_ms": 180},
                                      {"paint_ms": 110, "load_ms": 220}],
                      "engine_default": []},
            "usual": {"quillmere": [{"paint_ms": 50, "load_ms": 70},
                                    {"paint_ms": None, "load_ms": 90}],  # no paint reported
                      "engine_default": [{"paint_ms": None, "load_ms": 80}]}},
        150: {"first": {"engine_same": [{"paint_ms": 900, "load_ms": 1800}]}},
    }

    def test_medians_in_the_published_shape(self):
        self.assertEqual(figures(self.SAMPLES), {
            "0": {"first": {"quillmere": {"paint_ms": 110, "load_ms": 210.0},
                            "engine_same": {"paint_ms": 100, "load_ms": 200}},
                  "usual": {"quillmere": {"paint_ms": 50, "load_ms": 80},
                            "engine_default": {"paint_ms": None, "load_ms": 80}}},
            "150": {"first": {"engine_same": {"paint_ms": 900, "load_ms": 1800}}},
        })

    def test_table_gives_ratios_to_the_same_settings_engine(self):
        lines = table(self.SAMPLES, ["quillmere", "engine_same", "engine_default"]).splitlines()
        quillmere_first = next(line for line in lines if " first " in line and "quillmere" in line)
        self.assertIn("110 (100-300)", quillmere_first)
        self.assertTrue(quillmere_first.split()[-3:] == ["1.10", "1.05", "3"], quillmere_first)
        # Without a same-settings figure there is no ratio, and no line for a program without runs.
        usual = next(line for line in lines if " usual " in line)
        self.assertIn("nan", usual)
        self.assertFalse(any("first engine_default" in line for line in lines))
        # A program that reported no paint shows none.
        no_paint = next(line for line in lines if "usual engine_default" in line)
        self.assertEqual(no_paint.split()[3:6], ["-", "80", "(80-80)"])

    def test_connection_table_gives_medians_and_marks_what_was_not_seen(self):
        samples = {50: {"first": {
            "quillmere": [{"connect_ms": 100, "request_ms": 230},
                          {"connect_ms": 120, "request_ms": 250},
                          {"connect_ms": None, "request_ms": 240}],  # no connection seen
            "engine_same": [{"paint_ms": 1, "load_ms": 2}]}}}  # runs from before the columns
        lines = connection_table(samples, ["quillmere", "engine_same"]).splitlines()
        self.assertEqual(lines[1].split(), ["50", "first", "quillmere", "110", "240"])
        self.assertEqual(lines[2].split(), ["50", "first", "engine_same", "-", "-"])


if __name__ == "__main__":
    unittest.main()
