#include "match/replay_host.h"

namespace {

void nothing() {}
void no_customs(const char*, int, const char*) {}
void no_key(int, const float*, const float*) {}
int no_slot(int, CameraKey*) { return 1; }
int zero() { return 0; }
void no_int(int) {}
void no_angle(float) {}
const char* no_name(int) { return nullptr; }
int no_script(const char*) { return 1; }
int no_life(int) { return 0; }
void no_set_life(int, int) {}
void no_marker(int, float* values) { for (int i = 0; i < 8; ++i) values[i] = 0; }
void no_set_marker(int, const float*) {}

constexpr ReplayHost kDefaultHost = {
    nothing, no_customs, nothing, no_key, no_slot, zero, no_int, nothing, no_int, zero, no_angle, nothing,
    no_name, zero, nothing, no_int, no_script, no_int, no_life, no_set_life, no_marker, no_set_marker, nothing,
};

ReplayHost host = kDefaultHost;

}  // namespace

ReplayHost* replay_host() { return &host; }
void reset_replay_host() { host = kDefaultHost; }
