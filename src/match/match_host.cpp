#include "match/match_host.h"

namespace {

int no_hook(int, int, int) { return 0; }
void no_sound(int, float) {}
void no_blood(int, int, const double*, const double*, int, double) {}
void no_blood_hit(int, const double*) {}
void nothing() {}
void no_message(const char*, int) {}
void no_text(const char*) {}
void no_event(int) {}
int no_send(const char*) { return 1; }
int link_down() { return 0; }
int zero_clock() { return 0; }
void no_int(int) {}
int no_frame(int) { return 1; }
int one_player_preview() { return 1; }
void no_world(WorldState*) {}
void no_marker(const double*, float) {}
void no_break(int, int, int) {}

constexpr MatchHost DEFAULT_HOST = {
    no_hook, no_sound, no_blood, no_blood_hit, nothing, nothing, no_message, no_text, no_event,
    no_send, link_down, nothing, nothing, zero_clock,
    no_int, nothing, no_frame, no_int, no_int, nothing, no_int, one_player_preview, no_world,
    nothing, nothing, nothing, nothing, nothing, nothing, nothing, no_marker, nothing, no_break,
};

MatchHost host = DEFAULT_HOST;

}  // namespace

MatchHost* match_host() { return &host; }

void reset_match_host() { host = DEFAULT_HOST; }
