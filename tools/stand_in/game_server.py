#!/usr/bin/env python3
"""A stand-in game server for tests: loopback only, a bounded life, a transcript of every line it receives.

It speaks what the game's client expects of a game server. To every client that connects it sends
"ZELKADON 30;" and "ID <id>;". Once a client has logged in (NICK, mlogin, the capability lines, TUTORIAL) it is
welcomed with a SAY line (and the --after-login lines); the first two logged-in clients are the fighters, later
ones watch. When both fighters are there a match starts: CLIENTS, the room's BOUT lines, SPECS and the NEWGAME
line go to everyone. Each turn it collects every fighter's GRIP and JOINT lines (a fighter may only move its own
player) and, once both are in, sends everyone, for each player: its JOINT and GRIP lines, its state as P_QAT,
P_POS, P_LINVEL and P_ANGVEL packets (or the text forms), CRUSH and FRACT; then GAME, FRAME and READY for each
player. When the match has run its frames (or --turns turns) it ends with "WIN <frame>;<kind> <winner> <loser>
<value0> <value1> 0 0 0 0", the higher score winning and equal scores a draw. After READY from both fighters the
next match starts while --matches allows. SAY, whisper and emote are passed on; every other line is written down
and otherwise ignored.

The stand-in has no physics. The state it sends comes from --states, a replay file of the game's own format (the
entries in order, one a turn, the last repeated), or else from fixed test values that are no real pose.

With --lockstep two real game clients play a whole match through it. It relays the NEWGAME line and, each turn,
both fighters' JOINT and GRIP lines to everyone, and sends every state line without values (QAT, POS, LINVEL,
ANGVEL, CRUSH, FRACT, and FRAME with no injuries): the flags tell each client that the turn is complete, and as
no values come, each client keeps the state its own frames computed. Both clients start from the same NEWGAME
and run the same frames with the same moves, so they stay in step without a physics engine here. The result is
the one --winner names (the stand-in cannot judge a fight it does not simulate): "WIN <frame>;0 <winner>
<loser> ..." at the frame the last turn ends, or a draw ("1 -1 -1") with --winner draw.

With --role lobby it is the lobby's join port instead: it answers "join <room>" with "FORWARD 0;<--forward>".
"""

import argparse
import hashlib
import re
import struct
import sys

sys.dont_write_bytecode = True   # run from the source tree: leave no cache files in it
from loopback import LineServer, Transcript  # noqa: E402

DEFAULT_NEWGAME = ("NEWGAME 1;120 10 20 0 0 3 100 0 0 classic 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 "
                   "0.000000 0.000000 -9.820000 0 0")
PLAYERS = 2
BODIES = 21
STATE_KINDS = (("QAT", 4), ("POS", 3), ("LINVEL", 3), ("ANGVEL", 3))   # keyword, values per body
NAME_LIMIT = 31


class Rules:
    """What the stand-in needs of a NEWGAME line: the match length and the turn lengths."""

    def __init__(self, line):
        values = line.split(";", 1)[1].split()
        self.match_frames = int(values[0])
        self.turn_frames = [int(v) for v in values[1].split(",") if v.strip().lstrip("-").isdigit()] or [10]
        self.start_frames = int(values[3])
        self.start_turn_frames = int(values[4])
        self.turn_index = 0

    def next_turn_length(self, frame):
        if frame < self.start_frames and self.start_turn_frames > 0:
            return self.start_turn_frames
        length = self.turn_frames[self.turn_index % len(self.turn_frames)]
        self.turn_index += 1
        return max(length, 0)


class Entry:
    """The state of every player at the end of one turn."""

    def __init__(self, frame=0):
        self.frame = frame
        self.injury = [0.0] * PLAYERS
        self.score = [0.0] * PLAYERS
        self.state = [{} for _ in range(PLAYERS)]   # keyword -> values
        self.marks = [{"CRUSH": [], "FRACT": []} for _ in range(PLAYERS)]


def test_entry(turn):
    """Fixed values when no replay is given. The last angular velocity of player 1 is 170: in micro-units its
    high byte is a line feed, so that packet goes out without its trailing byte."""
    e = Entry(turn * 10)
    for p in range(PLAYERS):
        e.state[p]["QAT"] = [1.0, 0.0, 0.0, 0.0] * BODIES
        e.state[p]["POS"] = [v for b in range(BODIES) for v in (0.1 * b, 0.5 + p, 1.0 + 0.01 * turn)]
        e.state[p]["LINVEL"] = [0.0] * (BODIES * 3)
        e.state[p]["ANGVEL"] = [0.0] * (BODIES * 3 - 1) + [170.0 if p == 1 else 0.0]
    return e


def read_states(path):
    """The NEWGAME line and the entries of a replay file. Packed blocks after P_ lines are skipped."""
    data = open(path, "rb").read()
    newgame, entries, pos = None, [], 0
    while pos < len(data):
        end = data.find(b"\n", pos)
        end = len(data) if end < 0 else end
        line = data[pos:end].decode("latin-1").rstrip("\r")
        pos = end + 1
        keyword, _, rest = line.partition(" ")
        if keyword.startswith("P_") and ";" in line:
            # The block follows the line feed: N words, N first.
            if pos + 4 <= len(data):
                words = struct.unpack_from("<i", data, pos)[0]
                pos += 4 * max(words, 1)
            continue
        number, _, args = rest.partition(";")
        try:
            index = int(number, 0)
        except ValueError:
            continue
        numbers = args.split()
        if keyword == "NEWGAME":
            newgame = line
        elif keyword == "FRAME":
            entry = Entry(index)
            values = [float(v) for v in numbers]
            entry.injury = (values[:PLAYERS] + [0.0] * PLAYERS)[:PLAYERS]
            entry.score = (values[PLAYERS:2 * PLAYERS] + [0.0] * PLAYERS)[:PLAYERS]
            entries.append(entry)
        elif entries and 0 <= index < PLAYERS:
            if keyword in dict(STATE_KINDS):
                entries[-1].state[index][keyword] = [float(v) for v in numbers]
            elif keyword in ("CRUSH", "FRACT"):
                entries[-1].marks[index][keyword] = [int(v) for v in numbers]
    # An entry that misses a kind keeps the one before it.
    for before, entry in zip(entries, entries[1:]):
        for p in range(PLAYERS):
            for keyword, _ in STATE_KINDS:
                entry.state[p].setdefault(keyword, before.state[p].get(keyword, []))
    return newgame, entries


def clean(text, limit=None):
    text = re.sub(r"[\r\n\0]", "", text)
    return text[:limit] if limit else text


class Client:
    def __init__(self, conn):
        self.conn = conn
        self.id = conn.number
        self.name = "client%d" % conn.number
        self.logged_in = False
        self.ready = False


class GameServer(LineServer):
    def __init__(self, options, transcript):
        super().__init__(options.listen, transcript, options.time_limit, options.idle_limit, options.port_file)
        self.options = options
        self.clients = {}
        self.fighters = []            # client ids of players 0 and 1
        self.match_number = 0
        self.running = False
        self.rules = None
        self.frame = 0
        self.turn = 0
        self.moves = {}               # player -> {"grip": "l r", "joint": text, "done": bool}
        self.ever_connected = False
        self.newgame, self.entries = DEFAULT_NEWGAME, []
        if options.states:
            newgame, self.entries = read_states(options.states)
            if newgame:
                self.newgame = newgame if newgame.startswith("NEWGAME 1;") else "NEWGAME 1;" + newgame.split(";", 1)[1]
        if options.newgame:
            self.newgame = options.newgame
        try:
            Rules(self.newgame)
        except (IndexError, ValueError):
            raise ValueError("the NEWGAME line %r has too few values" % self.newgame)

    # --- connections ---
    def on_connect(self, conn):
        self.ever_connected = True
        client = Client(conn)
        self.clients[conn.number] = client
        if self.options.role == "game":
            self.send_line(conn, "ZELKADON 30;")
            self.send_line(conn, "ID %d;" % client.id)

    def on_close(self, conn):
        client = self.clients.pop(conn.number, None)
        if client and client.id in self.fighters and self.running:
            self.running = False
            self.broadcast("SAY 0;%s left, the match is over" % client.name)
        if client and client.id in self.fighters:
            self.fighters.remove(client.id)
        if self.ever_connected and not self.clients and not self.options.stay:
            self.stop("all clients left")

    # --- lines ---
    def on_line(self, conn, line):
        client = self.clients[conn.number]
        keyword, _, rest = line.partition(" ")
        if keyword == "mlogin":
            self.record_login(client, rest)
            return
        self.transcript.write(client=client.id, line=line)
        if self.options.role == "lobby":
            if keyword == "join":
                self.send_line(conn, "FORWARD 0;%s" % self.options.forward)
            elif keyword == "QUIT":
                self.close(conn, "quit")
            return
        handler = {
            "NICK": self.on_nick, "TUTORIAL": self.on_tutorial, "READY": self.on_ready, "GRIP": self.on_grip,
            "B_GRIP": self.on_grip, "JOINT": self.on_joint, "B_JOINT": self.on_joint, "BATCH": self.on_batch,
            "SAY": self.on_say, "whisper": self.on_whisper, "emote": self.on_emote, "QUIT": self.on_quit,
        }.get(keyword)
        if handler:
            handler(client, keyword, rest)

    def record_login(self, client, rest):
        """The digest is a password equivalent: the transcript says whether it is well formed (and right, with
        --expect-password), never what it is."""
        user, _, digest = rest.partition(" ")
        record = dict(client=client.id, line="mlogin %s [digest withheld]" % user,
                      digest_form_ok=re.fullmatch(r"[0-9a-f]{32}", digest) is not None)
        if self.options.expect_password is not None:
            expected = hashlib.md5(self.options.expect_password.encode("latin-1")).hexdigest()
            record["digest_matches"] = digest == expected
        self.transcript.write(**record)

    def on_nick(self, client, keyword, rest):
        client.name = re.sub(r"[\t ]", "", clean(rest, NAME_LIMIT)) or client.name

    def on_tutorial(self, client, keyword, rest):
        if client.logged_in:
            return
        client.logged_in = True
        self.send_line(client.conn, "SAY 0;welcome to the stand-in game server, %s" % client.name)
        for extra in self.options.after_login:
            self.send_line(client.conn, extra)
        if len(self.fighters) < PLAYERS and not self.running:
            self.fighters.append(client.id)
        if len(self.fighters) == PLAYERS and not self.running and self.match_number == 0:
            self.start_match()
        elif self.running:
            self.announce_match([client])   # a watcher joining a running match

    def on_ready(self, client, keyword, rest):
        client.ready = True
        if self.running or len(self.fighters) < PLAYERS or self.match_number >= self.options.matches:
            return
        if all(self.clients[i].ready for i in self.fighters):
            self.start_match()

    def player_of(self, client, rest, keyword):
        """The player a move line names, when it is the sender's own; None (and a note) otherwise."""
        number = rest.partition(";")[0]
        try:
            player = int(number)
        except ValueError:
            player = None
        if not self.running or client.id not in self.fighters or player != self.fighters.index(client.id):
            self.transcript.write(event="refused", client=client.id, line="%s %s" % (keyword, rest),
                                  why="not a move of the sender's own player in a running match")
            return None
        return player

    def on_grip(self, client, keyword, rest):
        player = self.player_of(client, rest, keyword)
        if player is not None:
            self.moves.setdefault(player, {})["grip"] = " ".join(rest.partition(";")[2].split()[:2])

    def on_joint(self, client, keyword, rest):
        player = self.player_of(client, rest, keyword)
        if player is None:
            return
        move = self.moves.setdefault(player, {})
        move["joint"] = rest.partition(";")[2]
        if keyword == "JOINT":
            move["done"] = True
            self.turn_if_complete()

    def on_batch(self, client, keyword, rest):
        player = self.player_of(client, rest, keyword)
        if player is not None and rest.partition(";")[2].strip() == "-1":
            self.moves.setdefault(player, {})["done"] = True
            self.turn_if_complete()

    def on_say(self, client, keyword, rest):
        self.broadcast("SAY %d;%s: %s" % (client.id, client.name, clean(rest)))

    def on_whisper(self, client, keyword, rest):
        name, _, text = rest.partition(" ")
        target = next((c for c in self.clients.values() if c.name == name), None)
        if target is None:
            self.send_line(client.conn, "SAY 0;%s is not here" % clean(name, NAME_LIMIT))
            return
        line = "WHISPER %d;%d *%s: %s" % (target.id, client.id, client.name, clean(text))
        self.send_line(target.conn, line)
        if target is not client:
            self.send_line(client.conn, line)

    def on_emote(self, client, keyword, rest):
        if client.id in self.fighters:
            self.broadcast("EMOTE %d;%s" % (self.fighters.index(client.id), clean(rest)))

    def on_quit(self, client, keyword, rest):
        self.close(client.conn, "quit")

    # --- the match ---
    def broadcast(self, line):
        for client in list(self.clients.values()):
            self.send_line(client.conn, line)

    def start_match(self):
        self.match_number += 1
        self.running = True
        self.rules = Rules(self.newgame)
        self.frame = 0
        self.turn = 0
        self.moves = {}
        for client in self.clients.values():
            client.ready = False
        self.announce_match(list(self.clients.values()))

    def announce_match(self, targets):
        """The room and the rules: the players' names, the member list (fighters first), the watchers, NEWGAME."""
        names = [self.clients[i].name for i in self.fighters]
        watchers = [c for c in self.clients.values() if c.id not in self.fighters and c.logged_in]
        members = [self.clients[i] for i in self.fighters] + watchers
        lines = ["CLIENTS 2;%s" % "\t".join(names)]
        lines += ["BOUT %d;%d 0 0 0 0 0 %s 0" % (index, m.id, m.name) for index, m in enumerate(members)]
        lines += ["BOUT %d;-1 0 0 0 0 0 x 0" % len(members), "SPECS 0;%s" % "\t".join(c.name for c in watchers)]
        lines.append(self.newgame)
        for client in targets:
            for line in lines:
                self.send_line(client.conn, line)

    def entry_for_turn(self):
        if not self.entries:
            return test_entry(self.turn)
        # Entry 0 is the start of the match; the end of turn k is entry k, the last one repeated.
        return self.entries[min(self.turn, len(self.entries) - 1)]

    def turn_if_complete(self):
        if not all(self.moves.get(p, {}).get("done") for p in range(PLAYERS)):
            return
        self.turn += 1
        self.frame += self.rules.next_turn_length(self.frame)
        entry = self.entry_for_turn()
        frame = entry.frame if self.entries else self.frame
        values = "" if self.options.lockstep else " ".join("%d" % v for v in list(entry.injury) + list(entry.score))
        for client in list(self.clients.values()):
            self.send_turn(client.conn, entry)
            self.send_line(client.conn, "GAME %d;0 0" % self.match_number)
            self.send_line(client.conn, "FRAME %d;%s" % (frame, values))
            for p in range(PLAYERS):
                self.send_line(client.conn, "READY %d;" % p)
        self.moves = {}
        if self.frame >= self.rules.match_frames or (self.options.turns and self.turn >= self.options.turns):
            self.end_match(frame, entry)

    def send_turn(self, conn, entry):
        for p in range(PLAYERS):
            move = self.moves.get(p, {})
            self.send_line(conn, "JOINT %d;%s" % (p, clean(move.get("joint", ""))))
            self.send_line(conn, "GRIP %d;%s" % (p, move.get("grip", "0 0")))
            if self.options.lockstep:
                # Flags without values: the turn is complete, and each client keeps the state it computed.
                for keyword in [k for k, _ in STATE_KINDS] + ["CRUSH", "FRACT"]:
                    self.send_line(conn, "%s %d;" % (keyword, p))
                continue
            for keyword, per_body in STATE_KINDS:
                values = entry.state[p].get(keyword, [])[:BODIES * per_body]
                if self.options.text_state:
                    self.send_line(conn, "%s %d;%s" % (keyword, p, "".join(" %f" % v for v in values)))
                else:
                    self.send_packet(conn, "P_%s %d;" % (keyword, p), values)
            for keyword in ("CRUSH", "FRACT"):
                self.send_line(conn, "%s %d;%s" % (keyword, p, "".join(" %d" % j for j in entry.marks[p][keyword])))

    def end_match(self, frame, entry):
        self.running = False
        s0, s1 = int(entry.score[0]), int(entry.score[1])
        if self.options.lockstep:
            winner = self.options.winner
            result = "1 -1 -1" if winner == "draw" else "0 %s %d" % (winner, 1 - int(winner))
            self.broadcast("WIN %d;%s 0 0 0.000000 0.000000 0.000000 0" % (frame, result))
            return
        if s0 == s1:
            result = "1 -1 -1"
        else:
            winner = 0 if s0 > s1 else 1
            result = "0 %d %d" % (winner, 1 - winner)
        self.broadcast("WIN %d;%s %d %d 0.000000 0.000000 0.000000 0" % (frame, result, s0, s1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--listen", default="127.0.0.1:0", help="loopback address and port (0: any free port)")
    parser.add_argument("--port-file", help="file that receives the address listened on")
    parser.add_argument("--transcript", required=True, help="JSON-lines record of what was received and sent")
    parser.add_argument("--time-limit", type=float, default=60.0, help="seconds the stand-in lives at most")
    parser.add_argument("--idle-limit", type=float, default=15.0, help="seconds without a byte before it ends")
    parser.add_argument("--role", choices=("game", "lobby"), default="game")
    parser.add_argument("--forward", default="127.0.0.1:20184", help="lobby role: where join requests go")
    parser.add_argument("--newgame", help="the NEWGAME line of every match")
    parser.add_argument("--states", help="a replay file whose entries are the state sent each turn")
    parser.add_argument("--text-state", action="store_true", help="QAT, POS, LINVEL, ANGVEL lines, not packets")
    parser.add_argument("--turns", type=int, default=0, help="end a match after this many turns (0: by its frames)")
    parser.add_argument("--matches", type=int, default=1, help="matches to play")
    parser.add_argument("--after-login", action="append", default=[], help="a line sent after each login")
    parser.add_argument("--expect-password", help="the password whose digest mlogin should carry")
    parser.add_argument("--stay", action="store_true", help="keep running when the last client has left")
    parser.add_argument("--lockstep", action="store_true",
                        help="relay the fighters' moves and send state lines without values (two real clients)")
    parser.add_argument("--winner", choices=("0", "1", "draw"), default="draw",
                        help="lockstep: the result the match ends with")
    options = parser.parse_args()
    transcript = Transcript(options.transcript)
    try:
        server = GameServer(options, transcript)
    except (OSError, ValueError) as error:
        transcript.write(event="end", why="cannot listen: %s" % error)
        print("game_server: %s" % error, file=sys.stderr)
        return 2
    server.run()
    transcript.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
