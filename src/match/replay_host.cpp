/*
 * Holds the callback table that replay code uses to reach the renderer, the online link and the
 * GUI, preset so that calls work before the program installs its own functions. Callers share one
 * record through a pointer, and a reset restores the presets in that same record, leaving the
 * pointer valid.
 */
#include "match/replay_host.h"

namespace {

void nothing() {}
void no_customs(const char*, int, const char*) {}
void no_key(int, const float*, const float*) {}
// A slot exists on 0, so 1 says there is no keyframe; the output is left untouched.
int no_slot(int, CameraKey*) { return 1; }
int zero() { return 0; }
void no_int(int) {}
void no_angle(float) {}
const char* no_name(int) { return nullptr; }
int no_script(const char*) { return 1; }
int no_life(int) { return 0; }
void no_set_life(int, int) {}
// All eight values are written, so a caller never reads an uninitialised array.
void no_marker(int, float* values) { for (int i = 0; i < 8; ++i) values[i] = 0; }
void no_set_marker(int, const float*) {}

constexpr ReplayHost kDefaultHost = {
    .customs_line = no_customs,
    .clear_camera_keyframes = nothing,
    .set_camera_keyframe = no_key,
    .get_camera_keyframe = no_slot,
    .camera_record_state = zero,
    .set_camera_record_state = no_int,
    .build_camera_path = nothing,
    .set_camera_mode = no_int,
    .camera_keyframes_exist = zero,
    .reset_match_camera = no_angle,
    .bout_name = no_name,
    .server_connected = zero,
    .close_server_link = nothing,
    .hide_display = no_int,
    .run_script = no_script,
    .sound_log_play_frame = no_int,
    .blood_life = no_life,
    .set_blood_life = no_set_life,
    .get_impact_marker = no_marker,
    .set_impact_marker = no_set_marker,
    .shop_trails = nothing,
};

ReplayHost host = kDefaultHost;

}  // namespace

ReplayHost* replay_host() { return &host; }
void reset_replay_host() { host = kDefaultHost; }
