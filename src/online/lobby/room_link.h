#pragma once
// The lobby's chat rooms: beside the game-server link a user can sit in up to four rooms at once, one per chat
// tab 0..3. Each is a RoomLink, a line link of its own that logs in as the user, joins a room as a spectator and
// turns the few lines it understands into chat text and spectator names for its tab. The frame callback polls
// the links (every fifth frame); everything here runs on the main thread.
#include <cstddef>
#include <string>

#include "online/network.h"
#include "shell/base/host_slots.h"

constexpr int kRoomLinks = 4;
constexpr int kRoomLinkPingSeconds = 20;
constexpr int kRoomLinkArgumentSize = 4096;
constexpr int kRoomPrintSlots = 5;
constexpr std::size_t kRoomPrintSlotSize = 1024;

// What a room link needs above the online layer; the program fills it in src/shell/entry/lobby_slots.cpp.
struct RoomLinkCalls {
    void (*tab_line)(int slot, const char* text, int msgtype);   // a received text into chat tab `slot`
};
RoomLinkCalls& program_room_link_calls();
void reset_program_room_link_calls();
HostView program_room_link_calls_view();

// Codes of the lines a room link understands (the dispatcher's results; -1 a comment line, -2 unknown).
enum RoomLineCode {
    ROOM_LINE_NEWGAME = 0, ROOM_LINE_ID = 6, ROOM_LINE_BOUT = 8, ROOM_LINE_SPECS = 9, ROOM_LINE_SAY = 10,
    ROOM_LINE_ZELKADON = 59, ROOM_LINE_SERVER = 60, ROOM_LINE_INFO = 68, ROOM_LINE_CLIENTS = 69,
    ROOM_LINE_FORWARD = 70, ROOM_LINE_DESC = 71,
};

class RoomLink;
using RoomLineHandler = void (*)(RoomLink& link, int value, const char* args);
struct RoomLinkCommand {
    int code;              // -1 ends the table
    const char* keyword;
    RoomLineHandler handler;
};
extern const RoomLinkCommand room_link_commands[];

class RoomLink {
public:
    RoomLink() = default;
    ~RoomLink();   // "QUIT" when connected, then closed
    RoomLink(const RoomLink&) = delete;
    RoomLink& operator=(const RoomLink&) = delete;

    // Connects and logs in: the login line, then "SPEC". "network init failed" on the error stream and 1 when
    // the connection fails; else 0. The first connection of a join also remembers the lobby's host.
    int connect(const char* address);
    // The account to log in as (at most 255 characters of the name; of the password only its digest is kept),
    // then connect. The address's host becomes the lobby this link trusts to move it.
    int connect_as(const char* address, const char* user, const char* password);
    // Connected: "QUIT", closed, 0. Otherwise 1.
    int quit();
    int is_connected() const { return link.is_connected(); }
    // 0 sent, 1 failed (or not connected).
    int send_line(const std::string& text);
    // One unit fetched and handled; a PING once the keep-alive is due.
    void poll();
    // Whether a FORWARD to this address may be followed: to the lobby's own host, or to a game server the
    // room list names. Anywhere else would carry the user's login to a host nobody vouched for.
    bool forward_vouched(const char* address) const;

    Network link;
    int slot = 0;                     // the chat tab of this link
    char user[256] = "";
    char password_digest[33] = "";    // MD5 of the password, lower-case hex: all a login sends
    char lobby_host[256] = "";        // the host of the join address
    long next_ping = 0;               // wall-clock seconds
    long (*clock_seconds)() = nullptr;  // the wall clock (tests set their own)
    // Lets tests stand in for the room list: null asks the program's list.
    bool (*room_list_has)(const char* address) = nullptr;

private:
    long now() const;
    int login();
};

// The program's four links, one per chat tab 0..3.
RoomLink* room_links();
RoomLink* room_link_of_tab(int tab);   // null outside 0..3
// Polls every connected link.
void poll_room_links();
// Quits every connected link (program exit).
void quit_room_links();

// "mlogin %s %s\n" of a user and a password digest.
std::string format_mlogin_digest(const char* user, const char* digest);

// One received line through a table: the matched row's code (its handler run with the line's integer and the
// text after the first ';', at most size - 1 characters, into `args`), -1 for a comment line, -2 for an unknown
// keyword. A line without its integer is reported on the error stream and handled with 0.
int dispatch_link_line(RoomLink& link, const RoomLinkCommand* table, const char* line, int* value, char* args,
                       std::size_t size);

// The texts the ZELKADON, INFO, CLIENTS, NEWGAME and DESC lines keep; INFO writes them out. Exposed for tests.
const char* room_print_slot(int i);
// Where the kept texts are written ("" outside tests: the standard output).
void set_room_print_stream(std::FILE* stream);
