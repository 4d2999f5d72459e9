// The chat-room links: their login, the lines they understand and their keep-alive.
#include "online/lobby/room_link.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "match/turn/bout_list.h"
#include "online/client_lines.h"
#include "online/lobby/server_list.h"
#include "online/web/md5_helpers.h"
#include "shell/base/text_helpers.h"

namespace {

// Stands in until the program sets its own function, so on_say and poll can call tab_line without
// a null test.
void no_tab_line(int, const char*, int) {}
constexpr RoomLinkCalls kDefaultCalls = {.tab_line = no_tab_line};
constexpr HostSlot kSlots[] = {ZK_HOST_SLOT(RoomLinkCalls, tab_line)};
static_assert(host_table_covers(kSlots, sizeof(RoomLinkCalls)), "every RoomLinkCalls slot needs its row in kSlots");
RoomLinkCalls calls = kDefaultCalls;

// Texts of the room's description lines, shared by every link; INFO writes them out as they stand.
char print_slots[kRoomPrintSlots][kRoomPrintSlotSize];
std::FILE* print_stream = nullptr;

// The format must take an int and then a string, in that order. A text too long for the slot is
// cut, and a second line of the same kind replaces the first.
void keep(int i, const char* format, int value, const char* text)
{
    std::snprintf(print_slots[i], kRoomPrintSlotSize, format, value, text);
}

// Writes in slot order, not in order of arrival. Each written slot is emptied, so the next INFO
// shows only what came in since.
void print_kept()
{
    std::FILE* out = print_stream != nullptr ? print_stream : stdout;
    for (char* slot : print_slots) {
        if (slot[0] == '\0') continue;
        std::fputs(slot, out);
        slot[0] = '\0';
    }
    std::fflush(out);
}

void on_zelkadon(RoomLink&, int, const char*) { n_strncpyz(print_slots[0], "ZELKADON 30\n", kRoomPrintSlotSize); }
void on_info(RoomLink&, int value, const char* args)
{
    // Stored before printing, so the INFO line is part of the batch it sets off. A DESC that
    // arrives after it waits for the next INFO.
    keep(1, "INFO %i; %s\n", value, args);
    print_kept();
}
void on_clients(RoomLink&, int value, const char* args) { keep(2, "CLIENTS %i; %s\n", value, args); }
void on_newgame(RoomLink&, int value, const char* args) { keep(3, "NEWGAME %i; %s\n", value, args); }
void on_desc(RoomLink&, int value, const char* args) { keep(4, "DESC %i; %s\n", value, args); }
void on_specs(RoomLink& link, int, const char* args) { set_spectator_list(link.slot, args); }
void on_say(RoomLink& link, int, const char* args) { calls.tab_line(link.slot, args, 0); }
void nothing(RoomLink&, int, const char*) {}

long wall_seconds() { return static_cast<long>(std::time(nullptr)); }

bool program_room_list_has(const char* address) { return server_list().has_address(address); }

}  // namespace

// The first exact match wins. A null handler still makes the keyword known and returns its code,
// which is how poll gets to act on FORWARD. The -1 row must stay last, as the search has no other
// end.
const RoomLinkCommand room_link_commands[] = {
    {ROOM_LINE_ZELKADON, "ZELKADON", on_zelkadon},
    {ROOM_LINE_INFO, "INFO", on_info},
    {ROOM_LINE_SERVER, "SERVER", nullptr},
    {ROOM_LINE_ID, "ID", nullptr},
    {ROOM_LINE_CLIENTS, "CLIENTS", on_clients},
    {ROOM_LINE_NEWGAME, "NEWGAME", on_newgame},
    {ROOM_LINE_DESC, "DESC", on_desc},
    {ROOM_LINE_SPECS, "SPECS", on_specs},
    {ROOM_LINE_SAY, "SAY", on_say},
    {ROOM_LINE_FORWARD, "FORWARD", nullptr},
    {ROOM_LINE_BOUT, "BOUT", nothing},
    {-1, nullptr, nullptr},
};

RoomLinkCalls& program_room_link_calls() { return calls; }
void reset_program_room_link_calls() { calls = kDefaultCalls; }
HostView program_room_link_calls_view()
{
    return HostView{"RoomLinkCalls", kSlots, sizeof kSlots / sizeof kSlots[0], &calls, &kDefaultCalls};
}

const char* room_print_slot(int i) { return i >= 0 && i < kRoomPrintSlots ? print_slots[i] : ""; }
void set_room_print_stream(std::FILE* stream) { print_stream = stream; }

std::string format_mlogin_digest(const char* user, const char* digest)
{
    return "mlogin " + clean_line_text(user != nullptr ? user : "") + " " + clean_line_text(digest != nullptr ? digest : "") +
           "\n";
}

// For example, "SAY 0; hello" gives the keyword "SAY", value 0 and args " hello" with its leading
// blank, runs on_say and returns 10.
int dispatch_link_line(RoomLink& link, const RoomLinkCommand* table, const char* line, int* value, char* args,
                       std::size_t size)
{
    // Both outputs are set first, so they hold defined values on the early returns too.
    if (size > 0) args[0] = '\0';
    *value = 0;
    if (line == nullptr || line[0] == '#') return -1;
    char keyword[64];
    std::size_t k = 0;
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    // A ';' ends the keyword as well as a blank. Characters past the 63rd are dropped but still
    // stepped over, so p ends up at the number.
    for (; *p != '\0' && *p != ' ' && *p != '\t' && *p != ';'; ++p)
        if (k + 1 < sizeof keyword) keyword[k++] = *p;
    keyword[k] = '\0';
    // %i also reads hexadecimal and octal: "0x10" is 16 and "010" is 8. A failure does not stop
    // the line: "SAY;hi" is reported and then handled with 0.
    if (k == 0 || std::sscanf(p, "%i", value) != 1) {
        *value = 0;
        std::fprintf(stderr, "parse_cmd wrong start %s\n", line);
    }
    const RoomLinkCommand* row = table;
    while (row->code != -1 && std::strcmp(row->keyword, keyword) != 0) ++row;
    if (row->code == -1) return -2;
    // Only the first ';' separates, so later ones stay in the text.
    if (const char* semicolon = std::strchr(line, ';'); semicolon != nullptr && size > 0)
        n_strncpyz(args, semicolon + 1, size);
    if (row->handler != nullptr) row->handler(link, *value, size > 0 ? args : "");
    return row->code;
}

RoomLink::~RoomLink() { quit(); }

long RoomLink::now() const { return clock_seconds != nullptr ? clock_seconds() : wall_seconds(); }

int RoomLink::login()
{
    // Counted from the login, so each new connection starts with a full keep-alive interval.
    next_ping = now() + kRoomLinkPingSeconds;
    send_line(format_mlogin_digest(user, password_digest));
    send_line("SPEC\n");
    return 0;
}

// Logs in with the user and digest already stored and leaves lobby_host alone. After a move the
// link therefore keeps its account, and later moves are still judged against the host first
// joined.
int RoomLink::connect(const char* address)
{
    if (link.init(address != nullptr ? address : "") != 0) {
        std::fputs("network init failed\n", stderr);
        return 1;
    }
    return login();
}

int RoomLink::connect_as(const char* address, const char* user_name, const char* password)
{
    n_strncpyz(user, user_name != nullptr ? user_name : "", sizeof user);
    md5_hex_string(password != nullptr ? password : "", password_digest, sizeof password_digest);
    char error[512];
    int port = 0;
    // An address that cannot be split leaves lobby_host empty, and then only the room list can
    // vouch for a move.
    if (split_net_address(address != nullptr ? address : "", lobby_host, sizeof lobby_host, &port, error,
                          sizeof error) != 0)
        lobby_host[0] = '\0';
    return connect(address);
}

int RoomLink::quit()
{
    if (!link.is_connected()) return 1;
    // Must go out before the close, since send_line refuses once the link is down.
    send_line("QUIT\n");
    link.close();
    return 0;
}

int RoomLink::send_line(const std::string& text)
{
    // A text over the unit limit is refused whole, not split.
    if (!link.is_connected() || text.size() > kNetUnitLimit) return 1;
    return net_send_buf(link, text.data(), text.size()) == 0 ? 0 : 1;
}

bool RoomLink::forward_vouched(const char* address) const
{
    if (address == nullptr || address[0] == '\0') return false;
    char host[256];
    char error[512];
    int port = 0;
    if (split_net_address(address, host, sizeof host, &port, error, sizeof error) != 0) return false;
    if (lobby_host[0] != '\0' && std::strcmp(host, lobby_host) == 0) return true;
    // The room list is asked about the full address, port included.
    return (room_list_has != nullptr ? room_list_has : program_room_list_has)(address);
}

void RoomLink::poll()
{
    if (!link.is_connected()) return;
    // One buffer serves all the links, so its content lasts for a single poll and polls must not
    // overlap.
    static NetUnit unit;
    // At most one unit is handled per call, and a packet is fetched but ignored. The rest waits
    // for later polls.
    if (net_fetch_buf(link, unit) == 0 && !unit.is_packet()) {
        static char args[kRoomLinkArgumentSize];
        int value = 0;
        const char* line = text_trim(unit.data);
        if (dispatch_link_line(*this, room_link_commands, line, &value, args, sizeof args) == ROOM_LINE_FORWARD) {
            char target[256];
            // Trimmed because args keeps the blank after the ';', which would otherwise become
            // part of the host.
            n_strncpyz(target, text_trim(args), sizeof target);
            if (forward_vouched(target)) {
                connect(target);
            } else {
                std::fprintf(stderr, "RoomLink::poll refused a move to %s\n", target);
                char message[400];
                std::snprintf(message, sizeof message,
                              "Ignored a move to %s: only the lobby moves a room, and only to its own servers", target);
                calls.tab_line(slot, message, 4);
            }
        }
    }
    // Asked again because the fetch or a move above may have ended the connection. The test is
    // strict: a login at second 100 sets 120, and the PING goes out from 121 on.
    if (link.is_connected() && now() > next_ping) {
        next_ping = now() + kRoomLinkPingSeconds;
        std::FILE* out = print_stream != nullptr ? print_stream : stdout;
        std::fputs("PING\n", out);
        std::fflush(out);
        send_line("PING\n");
    }
}

RoomLink* room_links()
{
    static RoomLink links[kRoomLinks];
    static bool numbered = false;
    if (!numbered) {
        // A link's slot is its index, which is also its chat tab. This runs on the first call, so
        // links must be reached through room_links() for their text to land in the right tab.
        for (int i = 0; i < kRoomLinks; ++i) links[i].slot = i;
        numbered = true;
    }
    return links;
}

RoomLink* room_link_of_tab(int tab) { return tab >= 0 && tab < kRoomLinks ? &room_links()[tab] : nullptr; }

void poll_room_links()
{
    for (int i = 0; i < kRoomLinks; ++i) room_links()[i].poll();
}

void quit_room_links()
{
    for (int i = 0; i < kRoomLinks; ++i) room_links()[i].quit();
}
