#pragma once
// A match's players and their looks: each player's customisation loaded from its folder (the item file, its
// textures, trails and flame), what arrived over the game-server link or from a replay applied at the match
// start, and the players' item files written back.
#include "match/host.h"

// Zeroes both received records and the records of players 0 and 1 (the default looks until the next start):
// when a replay file is read, when a local match, a lesson or an online match begins, and when the client
// connects to a game server or the lobby.
void clear_all_customs();
// A game-server or replay line's arguments into the received record of player 0 or 1 (other players dropped).
void receive_customs_line(const char* keyword, int player, const char* args);
// Player n's record into "custom/<folder>/item.dat", the folder created when missing; a folder name the
// safe-name helper would change is refused and nothing is written. 0, or 1.
int save_player_items(int n);

// Player n's whole customisation from its folder: the item file into its record (all zero, the default looks,
// when it is missing or the folder name is refused), the ghost copy's ghost colour, then the looks of that record.
void load_player_customs(int n);
// What a record shows for player n without reading the item file: the ghost copy's ghost colour, the body, joint,
// emblem, icon, dq and ground textures as the record chooses them, the trails and the flame texture.
void load_player_looks(int n);
// Gives player n its default colour and the name (and so its customisation folder), then its customisation.
void set_player_nick_and_load(int n, const char* name);
// For every player of the match: its default colour (a team match keeps its team colours), its name again, its
// customisation.
void reload_all_player_customs();
// After the graphics were rebuilt or downloads arrived. During an online match every player's textures,
// trails and flame texture come from its folder again while its record stays as it is (the item file is not
// read); otherwise reload_all_player_customs.
void refresh_player_textures();

// Every match start, for each player of the match (CustomsStart):
//   local:  the customisation is loaded from the player's folder;
//   server: a received record that holds something (`active`) is saved as the player's item file, which the
//           load from the folder then reads; when it cannot be saved (a refused name) it is shown as it is;
//   replay: a received record that holds something is shown as it is and never written, so a replay's looks
//           do not replace the user's files; without one the player's folder gives the looks.
// Then each ghost copy takes its owner's ghost and timer colours, and both received records are zeroed.
void apply_received_customs(int start);

// The blood colour id of a player's customisation, 0 (the default) for none.
int blood_colour_of_player(int player);
