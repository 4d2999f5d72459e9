#!/usr/bin/env python3
"""Stand-in for the game's web hosts (login, forum and content) on loopback, for the tests.

One HTTP server plays all three hosts. It serves files from a root folder that the test fills,
answers the login and account requests from a small user table, and writes every request it
receives as one JSON line to the transcript. It binds loopback addresses only and ends by itself
after --lifetime seconds or --max-requests requests.

Routes (the root folder is R):
  GET  /cp/login.php?username=U&md5password=D   R/login_reply if it exists, else "PASS" when
                                                R/users.txt ("name password" lines) holds U with
                                                md5(password) == D, else "FAIL"
  POST /gen_account.php (username, password, email)
                                                R/register_reply if it exists, else "ERROR 0" for a
                                                known name, "ERROR 1" for a name that is not
                                                alphanumeric, else "OK" (the user is added)
  GET  /cp/textures.php?username=U              R/textures/U.txt (a customisation list)
  GET  /cp/items.php?username=U                 R/items/U.dat
  GET  /cp/flames.php                           R/flames.dat
  GET  /cp/ver_updates.php?T                    R/ver_updates.txt
  GET  /zelkadon/allfiles.php?T                 R/allfiles.txt
  GET  /cp/<path>?T                             R/cp/<path>
  GET  /files/<path>                            R/files/<path>; "<name>.zlib" that is not a file
                                                is R/files/<name> compressed (RFC 1950)
Anything missing is a 404.

Failures, switched by a path prefix (a host setting may carry it: "127.0.0.1:PORT/fail/404"):
  /fail/404/...            404
  /fail/empty/...          200 with an empty body
  /fail/html/...           200 with an HTML page (a busy server)
  /fail/redirect/...       302 to the same route without the prefix
  /fail/redirect-file/...  302 to a file:// address (which a client must refuse)
  /fail/badzlib/...        200 with bytes that are no zlib stream
  /fail/hang/...           200 that sends a byte every half second and never ends
                           (until the client goes or --hang-seconds pass)

It prints "PORT <number>" on the standard output once it listens.
"""

import argparse
import hashlib
import http.server
import ipaddress
import json
import os
import sys
import threading
import time
import urllib.parse
import zlib

BUSY_PAGE = b"<html><body>The server is busy</body></html>\n"
NOT_ZLIB = b"this is not a zlib stream\n"
FAILURES = ("404", "empty", "html", "redirect", "redirect-file", "badzlib", "hang")


def inside(root, relative):
    """The path of relative under root, or None when it would leave root."""
    parts = [p for p in relative.split("/") if p]
    if not parts or any(p in (".", "..") or "\\" in p for p in parts):
        return None
    return os.path.join(root, *parts)


def read_file(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


class StandIn(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, options):
        super().__init__(address, Handler)
        self.options = options
        self.transcript_lock = threading.Lock()
        self.requests = 0

    def handle_error(self, request, client_address):
        # A client that goes away mid-reply (an aborted transfer) is expected, not an error.
        if isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            return
        super().handle_error(request, client_address)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # the transcript is the log
        pass

    def record(self, body):
        server = self.server
        split = urllib.parse.urlsplit(self.path)
        entry = {
            "time": time.time(),
            "method": self.command,
            "path": split.path,
            "query": split.query,
            "headers": {k: v for k, v in self.headers.items()},
            "body": body.decode("latin-1"),
        }
        with server.transcript_lock:
            with open(server.options.transcript, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry) + "\n")
            server.requests += 1
            if server.requests >= server.options.max_requests:
                threading.Thread(target=server.shutdown, daemon=True).start()

    def reply(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body:
            self.wfile.write(body)

    def do_GET(self):
        self.record(b"")
        self.route(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0") or "0")
        body = self.rfile.read(length) if length > 0 else b""
        self.record(body)
        self.route(body)

    def route(self, body):
        split = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(split.path)
        if path.startswith("/fail/"):
            mode, _, rest = path[len("/fail/"):].partition("/")
            if mode in FAILURES:
                return self.fail(mode, "/" + rest, split.query)
        root = self.server.options.root
        query = urllib.parse.parse_qs(split.query, keep_blank_values=True)
        if path == "/cp/login.php":
            return self.login(root, query)
        if path == "/gen_account.php":
            return self.register(root, urllib.parse.parse_qs(body.decode("latin-1"), keep_blank_values=True))
        user = query.get("username", [""])[0]
        fixed = {
            "/cp/textures.php": ("textures", user + ".txt"),
            "/cp/items.php": ("items", user + ".dat"),
            "/cp/flames.php": ("", "flames.dat"),
            "/cp/ver_updates.php": ("", "ver_updates.txt"),
            "/zelkadon/allfiles.php": ("", "allfiles.txt"),
        }
        if path in fixed:
            folder, name = fixed[path]
            return self.serve(inside(root, folder + "/" + name))
        if path.startswith("/cp/"):
            return self.serve(inside(root, path))
        if path.startswith("/files/"):
            target = inside(root, path)
            if target is not None and target.endswith(".zlib") and not os.path.exists(target):
                plain = read_file(target[: -len(".zlib")])
                if plain is not None:
                    return self.reply(200, zlib.compress(plain))
            return self.serve(target)
        return self.reply(404, b"not found\n")

    def serve(self, target):
        content = read_file(target) if target is not None else None
        if content is None:
            return self.reply(404, b"not found\n")
        return self.reply(200, content)

    def fail(self, mode, rest, query):
        if mode == "404":
            return self.reply(404, b"not found\n")
        if mode == "empty":
            return self.reply(200, b"")
        if mode == "html":
            return self.reply(200, BUSY_PAGE)
        if mode == "redirect":
            location = rest + ("?" + query if query else "")
            return self.reply(302, b"", [("Location", location)])
        if mode == "redirect-file":
            return self.reply(302, b"", [("Location", "file:///etc/hostname")])
        if mode == "badzlib":
            return self.reply(200, NOT_ZLIB)
        # hang: a reply that promises much and trickles a byte at a time
        self.send_response(200)
        self.send_header("Content-Length", "1000000")
        self.end_headers()
        deadline = time.time() + self.server.options.hang_seconds
        try:
            while time.time() < deadline:
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(0.5)
        except OSError:
            pass
        self.close_connection = True

    def login(self, root, query):
        override = read_file(os.path.join(root, "login_reply"))
        if override is not None:
            return self.reply(200, override)
        name = query.get("username", [""])[0]
        digest = query.get("md5password", [""])[0]
        for user, password in self.users(root):
            if user == name and hashlib.md5(password.encode("latin-1")).hexdigest() == digest:
                return self.reply(200, b"PASS")
        return self.reply(200, b"FAIL")

    def register(self, root, form):
        override = read_file(os.path.join(root, "register_reply"))
        if override is not None:
            return self.reply(200, override)
        name = form.get("username", [""])[0]
        password = form.get("password", [""])[0]
        if any(user == name for user, _ in self.users(root)):
            return self.reply(200, b"ERROR 0")
        if not (name.isascii() and name.isalnum()):
            return self.reply(200, b"ERROR 1")
        with open(os.path.join(root, "users.txt"), "a", encoding="latin-1") as f:
            f.write(name + " " + password + "\n")
        return self.reply(200, b"OK")

    @staticmethod
    def users(root):
        try:
            with open(os.path.join(root, "users.txt"), encoding="latin-1") as f:
                return [tuple(line.rstrip("\n").split(" ", 1)) for line in f if " " in line]
        except OSError:
            return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="folder of the served files")
    parser.add_argument("--transcript", required=True, help="JSON-lines file of every request")
    parser.add_argument("--host", default="127.0.0.1", help="loopback address to bind")
    parser.add_argument("--port", type=int, default=0, help="port (0: any free one)")
    parser.add_argument("--lifetime", type=float, default=60.0, help="seconds before it ends by itself")
    parser.add_argument("--max-requests", type=int, default=1000, help="requests before it ends")
    parser.add_argument("--hang-seconds", type=float, default=30.0, help="length of a /fail/hang/ reply")
    options = parser.parse_args()
    if not ipaddress.ip_address(options.host).is_loopback:
        sys.exit("web_standin: only loopback addresses may be bound")
    server = StandIn((options.host, options.port), options)
    timer = threading.Timer(options.lifetime, server.shutdown)
    timer.daemon = True
    timer.start()
    print("PORT", server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
