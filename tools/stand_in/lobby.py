#!/usr/bin/env python3
"""A stand-in lobby for tests: loopback only, a bounded life, a transcript of every line it receives.

It listens on two addresses. The room-list address (--list) sends every client that connects the lines of the
room list, one room after another ("ZELKADON 0;", "INFO <players>;<max> <extra>", "CLIENTS 0;<names>",
"NEWGAME 1;<rules>", "SERVER 0;<game server> <room>", "DESC 0;<text>"), and then closes the connection, which
ends the client's fetch. The rooms are built in (several rooms with players, mods and descriptions, every room
on the --game server) or read from --rooms, a file of ready lines sent as they stand.

The join address (--join) answers "join <room>" with "FORWARD 0;<--forward>" (the --game server unless named).
A chat-room link's "SPEC" is answered with --room-say as a SAY line and --room-specs as a SPECS line, when given. NICK, mlogin, SPEC, TUTORIAL, PING and QUIT (twice, too) are taken and written down; the login digest is
recorded only as well formed or not.
"""

import argparse
import re
import sys
import threading

sys.dont_write_bytecode = True   # run from the source tree: leave no cache files in it
from loopback import LineServer, Transcript  # noqa: E402

NEWGAME_MOD = ("NEWGAME 1;120 10 20 0 0 3 100 0 0 %s 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 "
               "0.000000 0.000000 -9.820000 0 0")

# name, description, players, max, mod (None: no NEWGAME line), client names
BUILT_IN_ROOMS = (
    ("dojo", "the stand-in's first room", 3, 8, "classic", ("uke", "tori", "[clan]Kano")),
    ("arena", "aikido rules for all", 1, 4, "aikido.tbm", ("solo",)),
    ("bridge", "no mod at all here", 5, 16, None, ("a1", "b2", "c3", "d4", "e5")),
    ("cellar", "judo only", 0, 2, "Judo.tbm", ()),
)


def built_in_lines(game):
    lines = []
    for name, description, players, maximum, mod, clients in BUILT_IN_ROOMS:
        lines.append("ZELKADON 0;")
        lines.append("SERVER 0;%s %s" % (game, name))
        lines.append("DESC 0;%s" % description)
        lines.append("INFO %d;%d 0" % (players, maximum))
        lines.append("CLIENTS 0;%s" % "\t".join(clients))
        if mod is not None:
            lines.append(NEWGAME_MOD % mod)
    return lines


class Shared:
    """One transcript for both listeners; each listener ends by its own limits."""

    def __init__(self, path):
        self.transcript = Transcript(path)
        self.lock = threading.Lock()
        self.servers = []

    def write(self, **record):
        with self.lock:
            self.transcript.write(**record)


class LockedTranscript:
    def __init__(self, shared, port):
        self.shared = shared
        self.port = port

    def write(self, **record):
        self.shared.write(port=self.port, **record)


class RoomListPort(LineServer):
    def __init__(self, options, shared):
        super().__init__(options.list, LockedTranscript(shared, "list"), options.time_limit, options.idle_limit,
                         options.list_port_file)
        if options.rooms:
            with open(options.rooms, encoding="latin-1") as f:
                self.lines = [line.rstrip("\n") for line in f]
        else:
            self.lines = built_in_lines(options.game)
        self.hold = options.hold_list

    def on_connect(self, conn):
        for line in self.lines:
            self.send_line(conn, line)
            if not conn.open:
                return
        if not self.hold:
            self.close(conn, "room list sent")

    def on_line(self, conn, line):
        self.transcript.write(client=conn.number, line=line)


class JoinPort(LineServer):
    def __init__(self, options, shared):
        super().__init__(options.join, LockedTranscript(shared, "join"), options.time_limit, options.idle_limit,
                         options.join_port_file)
        self.options = options

    def on_line(self, conn, line):
        keyword, _, rest = line.partition(" ")
        if keyword == "mlogin":
            user, _, digest = rest.partition(" ")
            self.transcript.write(client=conn.number, line="mlogin %s [digest withheld]" % user,
                                  digest_form_ok=re.fullmatch(r"[0-9a-f]{32}", digest) is not None)
            return
        self.transcript.write(client=conn.number, line=line)
        if keyword == "join":
            self.send_line(conn, "FORWARD 0;%s" % self.options.forward)
        elif keyword == "SPEC":
            if self.options.room_say:
                self.send_line(conn, "SAY 0;%s" % self.options.room_say)
            if self.options.room_specs is not None:
                self.send_line(conn, "SPECS 0;%s" % self.options.room_specs.replace(",", "\t"))
        elif keyword == "QUIT":
            self.close(conn, "quit")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", default="127.0.0.1:0", help="loopback address of the room list (0: any port)")
    parser.add_argument("--join", default="127.0.0.1:0", help="loopback address of the join port (0: any port)")
    parser.add_argument("--list-port-file", help="file that receives the room list's address")
    parser.add_argument("--join-port-file", help="file that receives the join port's address")
    parser.add_argument("--transcript", required=True, help="JSON-lines record of what was received and sent")
    parser.add_argument("--game", default="127.0.0.1:20184", help="the game server every built-in room names")
    parser.add_argument("--forward", help="where a join is sent (default: --game)")
    parser.add_argument("--rooms", help="a file of room-list lines sent as they stand")
    parser.add_argument("--hold-list", action="store_true", help="never close the room list (a lobby that hangs)")
    parser.add_argument("--room-say", default="", help="SAY text for a room link that logged in after its move")
    parser.add_argument("--room-specs", help="comma-separated SPECS names for such a link")
    parser.add_argument("--time-limit", type=float, default=60.0, help="seconds the stand-in lives at most")
    parser.add_argument("--idle-limit", type=float, default=30.0, help="seconds without a byte before it ends")
    options = parser.parse_args()
    if options.forward is None:
        options.forward = options.game
    shared = Shared(options.transcript)
    try:
        shared.servers = [RoomListPort(options, shared), JoinPort(options, shared)]
    except (OSError, ValueError) as error:
        shared.write(event="end", why="cannot listen: %s" % error)
        print("lobby: %s" % error, file=sys.stderr)
        return 2
    threads = []
    for server in shared.servers:
        thread = threading.Thread(target=server.run)
        thread.start()
        threads.append(thread)
    for thread in threads:
        thread.join()
    shared.transcript.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
