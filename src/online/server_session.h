#pragma once
// The main server link: the client joined to one game server at a time, or to the lobby's join port while a
// room is being joined. Connecting and the login lines, polling the incoming units from the frame callback,
// the keep-alive, dropping a broken link, and the senders of the session's own lines.
//
// What a step needs from the match and the chat comes in a SessionCalls record, so the session itself stays
// free of both; the program fills one record, tests fill their own.
#include <cstddef>
#include <string>

#include "online/client_lines.h"
#include "online/network.h"
#include "shell/base/host_slots.h"

constexpr int kPingIntervalMs = 20000;
constexpr int kChatInGame = 4;          // MSGTYPE.INGAME: the session's own messages
constexpr int kNetworkLineMode = 1;     // the game-server column of the line-command table
constexpr int kPollEveryFrames = 3;     // units are read on every third poll
constexpr int kUnitsPerPoll = 2;        // and at most two of them

enum LinkTarget { LINK_NONE = 0, LINK_GAME_SERVER = 1, LINK_LOBBY = 2 };

struct MoneyRecord {
    int money = 0;    // shown on the HUD as "ZC %i"
    int second = 0;   // not read
    int valid = 0;    // 1 after the first MONEY line
};

struct SessionCalls {
    void (*print)(const char* text, int msgtype);   // a line in the chat's main tab
    // Before every connect attempt: clear the room's bout list and every customisation record, start a new match
    // of game type 1 (keep 0, the local rules, flag 0), make chat tab 0 the main tab of a server connection and
    // quit chat-room link 0.
    void (*prepare_server_match)();
    void (*start_mp_game)();                        // once a game server has the login lines
    void (*clear_bout_list)();
    // One line, or the block of the packed line before it, in a reading mode (parse_cmd).
    void (*dispatch)(int mode, const char* data, std::size_t length, unsigned char* block_pending);
    int (*clock_ms)();                              // the frame clock, in milliseconds
    int (*beginner)();                              // the `beginner` option
};

// The program's own record: every slot starts with a harmless default (nothing happens, answers are 0) and
// src/shell/entry/online_slots.cpp fills each one; the program's wiring test reads it like the other hosts.
SessionCalls& program_session_calls();
void reset_program_session_calls();
HostView program_session_calls_view();

struct ServerSession {
    Network link;
    LinkTarget target = LINK_NONE;                  // what the link was opened towards
    char last_server_address[256] = "";
    char account_name[32] = "";                     // also the nick
    char account_password[256] = "";                // room for the longest password a login takes, never cut
    char login_name[32] = "";                       // the name and password `login` last sent
    char login_password[256] = "";
    char whisper_target[32] = "";                   // the last whisper partner
    int next_ping = 0;                              // frame clock of the next keep-alive
    int poll_counter = 0;                           // polls since the last read
    unsigned char block_pending = 0;                // this reader's flag for parse_cmd
    MoneyRecord money;
    const char* stats_path = "data/stats.dat";      // the graphics capability report sent after login
};

// The program's one main link.
ServerSession& server_session();

// Connects to a game server ("host" or "host:port"; an empty address takes the default game server of the
// endpoint settings, and with none the chat says so and nothing happens). A new server match is started at
// every attempt. On failure "Failed to connect to %s %s" (address, the link's error); otherwise the login lines
// are sent, the multiplayer match starts and "Connected to %s" is printed. 0 connected, 1 not.
int connect_to_server(ServerSession& session, const char* address, const SessionCalls& calls);
// Joins a room through the lobby: connects to the lobby host's join port 22001 and sends "join %s\n"; the lobby
// answers with FORWARD. Without a lobby host the chat says so and nothing happens. 0, or 1.
int connect_to_lobby(ServerSession& session, const char* lobby_host, const char* room, const SessionCalls& calls);
// From the frame callback while the link is up: on every third call up to two units are fetched and dispatched
// (a packet as its line, then its block), and "PING\n" goes out when the keep-alive is due.
void poll_server_link(ServerSession& session, const SessionCalls& calls);
// "Disconnected. Lost contact with server", the link closed and the bout list cleared.
void drop_server_link(ServerSession& session, const SessionCalls& calls);
// The link closed and the bout list cleared, without a message (also at program exit).
void close_server_link(ServerSession& session, const SessionCalls& calls);

// Sends one ready-made line on the main link: 0 sent; 1 when it failed (the link is then dropped) or when it is
// longer than a unit may be (then nothing is sent and the link stays).
int send_server_line(ServerSession& session, const std::string& line, const SessionCalls& calls);

// The login lines, in the order connect_to_server sends them. Each returns 0 sent, 1 failed.
// NICK: the account name becomes the sanitised nick ("Unnamed" when nothing is left).
int send_nick(ServerSession& session, const SessionCalls& calls);
int send_mlogin(ServerSession& session, const char* user, const char* password, const SessionCalls& calls);
// Each line of the capability report (the file is deleted once every line went out), then TUTORIAL.
int send_stats_and_tutorial(ServerSession& session, const SessionCalls& calls);

// "READY\n"; the server record's ready flag is set whether or not the line went out.
int send_ready(ServerSession& session, int* ready_flag, const SessionCalls& calls);
// One player's moves for the turn commit.
struct TurnMoves {
    int player;
    int grip_left;    // hand body 12
    int grip_right;   // hand body 11
    int states[kTurnJoints];
};
// The GRIP line, then the player's committed flag is set, then the JOINT line (B_ forms with batch on).
// A failed send prints "Unable to net_send_buf %s" and drops the link. 0, or 1.
int send_joint_states(ServerSession& session, const TurnMoves& moves, int batch, int* committed,
                      const SessionCalls& calls);
// "whisper %s %s\n"; the name becomes the whisper target.
int send_whisper(ServerSession& session, const char* name, const char* text, const SessionCalls& calls);
// An empty account name becomes "uke".
void ensure_default_nick(ServerSession& session);

int net_is_connected(const ServerSession& session);
int is_online_match(const ServerSession& session, int game_type);   // game type 1 and the link up
// The main link's "%s:%i" (Network::address_text): 0, or 1 with an empty text.
int net_server_address(const ServerSession& session, char* buffer, std::size_t size);
// A FORWARD line: followed only when is_forward_vouched says so, with "forwarding to %s"; the link connects
// there (connect_to_server, which logs in) and, when that fails, back to the address it had. A forward that
// is not vouched for is refused with a message and the link stays as it is, so no login goes to a host the
// user did not choose. 0 followed, 1 not.
int follow_forward(ServerSession& session, const char* address, const SessionCalls& calls,
                   bool (*room_list_has)(const char* address));
// A line on the link of a chat tab: the tab's chat-room link while one is connected (tabs 0..3), else the main
// link. 0 sent, -1 when the main link broke (the caller drops it), 1 when the line was not sent (a broken room
// link is closed here: the main link is another connection). Defined in online/lobby/tab_link_send.cpp.
int send_to_link(ServerSession& session, int tab, const std::string& line);
// MONEY: the money record.
void store_money(ServerSession& session, int money, int second);

// Whether a FORWARD to this address may be followed: only on a link opened towards the lobby, and only to the
// lobby's own host or to an address the room list holds (room_list_has may be null: no room list yet).
bool is_forward_vouched(const ServerSession& session, const char* address, bool (*room_list_has)(const char* address));
