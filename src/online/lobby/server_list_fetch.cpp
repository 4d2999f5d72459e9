// Fetching the room list: the lobby sends its lines and closes the connection. The lines go through the line
// grammar's room-list column into the list being filled.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include <poll.h>

#include "match/lines/line_commands.h"
#include "match/world/match_rules.h"
#include "online/lobby/server_list.h"
#include "online/network.h"
#include "shell/base/threads.h"

namespace {

// The list the current thread's lines go to (the worker's fetch, or a caller of feed_line).
thread_local ServerList* filling = nullptr;

// The first blank-separated word of text into word (size bytes); the rest after the blanks.
const char* first_word(const char* text, char* word, std::size_t size)
{
    std::size_t n = 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    for (; *p != '\0' && *p != ' ' && *p != '\t'; ++p)
        if (n + 1 < size) word[n++] = *p;
    word[n] = '\0';
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

void room_zelkadon(int, int, const char*, std::size_t) { filling->begin_entry(); }

void room_server(int, int, const char* args, std::size_t)
{
    char address[kRoomTextSize];
    char name[kRoomTextSize];
    const char* rest = first_word(args, address, sizeof address);
    first_word(rest, name, sizeof name);
    filling->set_server(address, name);
}

void room_desc(int, int, const char* args, std::size_t) { filling->set_description(args); }

void room_info(int, int value, const char* args, std::size_t)
{
    int max_players = 0;
    int extra = 0;
    std::sscanf(args, "%i %i", &max_players, &extra);
    filling->set_info(value, max_players, extra);
}

void room_clients(int, int, const char* args, std::size_t) { filling->set_clients(args); }

// The room's rules as far as the list shows them. Read here on the worker thread with no shared state: the
// match's own NEWGAME reader consults the replay locks of the main thread. A room without a tenth word has no
// mod.
void room_newgame(int, int, const char* args, std::size_t)
{
    MatchRules rules{};
    int flags = 0;
    const int n = std::sscanf(args, "%i %255s %i %i %i %i %i %i %i %255s", &rules.matchframes, rules.turnframes_text,
                              &rules.reactiontime, &rules.start_frames, &rules.start_turnframes, &flags,
                              &rules.engagedistance, &rules.damage, &rules.sumo, rules.mod);
    if (n < 10) rules.mod[0] = '\0';
    rules.flags = static_cast<unsigned>(flags);
    filling->set_rules(rules);
}

// The room-list column of the lines the lobby sends; everything else it might send is ignored.
constexpr LineCommand room_list_commands[] = {
    {"ZELKADON", nullptr, nullptr, room_zelkadon, nullptr, kLineOther},
    {"SERVER", nullptr, nullptr, room_server, nullptr, kLineOther},
    {"DESC", nullptr, nullptr, room_desc, nullptr, kLineOther},
    {"INFO", nullptr, nullptr, room_info, nullptr, kLineOther},
    {"CLIENTS", nullptr, nullptr, room_clients, nullptr, kLineOther},
    {"NEWGAME", nullptr, nullptr, room_newgame, nullptr, kLineOther},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};

int now_ms()
{
    using namespace std::chrono;
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() & 0x3fffffff);
}

}  // namespace

void ServerList::feed_line(const char* data, std::size_t length)
{
    if (data == nullptr) return;
    // A line ends at its line end; the grammar sees it without.
    while (length > 0 && (data[length - 1] == '\n' || data[length - 1] == '\r')) --length;
    ServerList* before = filling;
    filling = this;
    unsigned char pending = 0;
    parse_cmd_in(room_list_commands, LINE_ROOM_LIST, data, length, &pending);
    filling = before;
}

int ServerList::refresh()
{
    set_identity_order(0);
    refreshing_.store(0);
    if (address_[0] == '\0') return 1;
    auto link = std::make_unique<Network>();
    if (link->init(address_) != 0) return 1;
    refreshing_.store(1);
    count_.store(0);
    current_ = -1;
    full_ = false;
    auto unit = std::make_unique<NetUnit>();
    int last_heard = now_ms();
    while (link->is_connected() && stop_.load() == 0) {
        const int got = net_fetch_buf(*link, *unit);
        if (got == 0) {
            last_heard = now_ms();
            if (!unit->is_packet()) feed_line(unit->data, unit->length);
            continue;
        }
        if (got < 0) break;
        // Nothing waiting: sleep on the socket instead of asking again at once.
        if (now_ms() - last_heard > kRoomListIdleMs) {
            std::fprintf(stderr, "ServerList::refresh the lobby at %s stopped sending\n", address_);
            break;
        }
        pollfd p{link->socket_fd, POLLIN, 0};
        ::poll(&p, 1, kRoomListWaitMs);
    }
    link.reset();
    publish_building();
    refreshing_.store(0);
    set_identity_order(count_.load());
    return 0;
}

// --- the program's list and its worker ---

// Made once and never destroyed: a fetch that did not end within the stop's wait at exit (a connection to a
// host that does not answer) is left to end alone, and must not find its list gone under it.
ServerList& server_list()
{
    static ServerList* list = new ServerList();
    return *list;
}

namespace {

std::unique_ptr<WorkerThread>& worker()
{
    static std::unique_ptr<WorkerThread> thread;
    return thread;
}

void worker_start(WorkerThread*) { server_list().refresh(); }
void worker_tick() {}
int worker_continue() { return server_list().is_refreshing(); }

}  // namespace

void create_serverlist_worker()
{
    stop_serverlist_worker();
    worker() = std::make_unique<WorkerThread>(worker_start, worker_tick, worker_continue, 1);
}

int start_server_list_refresh()
{
    if (!worker() || worker()->is_running()) return 1;
    server_list().clear_stop();
    return worker()->start();
}

int server_list_worker_running() { return worker() && worker()->is_running() ? 1 : 0; }

void stop_serverlist_worker(int timeout_ms)
{
    if (!worker()) return;
    server_list().request_stop();
    worker()->stop(timeout_ms);
    worker().reset();
}
