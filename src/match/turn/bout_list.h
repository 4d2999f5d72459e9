#pragma once
// The room's members as the server announces them: the shown list and the list being built.

constexpr int MAX_BOUTS = 32;

// One member as received, in the order of the line's fields.
struct BoutRaw {
    int id;          // client id; -1 ends a list
    int games;
    int rank;
    int value4;
    int value5;
    int flags;
    char name[256];
    int value8;
    char marker[2];
};

struct BoutEntry {
    char name[256];
    int id;
    BoutRaw raw;
    char belt_text[256];
};

// The room's member list as the server sends it, one BOUT line per member ("%i %i %i %i %i %i %s %i": id,
// games, rank, two kept values, flags, name, a kept value), ended by a line with an index above 0 and id -1.
// value4 is the member's win streak, which the end-of-match announcement shows.
// The text of a BOUT line into a raw record: 0, or 1 when fewer than the first seven fields are there (the
// name is cut to 255 characters; nothing reads past the text).
int parse_bout_fields(const char* text, BoutRaw* raw);
// The status marker of a flag word: the first set of 32 '%', 16 '@', 8 '~', 2 '*', 4 '#', 1 '+' (flags 6 give
// '*'), else a blank.
void bout_flag_char(int flags, char marker[2]);
// "%s BELT, RANK %i", or "%s BELT, UNRANKED" for a rank below 1 (the belt of the games played).
void bout_belt_text(const BoutRaw& raw, char* out, int size);
// One BOUT line: member i of the list being built, or the end of the list (i > 0, id -1), which makes it the
// shown list. An index outside 0..31 is ignored.
void update_bout_list(int i, const BoutRaw& raw);
// 1 when the own client id is among the shown fighters.
int is_bout_member();
// The own place in the fight queue (own member index less one), -1 when not in the room.
int get_queue_place();

// The spectators of a chat tab (SPECS lines): 32 names of at most 31 characters, an empty one ends the list.
constexpr int kSpectatorTabs = 8;
constexpr int kSpectatorNames = 32;
struct SpectatorList {
    char names[kSpectatorNames][32];
};
SpectatorList* get_spectator_list(int tab);   // null outside the tabs
// The names separated by tabs; the number of names before the first empty one.
int set_spectator_list(int tab, const char* names);

BoutEntry* get_bout_entry(int i);   // shown list; null out of range
BoutEntry* get_bout_list();         // the 32 shown entries
BoutEntry* get_bout_list_pending(); // the 32 entries being built
void clear_bout_list();
int find_my_bout_index();           // below num_players; -1 none
// Server match: the own player among the room's fighters (my_player, -1 spectator).
void find_own_player();
// The fighters' names at the start of a server match, as a shout.
void show_vs_banner();
