// The room list's entries, the setters the fetch calls, and the sorting by the lobby window's columns.
#include "online/lobby/server_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "online/lobby/buddies.h"
#include "online/endpoint_settings.h"
#include "online/network.h"
#include "shell/base/text_helpers.h"

// Fills room slots from a fetch and hands out copies of them in a chosen display order.
// begin_entry opens a room, the setters change the draft building_, and publish_building puts the
// draft into the slot at current_, so a setter called before begin_entry or after the list is full
// changes nothing. The display order is a separate array of slot numbers ended by -1, rebuilt when
// a room's player numbers arrive or the sort settings change. A reader takes that order and passes
// its numbers to get_entry.
ServerSlot::ServerSlot() { shared.publish(cache); }

// When the lock is busy, out gets the older cached entry instead of waiting. The cache has no lock
// of its own, so only the reading thread may call this.
void ServerSlot::get(ServerEntry& out)
{
    if (shared.is_fresh()) shared.try_take(cache);
    out = cache;
}

namespace {

int compare_ints(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
// Reduces a strncasecmp result, whose size is unspecified, to -1, 0 or 1, so the descending
// comparators can negate it without overflow.
int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int index_up(const ServerEntry& a, const ServerEntry& b) { return compare_ints(a.index, b.index); }
int index_down(const ServerEntry& a, const ServerEntry& b) { return -index_up(a, b); }
int desc_up(const ServerEntry& a, const ServerEntry& b)
{
    return sign(strncasecmp(a.description, b.description, kRoomTextSize));
}
int desc_down(const ServerEntry& a, const ServerEntry& b) { return -desc_up(a, b); }
int players_up(const ServerEntry& a, const ServerEntry& b) { return compare_ints(a.players, b.players); }
int players_down(const ServerEntry& a, const ServerEntry& b) { return -players_up(a, b); }
int room_up(const ServerEntry& a, const ServerEntry& b) { return sign(strncasecmp(a.name, b.name, kRoomTextSize)); }
int room_down(const ServerEntry& a, const ServerEntry& b) { return -room_up(a, b); }

// Named mods first (in the direction), then "classic" rooms, then rooms without a mod, in both directions.
int mod_compare(const ServerEntry& a, const ServerEntry& b, bool descending)
{
    const char* ma = a.rules.mod;
    const char* mb = b.rules.mod;
    if (ma[0] == '\0') return mb[0] == '\0' ? 0 : 1;
    if (mb[0] == '\0') return -1;
    const bool ca = strncasecmp(ma, "classic", 256) == 0;
    const bool cb = strncasecmp(mb, "classic", 256) == 0;
    if (ca) return cb ? 0 : 1;
    if (cb) return -1;
    const int r = sign(strncasecmp(ma, mb, 256));
    return descending ? -r : r;
}
int mod_up(const ServerEntry& a, const ServerEntry& b) { return mod_compare(a, b, false); }
int mod_down(const ServerEntry& a, const ServerEntry& b) { return mod_compare(a, b, true); }

}  // namespace

// Indexed by column, then by 0 for ascending or 1 for descending. The rows must keep the order of
// the window's columns, because sort uses the column number directly.
const ServerComparator server_sort_comparators[kRoomSortColumns][2] = {
    {index_up, index_down}, {desc_up, desc_down}, {mod_up, mod_down}, {players_up, players_down}, {room_up, room_down},
};

ServerList::ServerList(const char* list_address)
{
    set_list_address(list_address);
    for (auto& slot : slots_) slot = std::make_unique<ServerSlot>();
    set_identity_order(0);
}

void ServerList::set_list_address(const char* address) { n_strncpyz(address_, address != nullptr ? address : "", sizeof address_); }

// The host's own port is dropped but still has to be valid: with port 5000, "host:7000" gives
// "host:5000", while "host:0" fails and leaves out empty.
int lobby_address(const char* lobby_host, int port, char* out, std::size_t size)
{
    if (size > 0) out[0] = '\0';
    if (lobby_host == nullptr || lobby_host[0] == '\0') return 1;
    char name[256];
    char error[512];
    int ignored = 0;
    if (split_net_address(lobby_host, name, sizeof name, &ignored, error, sizeof error) != 0) {
        std::fprintf(stderr, "lobby_address %s\n", error);
        return 1;
    }
    std::snprintf(out, size, "%s:%i", name, port);
    return 0;
}

int ServerList::set_lobby_host(const char* host)
{
    // Emptied first, so a missing host turns the list off and still counts as success, where
    // lobby_address alone would return 1.
    address_[0] = '\0';
    if (host == nullptr || host[0] == '\0') return 0;
    return lobby_address(host, kLobbyListPort, address_, sizeof address_);
}

void ServerList::clear()
{
    // New slots drop the readers' caches along with the published entries, so an old room cannot
    // reappear through get_entry.
    for (auto& slot : slots_) slot = std::make_unique<ServerSlot>();
    building_ = ServerEntry{};
    count_.store(0);
    current_ = -1;
    full_ = false;
    set_identity_order(0);
}

bool ServerList::building() const { return current_ >= 0 && !full_; }

void ServerList::publish_building()
{
    // refresh also calls this after a fetch that brought no room, when current_ is still -1 and
    // there is no slot to write.
    if (current_ >= 0 && current_ < kRoomSlots) slots_[current_]->shared.publish(building_);
}

void ServerList::begin_entry()
{
    if (full_) return;
    // With 255 rooms held, the next one only sets full_. Without that flag its lines would pass
    // building() and overwrite the last room, in slot 254.
    if (count_.load() >= kRoomLimit) {
        full_ = true;
        return;
    }
    // The finished room is published before current_ moves on; afterwards the draft belongs to the
    // next slot.
    publish_building();
    ++current_;
    count_.fetch_add(1);
    building_ = ServerEntry{};
    // The index equals the slot number, which lets sort write it into the display order as
    // something get_entry accepts.
    building_.index = current_;
    publish_building();
}

void ServerList::set_server(const char* address, const char* name)
{
    if (!building()) return;
    building_.has_server = 1;
    n_strncpyz(building_.address, address, sizeof building_.address);
    n_strncpyz(building_.name_copy, name, sizeof building_.name_copy);
    n_strncpyz(building_.name, name, sizeof building_.name);
    publish_building();
}

void ServerList::set_description(const char* text)
{
    if (!building() || text == nullptr) return;
    char copy[kRoomTextSize];
    n_strncpyz(copy, text, sizeof copy);
    const char* trimmed = text_trim(copy);
    // Blank text leaves the earlier description in place.
    if (trimmed[0] == '\0') return;
    n_strncpyz(building_.description, trimmed, sizeof building_.description);
    publish_building();
}

void ServerList::set_info(int players, int max_players, int extra)
{
    if (!building()) return;
    building_.players = players;
    building_.max_players = max_players;
    building_.extra = extra;
    publish_building();
    // Must follow the publish, since sort reads the slots and not the draft.
    sort();
}

void ServerList::set_clients(const char* text)
{
    if (!building()) return;
    // Names and count start over, so a repeated line replaces the earlier names instead of adding
    // to them.
    building_.buddy_count = 0;
    std::memset(building_.client_names, 0, sizeof building_.client_names);
    TabCell cells[kRoomClientNames + 1];
    const int fields = split_tab_list(text != nullptr ? text : "", cells, kRoomClientNames);
    // The last field is not read as a name: with fields at 4, only cells 0 to 2 are used. An empty
    // cell leaves a gap, as names keep their cell's position.
    for (int i = 0; i < fields - 1 && i < kRoomClientNames; ++i) {
        if (cells[i][0] == '\0') continue;
        n_strncpyz(building_.client_names[i], cells[i], sizeof building_.client_names[i]);
        if (buddy_exists(cells[i], false)) ++building_.buddy_count;
    }
    publish_building();
}

void ServerList::set_rules(const MatchRules& rules)
{
    if (!building()) return;
    building_.rules = rules;
    publish_building();
}

void ServerList::set_identity_order(int n)
{
    RoomOrder order;
    // For n = 3 this gives 0, 1, 2 and then -1. Since kRoomLimit is one below kRoomSlots, the last
    // element is -1 whatever n is.
    for (int i = 0; i < kRoomSlots; ++i) order[i] = i < n && i < kRoomLimit ? i : -1;
    order_.publish(order);
}

void ServerList::sort()
{
    const int n = std::min(count_.load(), kRoomLimit);
    if (n < 1) return;
    auto entries = std::make_unique<ServerEntry[]>(n);
    // Sorting works on a snapshot: an entry published midway could otherwise make the comparator
    // contradict itself, which std::sort does not tolerate.
    for (int i = 0; i < n; ++i) slots_[i]->shared.peek(entries[i]);
    SortSettings settings;
    settings_.take(settings);
    // set_sort stores any column unchecked, so one outside the table falls back to column 0 here.
    const int column = settings.column >= 0 && settings.column < kRoomSortColumns ? settings.column : 0;
    const ServerComparator compare = server_sort_comparators[column][settings.descending != 0 ? 1 : 0];
    // The rooms stay where they are (an entry is kilobytes); their places are sorted.
    std::array<int, kRoomLimit> places;
    for (int i = 0; i < n; ++i) places[i] = i;
    std::sort(places.begin(), places.begin() + n,
              [&](int a, int b) { return compare(entries[a], entries[b]) < 0; });
    RoomOrder order;
    order.fill(-1);
    // When the first and last sorted rooms compare equal, all of them do, and std::sort may have
    // shuffled them. List order is used then: three rooms with 4 players each stay 0, 1, 2.
    const bool differ = compare(entries[places[0]], entries[places[n - 1]]) != 0;
    for (int i = 0; i < n; ++i) order[i] = differ ? entries[places[i]].index : i;
    order_.publish(order);
}

void ServerList::set_sort(int column, int descending)
{
    settings_.publish(SortSettings{column, descending});
    sort();
}

SortSettings ServerList::sort_settings()
{
    SortSettings s;
    settings_.peek(s);
    return s;
}

void ServerList::sort_by_column(int column)
{
    if (column < 0 || column >= kRoomSortColumns) return;
    const SortSettings now = sort_settings();
    // The direction flips even when the column changes: from column 0 ascending, a click on 3
    // gives 3 descending, and a second click 3 ascending.
    set_sort(column, now.descending != 0 ? 0 : 1);
}

void ServerList::take_order(RoomOrder& out) { order_.take(out); }

bool ServerList::get_entry(int i, ServerEntry& out)
{
    if (i < 0 || i >= kRoomSlots) return false;
    slots_[i]->get(out);
    return true;
}

bool ServerList::has_address(const char* address)
{
    if (address == nullptr || address[0] == '\0') return false;
    const int n = std::min(count_.load(), kRoomLimit);
    ServerEntry entry;
    for (int i = 0; i < n; ++i) {
        // Reads the published entry directly and leaves the slot's cache alone. The comparison is
        // exact, including case and port text.
        slots_[i]->shared.peek(entry);
        if (entry.has_server && std::strncmp(entry.address, address, sizeof entry.address) == 0) return true;
    }
    return false;
}
