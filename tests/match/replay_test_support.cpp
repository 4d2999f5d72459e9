/*
 * Gives the replay tests a headless match whose host calls end up in one log shared by the whole
 * file. The host slots write camera keyframes, link closes and customisation lines into that log,
 * and tests read or prepare it through replay_log(). The other helpers set joints by a fixed
 * pattern, step a playback up to a given frame and handle the test files. start_recorded_match
 * must come first, as it sets up both the match and the log.
 */
#include "replay_test_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "match/flow/replay_control.h"
#include "match/host.h"
#include "match/turn/history_store.h"
#include "match/turn/match_step.h"
#include "match/world/joint_states.h"
#include "match/world/players.h"
#include "match_fixture.h"

namespace {

// Static storage lets the host lambdas reach the log without capturing anything.
FakeReplayLog log_store;

}  // namespace

FakeReplayLog& replay_log() { return log_store; }

void install_replay_test_hosts()
{
    install_fake_host();
    log_store = FakeReplayLog{};
    MatchHost* h = match_host();
    h->clear_camera_keyframes = [] { log_store.keys.clear(); };
    h->set_camera_keyframe = [](int frame, const float* target, const float* eye) {
        CameraKey k{frame, {target[0], target[1], target[2]}, {eye[0], eye[1], eye[2]}};
        log_store.keys.push_back(k);
    };
    h->get_camera_keyframe = [](int slot, CameraKey* out) {
        // Slots outside 0 to 255 fail with 1. An unused slot inside that range succeeds and gives
        // a default key.
        if (slot < 0 || slot >= 256) return 1;
        *out = slot < static_cast<int>(log_store.keys.size()) ? log_store.keys[static_cast<std::size_t>(slot)] : CameraKey{};
        return 0;
    };
    h->camera_keyframes_exist = [] { return log_store.keys.empty() ? 0 : 1; };
    h->camera_record_state = [] { return log_store.record_state; };
    h->set_camera_record_state = [](int s) { log_store.record_state = s; };
    h->build_camera_path = [] { ++log_store.paths_built; };
    h->set_camera_mode = [](int m) { log_store.camera_mode = m; };
    h->server_link_up = [] { return log_store.connected ? 1 : 0; };
    h->close_server_link = [] {
        log_store.connected = false;
        ++log_store.link_closes;
    };
    h->hide_display = [](int d) { log_store.hidden_display = d; };
    match_host()->clear_all_customs = [] { ++log_store.customs_cleared; };
    h->customs_line = [](const char* keyword, int player, const char* args) {
        log_store.customs.push_back(std::string(keyword) + " " + std::to_string(player) + args);
    };
}

void start_recorded_match()
{
    start_test_match();
    // Comes after the match start, so anything that start put in the log is wiped.
    install_replay_test_hosts();
    get_client_state()->replay_mode = 0;
    clear_history(0);
}

void script_turn(int turn)
{
    for (int player = 0; player < 2; ++player)
        for (int k = 0; k < 3; ++k) {
            // Turn 2, k 1, player 1 gives joint (14 + 5 + 3) % 20 = 2 and state 1 + 4 % 4 = 1.
            // States stay within 1 to 4.
            const int joint = (turn * 7 + k * 5 + player * 3) % 20;
            const int state = 1 + (turn + k + player) % 4;
            WorldState* w = get_world();
            const int paused = w->game_paused;
            // The joint is changed with the game marked as paused, and the old value is put back
            // afterwards.
            w->game_paused = 1;
            change_joint_state(player, joint, state);
            w->game_paused = paused;
        }
}

void play_replay_until(int frame)
{
    WorldState* w = get_world();
    // Ends a playback that never reaches the frame. Nothing is reported then, so callers must
    // compare match_frame themselves.
    int guard = 0;
    while (w->match_frame < frame && guard++ < 100000) {
        if (w->game_paused) unpause_game();
        step_game_frame(0);
    }
}

std::string replay_test_path(const char* name)
{
    // The process id keeps test processes that run at the same time out of each other's files.
    const std::filesystem::path folder = std::filesystem::path(ZK_TEST_OUTPUT_DIR) / ("match-replay-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / name;
    // Asking for the same name again deletes the file, so keep the returned path for as long as
    // its contents matter.
    std::filesystem::remove_all(file);
    return file.string();
}

std::string file_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}
