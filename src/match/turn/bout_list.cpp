/*
 * Keeps the room's member list and the spectator names of the chat tabs, and works out the own
 * client's place among them. Members arrive one at a time into a pending list, which replaces the
 * shown list in one step when the end mark comes, so readers don't see a half-built room. Index 0
 * must therefore come first and the end mark last. The lookups, the choice of the own player and
 * the opening banner read the shown list together with the world's player count.
 */
#include "match/turn/bout_list.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "match/host.h"
#include "match/turn/selection.h"
#include "match/world/players.h"
#include "particles/customs_belts.h"
#include "shell/base/program_options.h"
#include "shell/base/text_helpers.h"

namespace {
BoutEntry shown[MAX_BOUTS];
BoutEntry pending[MAX_BOUTS];
// Changed only when a list ends or an empty room is announced, so it keeps its value while a new
// list is being built.
int queue_place = -1;
SpectatorList spectators[kSpectatorTabs];

// The next blank-separated word, at most size - 1 characters kept (the rest of the word is passed over).
const char* next_word(const char* p, char* out, std::size_t size)
{
    while (*p == ' ' || *p == '\t') ++p;
    std::size_t n = 0;
    // The loop runs to the end of the word even when the buffer is full, so the next field starts
    // at the right place.
    for (; *p != '\0' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n'; ++p)
        if (n + 1 < size) out[n++] = *p;
    out[n] = '\0';
    return p;
}

// The next integer, as "%i" reads it (0x hexadecimal, a leading 0 octal); false when none is there or it is
// beyond the int range.
bool next_int(const char*& p, int* out)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(p, &end, 0);
    // No digits leaves end at p. The explicit int limits matter where long is wider than int,
    // since strtol then accepts values that the cast would change.
    if (end == p || errno != 0 || v < INT_MIN || v > INT_MAX) return false;
    *out = static_cast<int>(v);
    p = end;
    return true;
}

// Member i of the shown list is the own client.
int own_member_index()
{
    // Covers the whole list, queue included, unlike find_my_bout_index(), which stops at the
    // fighters.
    const ClientState* c = get_client_state();
    for (int i = 0; i < c->num_bouts && i < MAX_BOUTS; ++i)
        if (shown[i].id == c->my_client_id) return i;
    return -1;
}

}  // namespace

int parse_bout_fields(const char* text, BoutRaw* raw)
{
    if (text == nullptr || raw == nullptr) return 1;
    // Clearing first leaves unread fields at 0 if parsing stops early.
    std::memset(raw, 0, sizeof *raw);
    int* numbers[6] = {&raw->id, &raw->games, &raw->rank, &raw->value4, &raw->value5, &raw->flags};
    const char* p = text;
    for (int* number : numbers)
        if (!next_int(p, number)) return 1;
    p = next_word(p, raw->name, sizeof raw->name);
    if (raw->name[0] == '\0') return 1;
    // The last number is optional: "10 25 3 0 0 6 Ann" parses with value8 at 0, while the same
    // text without the name is refused.
    if (!next_int(p, &raw->value8)) raw->value8 = 0;
    return 0;
}

void bout_flag_char(int flags, char marker[2])
{
    static constexpr struct {
        int bit;
        char mark;
    } marks[] = {{32, '%'}, {16, '@'}, {8, '~'}, {2, '*'}, {4, '#'}, {1, '+'}};   // 2 ranks above 4: flags 6 are '*'
    marker[0] = ' ';
    marker[1] = '\0';
    // The table order decides when several bits are set: flags 17 have both 16 and 1 and give '@'.
    for (const auto& m : marks) {
        if (flags & m.bit) {
            marker[0] = m.mark;
            return;
        }
    }
}

void bout_belt_text(const BoutRaw& raw, char* out, int size)
{
    const char* belt = belt_name(raw.games);
    if (raw.rank < 1) std::snprintf(out, static_cast<std::size_t>(size), "%s BELT, UNRANKED", belt);
    else std::snprintf(out, static_cast<std::size_t>(size), "%s BELT, RANK %i", belt, raw.rank);
}

void update_bout_list(int i, const BoutRaw& raw)
{
    if (i < 0 || i >= MAX_BOUTS) return;
    ClientState* c = get_client_state();
    WorldState* w = get_world();
    const int fighters = w->num_players < MAX_BOUTS ? w->num_players : MAX_BOUTS;
    // Index 0 starts a fresh list. Clearing the pending entries keeps members of an earlier,
    // longer list from surviving behind a shorter one.
    if (i == 0) {
        c->pending_bout_count = 0;
        c->pending_own_member = 0;
        std::memset(pending, 0, sizeof pending);
        if (raw.id == -1) {   // an empty room
            clear_bout_list();
            c->num_bouts = 0;
            c->own_member = 0;
            queue_place = -1;
            return;
        }
    } else if (raw.id == -1) {   // the list is complete
        std::memcpy(shown, pending, sizeof shown);
        c->num_bouts = c->pending_bout_count;
        c->own_member = c->pending_own_member;
        const int own = own_member_index();
        // More than 18 games played by the own client switches the beginner option off.
        if (option_table[OPT_BEGINNER].value && own >= 0 && shown[own].raw.games > 18)
            option_table[OPT_BEGINNER].value = 0;
        // With the last fighter place taken and the own client in none of them, the client becomes
        // a spectator.
        if (fighters > 0 && shown[fighters - 1].id != 0 && !is_bout_member()) c->my_player = -1;
        // Member 3 gets queue place 2. Member 0 gets -1, the same value as a client who is not in
        // the list.
        queue_place = own >= 0 ? own - 1 : -1;
        // Players take the ids of the listed members only until the banner has been shown; later
        // lists leave them alone.
        if (!c->banner_shown) {
            for (int j = 0; j < fighters && j < get_players_created(); ++j) get_player(j)->client_id = shown[j].id;
        }
        return;
    }
    c->pending_bout_count = i + 1;
    BoutEntry& e = pending[i];
    e.id = raw.id;
    n_strncpyz(e.name, raw.name, sizeof e.name);
    e.raw = raw;
    bout_belt_text(raw, e.belt_text, sizeof e.belt_text);
    if (raw.id == c->my_client_id) c->pending_own_member = 1;
    if (i < 2 && i < get_players_created()) {
        PlayerRecord* fighter = get_player(i);
        // Renames a fighter only while the player still belongs to the same client. The comparison
        // stops at 31 characters, so a difference further on does not trigger a rename.
        if (fighter->client_id == raw.id && std::strncmp(fighter->name, raw.name, 31) != 0)
            set_player_name(i, raw.name);
    }
}

int is_bout_member()
{
    const int n = get_world()->num_players;
    const int me = get_client_state()->my_client_id;
    for (int i = 0; i < n && i < MAX_BOUTS; ++i)
        if (shown[i].id == me) return 1;
    return 0;
}

int get_queue_place() { return queue_place; }

SpectatorList* get_spectator_list(int tab) { return tab >= 0 && tab < kSpectatorTabs ? &spectators[tab] : nullptr; }

// Replaces the tab's whole list; null names empty it. Only tabs separate names, so blanks inside
// one are kept: "Ann Lee\tBob\t\tCy" stores two names and returns 2, because the empty third one
// ends the list.
int set_spectator_list(int tab, const char* names)
{
    SpectatorList* list = get_spectator_list(tab);
    if (list == nullptr) return 0;
    std::memset(list, 0, sizeof *list);
    int count = 0;
    const char* p = names != nullptr ? names : "";
    while (*p == ' ') ++p;
    for (int k = 0; k < kSpectatorNames; ++k) {
        std::size_t n = 0;
        // Characters beyond the 31st are skipped, not carried over into the next name.
        for (; *p != '\0' && *p != '\t' && *p != '\r' && *p != '\n'; ++p)
            if (n + 1 < sizeof list->names[k]) list->names[k][n++] = *p;
        list->names[k][n] = '\0';
        if (n == 0) break;
        ++count;
        if (*p != '\t') break;
        ++p;
    }
    return count;
}

BoutEntry* get_bout_entry(int i) { return i >= 0 && i < MAX_BOUTS ? &shown[i] : nullptr; }
BoutEntry* get_bout_list() { return shown; }
BoutEntry* get_bout_list_pending() { return pending; }
void clear_bout_list() { memset(shown, 0, sizeof shown); }

int find_my_bout_index() {
    int n = get_world()->num_players;
    int me = get_client_state()->my_client_id;
    for (int i = 0; i < n && i < MAX_BOUTS; ++i)
        if (shown[i].id == me) return i;
    return -1;
}

// One empty fighter place is enough to make the client a spectator, even if it holds another
// place. Otherwise its index is stored and that player is also picked.
void find_own_player() {
    ClientState* c = get_client_state();
    int n = get_world()->num_players;
    for (int i = 0; i < n && i < MAX_BOUTS; ++i) {
        if (shown[i].id == 0) {
            c->my_player = -1;
            return;
        }
    }
    c->my_player = find_my_bout_index();
    if (c->my_player >= 0) pick_player(c->my_player);
}

void show_vs_banner() {
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    int n = w->num_players;
    std::string text;
    if (n == 2) {
        text = std::string(shown[0].name) + "\nvs\n" + shown[1].name;
    } else {
        std::string line;
        for (int k = 0; k < n && k < 2; ++k) {
            // An entry of the team order outside the list falls back to the position itself.
            int i = w->team_order[k] >= 0 && w->team_order[k] < MAX_BOUTS ? w->team_order[k] : k;
            if (k > 0) {
                int prev = w->team_order[k - 1];
                PlayerRecord* a = get_player(prev);
                PlayerRecord* b = get_player(i);
                bool same_team = w->num_teams > 1 && a && b && a->team == b->team;
                line += same_team ? " & " : " vs. ";
            }
            line += shown[i].name;
        }
        // Over two lines: the text moves on once it passes half of its length.
        size_t half = line.size() / 2;
        // "Ann vs. Bob" has 11 characters, so the search starts at 5, finds the blank at 7 and
        // gives "Ann vs." over "Bob". Without a blank from there on, the text stays on one line.
        size_t cut = line.find(' ', half);
        text = cut == std::string::npos ? line : line.substr(0, cut) + "\n" + line.substr(cut + 1);
    }
    match_host()->shout(text.c_str());
    // From here on update_bout_list() no longer reassigns the players' client ids.
    c->banner_shown = 1;
}
