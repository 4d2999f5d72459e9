// ZK_REPORT_MATCH_END=<n>: when a live match ends, one line "match end frame <frame> hash <hash>" on the
// standard output, the hash over every fighter body's position, orientation and velocities at that frame;
// with n above 0 the program then quits n frame callbacks later. Two processes that played the same server
// match print the same line, which is how a test compares them.
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>

#include <ode/ode.h>

#include "match/world/players.h"
#include "shell/entry/slots.h"

namespace {

unsigned long long world_state_hash()
{
    unsigned long long h = 1469598103934665603ull;
    auto mix = [&h](const dReal* v, int n) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(v);
        for (std::size_t i = 0; i < static_cast<std::size_t>(n) * sizeof(dReal); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    for (int i = 0; i < get_world()->num_players && i < MAX_PLAYERS; ++i) {
        const PlayerRecord* p = get_player(i);
        for (int b = 0; b < NUM_BODIES; ++b) {
            if (p == nullptr || p->body[b] == nullptr) continue;
            mix(dBodyGetPosition(p->body[b]), 3);
            mix(dBodyGetQuaternion(p->body[b]), 4);
            mix(dBodyGetLinearVel(p->body[b]), 3);
            mix(dBodyGetAngularVel(p->body[b]), 3);
        }
    }
    return h;
}

int was_over = 0;
int quit_countdown = -1;   // frame callbacks until the quit, -1 none

}  // namespace

void report_match_end()
{
    const char* setting = std::getenv("ZK_REPORT_MATCH_END");
    if (setting == nullptr) return;
    if (quit_countdown > 0 && --quit_countdown == 0) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
    // A live match only: the replay a finished match plays back ends too.
    const int over = get_world()->game_over && get_client_state()->replay_mode == 0;
    if (over && !was_over) {
        std::printf("match end frame %d hash %016llx\n", get_world()->match_frame, world_state_hash());
        std::fflush(stdout);
        const int after = std::atoi(setting);
        if (after > 0 && quit_countdown < 0) quit_countdown = after;
    }
    was_over = over;
}
