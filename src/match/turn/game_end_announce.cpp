#include "match/turn/game_end_announce.h"

#include "match/host.h"
#include "match/turn/match_sound.h"
#include "match/world/players.h"

#include <cstdio>
#include <cstring>

void game_end_first_line(const WorldState* world, char* out, int size)
{
    const std::size_t capacity = static_cast<std::size_t>(size);
    out[0] = '\0';
    int winners = 0;
    std::size_t used = 0;
    for (int i = 0; i < 2 && i < world->num_players; ++i) {
        if (world->winner_flags[i] == -1) continue;
        const PlayerRecord* p = get_player(world->winner_flags[i]);
        if (p == nullptr) continue;
        const int n = std::snprintf(out + used, capacity - used, winners == 0 ? "%s" : " & %s", p->name);
        if (n < 0 || static_cast<std::size_t>(n) >= capacity - used) return;
        used += static_cast<std::size_t>(n);
        ++winners;
    }
    if (winners == 0 && world->result == 2) {
        std::snprintf(out, capacity, "DRAW !");
        return;
    }
    std::snprintf(out + used, capacity - used, "  WINS !");
}

void announce_game_end(WorldState* world)
{
    play_end_sound(world);
    char first[128];
    game_end_first_line(world, first, sizeof first);
    MatchHost* host = match_host();
    switch (world->result) {
    case 1: host->echo_message("DRAW!", HOST_MSG_INGAME); break;
    case 2:
        host->echo_message("DISQUALIFIED!", HOST_MSG_INGAME);
        host->echo_message(first, HOST_MSG_INGAME);
        break;
    default: host->echo_message(first, HOST_MSG_INGAME); break;
    }
}
