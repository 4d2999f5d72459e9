#pragma once
// The lobby's list of game rooms. A worker thread fetches it from the lobby's room-list port (the lobby sends
// its lines and closes the connection) while the lobby window and the console read it from the main thread.
// Every room is a slot whose entry the worker publishes after each change and the reader takes as a copy; the
// display order is one more published value. The worker never blocks the reader for longer than one copy.
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>

#include "match/world/match_rules.h"
#include "online/lobby/guarded.h"

constexpr int kRoomSlots = 256;        // the display order always keeps room for its -1
constexpr int kRoomLimit = 255;        // rooms a list holds
constexpr int kRoomClientNames = 32;   // names kept of a room's CLIENTS line
constexpr int kRoomTextSize = 128;
constexpr int kRoomSortColumns = 5;    // "#+", "Desc", "Mod", "Players", "Room"
constexpr int kRoomListIdleMs = 10000; // a lobby that sends nothing for this long ends the fetch
constexpr int kRoomListWaitMs = 50;    // how long the fetch sleeps on the socket while nothing comes

struct ServerEntry {
    int index = -1;                           // the room's place in the list; -1 in an unused slot
    char address[kRoomTextSize] = "";         // the game server of the SERVER line
    char name_copy[kRoomTextSize] = "";
    char name[kRoomTextSize] = "";            // shown and sorted
    char description[kRoomTextSize] = "";
    char client_names[kRoomClientNames][32] = {};
    int max_players = 0;
    int players = 0;
    int buddy_count = 0;                      // client names on the buddy list
    int extra = 0;
    int has_server = 0;                       // 1 once a SERVER line came
    MatchRules rules{};                       // from NEWGAME; the Mod column is rules.mod
};

// One room as both sides see it: the published entry and the reader's cached copy.
struct ServerSlot {
    Guarded<ServerEntry> shared;
    ServerEntry cache;
    ServerSlot();
    // The reader's copy: a fresh published entry is taken into the cache when its lock is free at once.
    void get(ServerEntry& out);
};

struct SortSettings {
    int column = 0;
    int descending = 0;
};
using RoomOrder = std::array<int, kRoomSlots>;

// a against b in a column and direction: below 0 when a comes first, 0 when they are equal.
using ServerComparator = int (*)(const ServerEntry& a, const ServerEntry& b);
extern const ServerComparator server_sort_comparators[kRoomSortColumns][2];

class ServerList {
public:
    // `list_address` is "host:port" of the room list ("" leaves the list off: a refresh finds nothing).
    explicit ServerList(const char* list_address = "");
    ServerList(const ServerList&) = delete;
    ServerList& operator=(const ServerList&) = delete;

    // The lobby host's room-list port (the host's own ":port", if any, is replaced by the fixed port).
    // Call only while no fetch runs. 0, or 1 when the host cannot be read (the list is then off).
    int set_lobby_host(const char* host);
    void set_list_address(const char* address);
    const char* list_address() const { return address_; }

    // --- the lines of a fetch (worker thread); each change is published at once ---
    void begin_entry();                                   // ZELKADON
    void set_server(const char* address, const char* name); // SERVER
    void set_description(const char* text);               // DESC
    void set_info(int players, int max_players, int extra); // INFO; then sort
    void set_clients(const char* text);                   // CLIENTS: tab-separated names
    void set_rules(const MatchRules& rules);              // NEWGAME
    // One room-list line ("KEYWORD <int>;<args>") through the line grammar.
    void feed_line(const char* data, std::size_t length);

    // Every room gone (call only while no fetch runs).
    void clear();

    // --- order and sorting ---
    void set_identity_order(int n);
    void sort();
    void set_sort(int column, int descending);
    void sort_by_column(int column);   // a header click: that column, the direction flipped
    SortSettings sort_settings();

    // --- fetching ---
    // The whole fetch: 0, or 1 when the lobby could not be reached (the count is then kept). Ends when the
    // lobby closes, when it stays silent for kRoomListIdleMs, or when a stop was asked.
    int refresh();
    int is_refreshing() const { return refreshing_.load(); }
    void request_stop() { stop_.store(1); }
    void clear_stop() { stop_.store(0); }

    // --- the reader's side (main thread) ---
    int count() const { return count_.load(); }
    // The display order (a copy; the fresh flag cleared).
    void take_order(RoomOrder& out);
    // The entry of slot i (0..255), through the slot's cache; false outside the slots.
    bool get_entry(int i, ServerEntry& out);
    // Whether a room of the list names this game-server address (a FORWARD to it may be followed).
    bool has_address(const char* address);

private:
    void publish_building();
    bool building() const;

    char address_[256] = "";
    ServerEntry building_;
    std::unique_ptr<ServerSlot> slots_[kRoomSlots];
    Guarded<RoomOrder> order_;
    Guarded<SortSettings> settings_;
    std::atomic<int> count_{0};
    std::atomic<int> refreshing_{0};
    std::atomic<int> stop_{0};
    int current_ = -1;
    bool full_ = false;   // the 256th room began: every later line of the fetch is ignored
};

// "host:port" of a lobby host ("host" or "host:port"; its own port is replaced by `port`) into out: 0, or 1 with
// out empty (and a diagnostic) when the host cannot be read, or no host is set.
int lobby_address(const char* lobby_host, int port, char* out, std::size_t size);

// The program's one room list and its worker.
ServerList& server_list();
// Makes the worker (not started); an existing one is stopped and replaced.
void create_serverlist_worker();
// Starts one fetch when the worker exists and is not running: 0 started, 1 not.
int start_server_list_refresh();
int server_list_worker_running();
// Asks a running fetch to stop and waits for it at most timeout_ms (a worker that does not end is left to end
// alone); then the worker is destroyed.
void stop_serverlist_worker(int timeout_ms = 2000);
