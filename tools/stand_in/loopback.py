"""The parts every loopback stand-in shares: loopback-only listening with a bounded life, the transcript of
what it receives, the line framing of the game's links and the packing of "P_" packets.

Python 3 standard library only. Written apart from the game's own code, so a misreading of the protocol on one
side shows up against the other instead of cancelling out.
"""

import ipaddress
import json
import os
import selectors
import socket
import struct
import time

UNIT_LIMIT = 4096          # a unit on the wire, line feed or trailing byte included
MAX_CONNECTIONS = 16       # connections one stand-in accepts in its life
SEND_TIMEOUT = 5.0         # seconds a send may wait for a client that does not read


def parse_address(text):
    """'host:port' with a literal loopback IPv4 address; port 0 picks a free one."""
    host, sep, port = text.rpartition(":")
    if not sep:
        raise ValueError("address %r has no port" % text)
    if not ipaddress.IPv4Address(host).is_loopback:
        raise ValueError("%s is not a loopback address: stand-ins listen on loopback only" % host)
    return host, int(port)


def to_micro(value):
    """A number as integer micro-units, truncated toward zero and held in the 32-bit range."""
    micro = int(value * 1000000.0)
    return max(-2147483648, min(2147483647, micro))


def pack_packet(text, values):
    """A "P_" packet: the text part, a zero byte, the block (N, then the N - 1 values as micro-units, all 32-bit
    little-endian), then one trailing line feed unless the block's last byte already is one."""
    words = [len(values) + 1] + [to_micro(v) for v in values]
    block = struct.pack("<%di" % len(words), *words)
    packet = text.encode("latin-1") + b"\0" + block
    trailing = block[-1:] != b"\n"
    if trailing:
        packet += b"\n"
    if len(packet) > UNIT_LIMIT:
        raise ValueError("packet %s is %d bytes, more than a unit holds" % (text, len(packet)))
    return packet, trailing


class Transcript:
    """One JSON object a line: every line received, every line sent and what happened to the connections."""

    def __init__(self, path):
        self.start = time.monotonic()
        self.file = open(path, "w", encoding="ascii")

    def write(self, **record):
        record = dict(t=round(time.monotonic() - self.start, 3), **record)
        self.file.write(json.dumps(record) + "\n")
        self.file.flush()

    def close(self):
        self.file.close()


class Connection:
    def __init__(self, number, sock):
        self.number = number
        self.sock = sock
        self.inbox = bytearray()
        self.open = True


class LineServer:
    """Accepts connections on one loopback address and hands each received line to the owner. It stops by itself
    after `time_limit` seconds, after `idle_limit` seconds without a byte from anyone, or when the owner asks."""

    def __init__(self, address, transcript, time_limit, idle_limit, port_file=None):
        host, port = parse_address(address)
        self.transcript = transcript
        self.time_limit = time_limit
        self.idle_limit = idle_limit
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((host, port))
        self.listener.listen(8)
        self.listener.setblocking(False)
        self.address = "%s:%d" % self.listener.getsockname()
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.listener, selectors.EVENT_READ)
        self.connections = {}
        self.accepted = 0
        self.stop_reason = None
        transcript.write(event="listening", address=self.address)
        if port_file:
            # Written whole and renamed, so a reader never sees half an address.
            temporary = port_file + ".tmp"
            with open(temporary, "w", encoding="ascii") as f:
                f.write(self.address + "\n")
            os.replace(temporary, port_file)

    # --- what the owner overrides ---
    def on_connect(self, conn):
        pass

    def on_line(self, conn, line):
        pass

    def on_close(self, conn):
        pass

    # --- what the owner calls ---
    def send_line(self, conn, line):
        """Sends a text line (its line feed is added) and writes it down."""
        if self._send(conn, line.encode("latin-1") + b"\n"):
            self.transcript.write(client=conn.number, sent=line)

    def send_packet(self, conn, text, values):
        packet, trailing = pack_packet(text, values)
        if self._send(conn, packet):
            self.transcript.write(client=conn.number, sent=text, block_words=len(values) + 1, trailing=trailing)

    def close(self, conn, why):
        if not conn.open:
            return
        conn.open = False
        self.selector.unregister(conn.sock)
        conn.sock.close()
        del self.connections[conn.number]
        self.transcript.write(event="close", client=conn.number, why=why)
        self.on_close(conn)

    def stop(self, why):
        if self.stop_reason is None:
            self.stop_reason = why

    def run(self):
        started = time.monotonic()
        last_heard = started
        while self.stop_reason is None:
            now = time.monotonic()
            if now - started >= self.time_limit:
                self.stop("time limit")
                break
            if now - last_heard >= self.idle_limit:
                self.stop("idle limit")
                break
            wait = max(0.01, min(self.time_limit - (now - started), self.idle_limit - (now - last_heard)))
            for key, _ in self.selector.select(timeout=wait):
                if key.fileobj is self.listener:
                    self._accept()
                    last_heard = time.monotonic()
                    continue
                conn = key.data
                try:
                    data = conn.sock.recv(UNIT_LIMIT)
                except (BlockingIOError, InterruptedError):
                    continue
                except OSError as error:
                    self.close(conn, "read error: %s" % error.strerror)
                    continue
                last_heard = time.monotonic()
                if not data:
                    self.close(conn, "peer closed")
                    continue
                self._take(conn, data)
        self.transcript.write(event="end", why=self.stop_reason)
        for conn in list(self.connections.values()):
            self.close(conn, "stand-in ends")
        self.listener.close()

    # --- inside ---
    def _accept(self):
        try:
            sock, _ = self.listener.accept()
        except (BlockingIOError, InterruptedError):
            return
        if self.accepted >= MAX_CONNECTIONS:
            sock.close()
            self.transcript.write(event="refused connection", why="connection limit")
            return
        self.accepted += 1
        sock.settimeout(SEND_TIMEOUT)
        conn = Connection(self.accepted, sock)
        self.connections[conn.number] = conn
        self.selector.register(sock, selectors.EVENT_READ, conn)
        self.transcript.write(event="connect", client=conn.number)
        self.on_connect(conn)

    def _take(self, conn, data):
        conn.inbox += data
        while conn.open:
            end = conn.inbox.find(b"\n")
            if end < 0:
                if len(conn.inbox) >= UNIT_LIMIT:
                    self.close(conn, "line longer than 4096 bytes")
                return
            if end + 1 > UNIT_LIMIT:
                self.close(conn, "line longer than 4096 bytes")
                return
            raw = bytes(conn.inbox[:end])
            del conn.inbox[:end + 1]
            self.on_line(conn, raw.decode("latin-1"))

    def _send(self, conn, data):
        if not conn.open:
            return False
        try:
            conn.sock.sendall(data)
            return True
        except OSError as error:
            self.close(conn, "send failed: %s" % (error.strerror or "timed out"))
            return False
