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

BoutEntry* get_bout_entry(int i);   // shown list; null out of range
BoutEntry* get_bout_list();         // the 32 shown entries
BoutEntry* get_bout_list_pending(); // the 32 entries being built
void clear_bout_list();
int find_my_bout_index();           // below num_players; -1 none
// Server match: the own player among the room's fighters (my_player, -1 spectator).
void find_own_player();
// The fighters' names at the start of a server match, as a shout.
void show_vs_banner();
