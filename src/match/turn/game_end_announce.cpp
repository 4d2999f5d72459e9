#include "match/turn/game_end_announce.h"

#include "match/host.h"
#include "match/turn/bout_list.h"
#include "match/turn/match_sound.h"
#include "match/world/players.h"
#include "particles/customs_belts.h"
#include "shell/base/program_options.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int kAnnounceFont = 2;
constexpr int kAnnounceSeconds = 3;
constexpr int kAnnounceColour = 77;  // the interface text colour of the world look
constexpr int kDrawColour = 16;      // orange

void announce(int colour, const char* line1, const char* line2)
{
    MatchHost* host = match_host();
    host->echo_message(line1, HOST_MSG_INGAME);
    if (line2 != nullptr) host->echo_message(line2, HOST_MSG_INGAME);
    host->centre_message(kAnnounceFont, colour, kAnnounceSeconds, line1, line2, nullptr, 0, 0);
}

// Match frames per second since the match started, and the seconds.
void print_benchmark(const WorldState* world)
{
    const double seconds = std::difftime(std::time(nullptr), static_cast<std::time_t>(world->start_time));
    const double rate = seconds > 0 ? world->match_frame / seconds : 0.0;
    char line[96];
    std::snprintf(line, sizeof line, "framerate %.2f time %.2f", rate, seconds);
    match_host()->echo_message(line, HOST_MSG_NONE);
}

}  // namespace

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
    if (option_table[OPT_BENCHMARK].value) print_benchmark(world);
    char first[128];
    game_end_first_line(world, first, sizeof first);
    switch (world->result) {
    case 1: announce(kDrawColour, "DRAW!", nullptr); break;
    case 2: announce(kAnnounceColour, "DISQUALIFIED!", first); break;
    default: {
        char reward[128];
        announce(kAnnounceColour, first, game_end_reward_line(world, reward, sizeof reward) == 0 ? reward : nullptr);
        break;
    }
    }
}
