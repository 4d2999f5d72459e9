#pragma once
// A headless local match with a fake host that keeps camera keyframes and what the replay code asked of it,
// and helpers to play and replay whole matches.
#include <string>
#include <vector>

#include "match/host.h"

struct FakeReplayLog {
    std::vector<CameraKey> keys;
    int record_state = 0;
    int camera_mode = -1;
    int paths_built = 0;
    bool connected = false;
    int link_closes = 0;
    int hidden_display = -1;
    int customs_cleared = 0;
    std::vector<std::string> customs;
};
FakeReplayLog& replay_log();

// The match fixture's host with the fake camera, link, display and customisation slots.
void install_replay_test_hosts();
// A new local default match (single-player rules) ready for recording.
void start_recorded_match();
// Sets a few joints of both players by a pattern of the turn number, so every turn has inputs.
void script_turn(int turn);
// Plays the current replay (already read) from frame 0 up to `frame`, stepping like the frame callback.
void play_replay_until(int frame);
std::string replay_test_path(const char* name);
std::string file_text(const std::string& path);
void put_file(const std::string& path, const std::string& bytes);
