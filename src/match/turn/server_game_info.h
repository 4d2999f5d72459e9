#pragma once
// The server game record: how a game server reports the state and the outcome of the match it runs (its GAME,
// WIN, WIN2 and LOST lines, and the own READY). The HUD shows it; the end-of-match announcement reads it with
// the world state and the room's member list. A new match clears it (new_match).
#include "match/turn/bout_list.h"

struct ServerGameInfo {
    int first_values[2];      // GAME (per player), WIN, WIN2
    int second_values[2];     // GAME and WIN2; each player's score truncated when a line carries none
    int game_number;          // GAME: the line's integer
    int ready;                // 1 once the own READY was sent
    int result_extra;         // WIN and WIN2: their last integer
    int word;                 // not written by the lines
    int result_line;          // WIN and WIN2: the line's integer (the frame the match ends at)
    int loss_values[2];       // LOST: the line's integer, per player
    int loss_reasons[2];      // LOST: its second value, per player
    float positions[2][3];    // WIN, WIN2, LOST: a position per player
    int winners[2];           // WIN, WIN2: the player's index when it won, else -1
    int losers[2];            // WIN, WIN2: the player's index when it lost, else -1
    int result_kind;          // WIN, WIN2: 0 a win, 1 a draw, 2 a disqualification
    BoutEntry winner_members[2];  // each winner's room member entry; id -1 for a player that did not win
};

ServerGameInfo* get_server_game_info();
// Everything 0, the winner and loser entries -1, the member copies with id -1.
void clear_server_game_info();
