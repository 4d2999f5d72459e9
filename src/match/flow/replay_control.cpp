/*
 * Loads, saves, lists and plays replays, and turns a replay back into a live match. The loaders
 * lead to load_replay_path, which on success calls start_replay_playback to reset the game and
 * unpause it; advance_replay_frame then shows one stored frame per call and starts over when the
 * snapshots run out. replay_list and slideshow_index tie the folder to the next and previous
 * commands. take_over_replay leaves replay mode at the current frame and drops the history still
 * to come.
 */
#include "match/flow/replay_control.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "match/host.h"
#include "match/lines/replay_file.h"
#include "match/turn/frame_texts.h"
#include "match/turn/game_end_announce.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/history_store.h"
#include "match/turn/new_match.h"
#include "match/turn/snapshot_store.h"
#include "match/turn/turn_commit.h"
#include "match/world/match_end.h"
#include "match/world/players.h"
#include "shell/base/safe_name.h"
#include "shell/base/sound_play.h"
#include "shell/base/text_helpers.h"

namespace {

std::string replay_folder = "replay";
std::vector<std::string> replay_list;
// Position in the sorted replay_list. It keeps its value when the list is refreshed, so next and
// previous wrap it with the list size before use: 7 with three files left gives 8 % 3 = 2.
int slideshow_index = 0;

void say(const char* text) { match_host()->echo_message(text, HOST_MSG_INGAME); }

// Reads a replay from a path the program made itself; the current match stays when it fails.
int load_replay_path(const std::string& path)
{
    ClientState* client = get_client_state();
    client->num_bouts = 0;
    client->num_specs = 0;
    if (match_host()->server_link_up()) {
        match_host()->close_server_link();
        say("disconnected");
    }
    int result = read_replay_file(path.c_str());
    if (result == 0) start_replay_playback(0);
    else say("Unable to load replay");
    match_host()->hide_display(16);
    return result;
}

void keyframe_states()
{
    MatchHost* host = match_host();
    // Camera recording advances one step per playback start: at 1 recording begins, at 2 the path
    // is built and the state becomes 3. From 0, existing keyframes lead straight to 3; at 3 the
    // path is just rebuilt. With no keyframes, states other than 1 and 2 fall back to 0.
    const int state = host->camera_record_state();
    if (state == 1) {
        host->set_camera_record_state(2);
        say("recording has started");
    } else if (state == 2) {
        host->build_camera_path();
        host->set_camera_record_state(3);
        host->set_camera_mode(0);
        say("recording is complete");
    } else if (host->camera_keyframes_exist()) {
        host->build_camera_path();
        if (state == 0) {
            host->set_camera_record_state(3);
            host->set_camera_mode(0);
            say("viewing with keyframes");
        }
    } else {
        host->set_camera_record_state(0);
    }
}

}  // namespace

void set_replay_folder(const char* folder) { replay_folder = folder != nullptr ? folder : "replay"; }

const std::vector<std::string>& refresh_replay_list()
{
    replay_list.clear();
    std::error_code error;
    // Passing an error code makes a folder that cannot be opened yield no entries instead of
    // throwing, so the list simply stays empty.
    for (const auto& item : std::filesystem::directory_iterator(replay_folder, error)) {
        if (!item.is_regular_file(error)) continue;
        const std::string name = item.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".rpl") == 0) replay_list.push_back(name);
    }
    // Directory order is unspecified; sorting gives an index a steady meaning for next and
    // previous.
    std::sort(replay_list.begin(), replay_list.end());
    return replay_list;
}

int list_replay_folder() { return static_cast<int>(refresh_replay_list().size()); }

int replay_slideshow_index() { return slideshow_index; }

int load_replay_by_name(const char* name)
{
    std::string path;
    if (safe_path_in(replay_folder.c_str(), name, path) != 0) {
        say("Unable to load replay");
        match_host()->hide_display(16);
        return 1;
    }
    const std::string bare = safe_bare_name(name);
    const auto found = std::find(replay_list.begin(), replay_list.end(), bare);
    // Next and previous go on from this file. A name not in the list as last refreshed leaves the
    // index alone, and the load still goes ahead.
    if (found != replay_list.end()) slideshow_index = static_cast<int>(found - replay_list.begin());
    return load_replay_path(path);
}

int save_replay_by_name(const char* name, int bout_names, std::string* path_out)
{
    std::string path;
    const std::string file = std::string(name != nullptr ? name : "") + ".rpl";
    // A name that is nothing but dots and separators leaves only the extension: no usable name.
    if (safe_bare_name(name).empty() || safe_path_in(replay_folder.c_str(), file.c_str(), path) != 0) {
        std::fprintf(stderr, "save_replay_by_name unusable name %s\n", name != nullptr ? name : "");
        return 1;
    }
    if (file_save_history(path.c_str(), bout_names) != 0) return 1;
    // The path is handed out just when the save succeeded; on failure the caller's string is
    // untouched.
    if (path_out != nullptr) *path_out = path;
    return 0;
}

int load_replay_at(int index)
{
    if (replay_list.empty()) refresh_replay_list();
    if (replay_list.empty()) {
        say("replay folder is empty");
        return 1;
    }
    if (index < 0 || index >= static_cast<int>(replay_list.size())) return 1;
    slideshow_index = index;
    return load_replay_path(replay_folder + "/" + replay_list[static_cast<std::size_t>(index)]);
}

void next_replay()
{
    if (replay_list.empty()) refresh_replay_list();
    const int n = static_cast<int>(replay_list.size());
    if (n == 0) {
        say("replay folder is empty");
        return;
    }
    slideshow_index = (slideshow_index + 1) % n;
    load_replay_at(slideshow_index);
    match_host()->reset_match_camera(0);
}

void previous_replay()
{
    if (replay_list.empty()) refresh_replay_list();
    const int n = static_cast<int>(replay_list.size());
    if (n == 0) {
        say("replay folder is empty");
        return;
    }
    // Adding n first keeps the value from going negative: with n 3 and index 0 this gives 2,
    // whereas -1 % 3 is -1 in C++ and load_replay_at would refuse it.
    slideshow_index = (slideshow_index + n - 1) % n;
    load_replay_at(slideshow_index);
    match_host()->reset_match_camera(0);
}

void start_replay_slideshow()
{
    // Set before loading: start_replay_playback changes replay_mode just when it is 0, so mode 2
    // survives.
    get_client_state()->replay_mode = 2;
    refresh_replay_list();
    load_replay_at(0);
}

void restart_replay()
{
    start_replay_playback(0);
    match_host()->clear_floor_blood();
}

void start_replay_playback(int frame)
{
    ClientState* client = get_client_state();
    WorldState* world = get_world();
    if (client->game_type != 1) match_host()->call_hook(HOOK_LEAVE_GAME, 0, 0);
    if (world->winner_announce == -1) return;
    client->selected_player = -1;
    end_ghost_preview();
    reset_game(0);
    // The jump follows the reset; 0 or a negative frame plays from the start.
    if (frame > 0) set_frame(frame);
    keyframe_states();
    if (client->replay_mode == 0) client->replay_mode = 1;
    unpause_game();
}

void take_over_replay()
{
    WorldState* world = get_world();
    ClientState* client = get_client_state();
    if (world->ghost_mode != 0 || world->game_over != 0) return;
    world->over_frame = 0;
    // toggle_pause flips the state, so it is called just when the game is running; on a paused
    // game it would start it again.
    if (!world->game_paused) toggle_pause(0);
    // The entry of this frame, when playback just applied one, goes to both players with its poses.
    const int last = world->replay_index - 1;
    const HistoryEntry* entry = get_history_entry(last);
    if (entry != nullptr && entry->frame == world->match_frame)
        for (int i = 0; i < 2 && i < get_players_created(); ++i) apply_history_frame_player(i, entry);
    if (world->replay_index >= kHistorySize) return;
    client->game_type = 0;
    // Entries not played yet belong to the replay, not to the match that goes on from here; the entry of the
    // current frame is kept.
    clear_history(world->replay_index);
    client->replay_mode = 0;
    world->ghost_row = 0;
}

void announce_match_end(WorldState* world) { announce_game_end(world); }

void advance_replay_frame()
{
    WorldState* world = get_world();
    const int frame = world->match_frame;
    restore_frame_snapshot(frame);
    play_frame_texts(frame);
    sound_log_play_frame(frame);
    match_host()->update_trails();
    world->match_frame = frame + 1;
    if (get_client_state()->game_type == 1 && world->game_over == 0) {
        // game_over was 0 before this call, so the end is announced on the frame where the server
        // result sets it and not again on later ones.
        apply_server_result();
        if (world->game_over != 0) announce_match_end(world);
    }
    // With no snapshot for the next frame the replay has run out, so it loops back to the start.
    if (!frame_snapshot_valid(world->match_frame)) start_replay_playback(0);
}

int start_shop_replay(const char* script)
{
    if (load_replay_path(replay_folder + "/system/zelkshop.rpl") != 0) return 1;
    match_host()->call_hook(HOOK_LEAVE_GAME, 0, 0);
    match_host()->run_script(script);
    // Loading went through start_replay_playback, which drops the selection to -1, so player 0 is
    // selected here, once the hook and the script have run.
    get_client_state()->selected_player = 0;
    end_ghost_preview();
    reset_game(0);
    match_host()->shop_trails();
    ClientState* client = get_client_state();
    if (client->replay_mode == 0) client->replay_mode = 1;
    unpause_game();
    for (int i = 0; i < 3; ++i) match_host()->update_trails();
    // The take-over needs playback to be set up first. When its checks pass it sets game_type and
    // replay_mode to 0, so run_turn carries on from here as a local match.
    take_over_replay();
    run_turn(50);
    match_host()->call_hook(HOOK_PLAY, 0, 0);
    return 0;
}
