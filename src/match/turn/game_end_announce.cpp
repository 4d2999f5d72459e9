#include "match/turn/game_end_announce.h"

#include "match/host.h"
#include "match/turn/match_sound.h"
#include "match/world/players.h"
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

void announce_game_end(WorldState* world)
{
    play_end_sound(world);
    if (option_table[OPT_BENCHMARK].value) print_benchmark(world);
    char first[128];
    game_end_first_line(world, first, sizeof first);
    switch (world->result) {
    case 1: announce(kDrawColour, "DRAW!", nullptr); break;
    case 2: announce(kAnnounceColour, "DISQUALIFIED!", first); break;
    default: announce(kAnnounceColour, first, nullptr); break;
    }
}
