#pragma once
// Starting a match of each kind. Every start fires the script hooks in a fixed order: leave_game for
// the old match, then new_game (or new_mp_game) for the new one.

inline constexpr const char* default_player_names[4] = {"zelk", "uke", "GHOST1", "GHOST2"};

// A server match with the game-server link up.
bool online_match();
// Space after a replay: in an online match ready for the next one, otherwise a new local match.
void ready_or_new_game();
void begin_local_game();
void start_mp_game();
void start_tutorial_game(const char* script);
void reset_player_names();
