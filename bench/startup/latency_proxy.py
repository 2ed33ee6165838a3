"""A userspace TCP proxy that makes a loopback connection behave like a distant one.

Each byte is held back half the round-trip time in each direction, and a new connection's first
bytes from the client a whole round trip more (the TCP handshake the loopback connect skipped:
on a real link the client sends its first bytes one round trip after asking to connect). An
optional bandwidth cap (bytes per second, per direction of each connection) spaces the chunks
as a link of that rate would. Order and content are kept; an end of stream is passed on after
the bytes before it.

    proxy = LatencyProxy(("127.0.0.1", 443), ("127.0.0.1", 9443), rtt_ms=50)
    proxy.start()
    ...
    proxy.stop()
"""

import asyncio
import threading
import time

CHUNK = 64 * 1024


def release_time(arrival, size, delay, rate, link_free):
    """When a chunk of `size` bytes that arrived at `arrival` (seconds) leaves the far end of a
    link with one-way `delay` and `rate` bytes/s (None: unlimited), the link being busy with
    earlier chunks until `link_free`. Returns (release time, time the link is free again)."""
    start = max(arrival, link_free)
    sent = start + (size / rate if rate else 0.0)
    return sent + delay, sent


class LatencyProxy:
    """Listens on `listen` (host, port) and relays each connection to `upstream`."""

    def __init__(self, listen, upstream, rtt_ms=0.0, bandwidth=None):
        self.listen = listen
        self.upstream = upstream
        self.rtt_ms = rtt_ms
        self.bandwidth = bandwidth
        self.connections = 0
        self.accepted_at = []  # wall-clock seconds at which each connection was accepted
        self._loop = None
        self._server = None
        self._thread = None
        self._ready = threading.Event()
        self._tasks = set()

    @property
    def port(self):
        return self._server.sockets[0].getsockname()[1]

    def start(self):
        self._thread = threading.Thread(target=self._run, name="latency-proxy", daemon=True)
        self._thread.start()
        self._ready.wait()
        if self._server is None:
            raise OSError(f"latency proxy: could not listen on {self.listen}")
        return self

    def stop(self):
        if self._loop is not None:
            self._loop.call_soon_threadsafe(self._loop.stop)
            self._thread.join()

    def _run(self):
        self._loop = asyncio.new_event_loop()
        try:
            self._server = self._loop.run_until_complete(
                asyncio.start_server(self._accept, *self.listen))
        except OSError:
            self._server = None
        self._ready.set()
        if self._server is None:
            return
        self._loop.run_forever()
        self._server.close()
        self._loop.run_until_complete(self._cancel_all())
        self._loop.close()

    @staticmethod
    async def _cancel_all():
        pending = asyncio.all_tasks() - {asyncio.current_task()}
        for task in pending:
            task.cancel()
        await asyncio.gather(*pending, return_exceptions=True)

    def _spawn(self, coroutine):
        task = self._loop.create_task(coroutine)
        self._tasks.add(task)
        task.add_done_callback(self._tasks.discard)
        return task

    async def _accept(self, client_reader, client_writer):
        self.connections += 1
        self.accepted_at.append(time.time())
        accepted = self._loop.time()
        try:
            server_reader, server_writer = await asyncio.open_connection(*self.upstream)
        except OSError:
            client_writer.close()
            return
        one_way = self.rtt_ms / 2000.0
        # The client's first bytes go out one round trip late: the handshake a real link has.
        relays = [
            self._spawn(self._relay(client_reader, server_writer, one_way, accepted + 2 * one_way)),
            self._spawn(self._relay(server_reader, client_writer, one_way, accepted)),
        ]
        await asyncio.gather(*relays, return_exceptions=True)
        for writer in (client_writer, server_writer):
            writer.close()

    async def _relay(self, reader, writer, delay, not_before):
        """Reads chunks as they come and writes each one `delay` later (and no earlier than
        `not_before` + `delay`), in order, through a queue so that reading never waits."""
        queue = asyncio.Queue()
        link_free = not_before

        async def deliver():
            while True:
                due, data = await queue.get()
                wait = due - self._loop.time()
                if wait > 0:
                    await asyncio.sleep(wait)
                if data is None:
                    break
                writer.write(data)
                await writer.drain()
            if writer.can_write_eof():
                writer.write_eof()
            else:
                writer.close()

        delivery = self._spawn(deliver())
        try:
            while True:
                data = await reader.read(CHUNK)
                due, link_free = release_time(self._loop.time(), len(data), delay,
                                              self.bandwidth, link_free)
                await queue.put((due, data or None))
                if not data:
                    break
            await delivery
        except (ConnectionError, OSError):
            delivery.cancel()
            writer.close()
