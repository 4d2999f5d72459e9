#include "match/turn/game_end_announce.h"

#include "match/host.h"
#include "match/turn/bout_list.h"
#include "match/turn/match_sound.h"
#include "match/world/players.h"
#include "particles/customs_belts.h"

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

namespace {
// The room member of a player index, null when the room has none for it.
const BoutEntry* member_of(int player)
{
    const ClientState* c = get_client_state();
    return c != nullptr && player >= 0 && player < c->num_bouts ? get_bout_entry(player) : nullptr;
}
}  // namespace

int game_end_reward_line(const WorldState* world, char* out, int size)
{
    out[0] = '\0';
    const ClientState* c = get_client_state();
    if (c == nullptr || c->game_type != 1) return 1;
    int winner = -1, winners = 0;
    for (int i = 0; i < 2 && i < world->num_players; ++i)
        if (world->winner_flags[i] != -1) {
            winner = world->winner_flags[i];
            ++winners;
        }
    const BoutEntry* member = winners == 1 ? member_of(winner) : nullptr;
    const PlayerRecord* p = get_player(winner);
    if (member == nullptr || p == nullptr) return 1;
    const int games = member->raw.games;
    std::snprintf(out, static_cast<std::size_t>(size), "+%i ZC, %i games to %s Belt", p->customs.win_reward,
                  games_to_next_belt(games), next_belt_name(games));
    return 0;
}

int game_end_belt_upgrades(const WorldState* world, char* out, int size)
{
    const std::size_t capacity = static_cast<std::size_t>(size);
    std::size_t used = 0;
    out[0] = '\0';
    for (int i = 0; i < 2 && i < world->num_players; ++i) {
        if (world->winner_flags[i] == -1) continue;
        const BoutEntry* member = member_of(world->winner_flags[i]);
        const char* belt = member != nullptr ? belt_after_one_more_game(member->raw.games) : nullptr;
        if (belt == nullptr) continue;
        const int n = std::snprintf(out + used, capacity - used, used == 0 ? "%s - %s BELT" : ",%s - %s BELT",
                                    member->name, belt);
        if (n < 0 || static_cast<std::size_t>(n) >= capacity - used) break;
        used += static_cast<std::size_t>(n);
    }
    return used > 0 ? 0 : 1;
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
    default: {
        host->echo_message(first, HOST_MSG_INGAME);
        char reward[128];
        if (game_end_reward_line(world, reward, sizeof reward) == 0) host->echo_message(reward, HOST_MSG_INGAME);
        break;
    }
    }
}
