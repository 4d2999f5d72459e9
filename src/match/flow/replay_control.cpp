#include "match/flow/replay_control.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "match/lines/replay_file.h"
#include "match/match_host.h"
#include "match/replay_host.h"
#include "match/turn/history_store.h"
#include "match/turn/match_step.h"
#include "match/turn/new_match.h"
#include "match/turn/snapshot_store.h"
#include "match/world/match_end.h"
#include "match/world/players.h"
#include "shell/base/safe_name.h"
#include "shell/base/text_helpers.h"

namespace {

FrameText frame_texts[kFrameTextFrames];
std::string replay_folder = "replay";
std::vector<std::string> replay_list;
int slideshow_index = 0;

void say(const char* text) { match_host()->echo_message(text, HOST_MSG_INGAME); }

// Reads a replay from a path the program made itself; the current match stays when it fails.
int load_replay_path(const std::string& path)
{
    ClientState* client = get_client_state();
    client->num_bouts = 0;
    client->num_specs = 0;
    if (replay_host()->server_connected()) {
        replay_host()->close_server_link();
        say("disconnected");
    }
    int result = read_replay_file(path.c_str());
    if (result == 0) start_replay_playback(0);
    else say("Unable to load replay");
    replay_host()->hide_display(16);
    return result;
}

void keyframe_states()
{
    ReplayHost* host = replay_host();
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
    for (const auto& item : std::filesystem::directory_iterator(replay_folder, error)) {
        if (!item.is_regular_file(error)) continue;
        const std::string name = item.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".rpl") == 0) replay_list.push_back(name);
    }
    std::sort(replay_list.begin(), replay_list.end());
    return replay_list;
}

int replay_slideshow_index() { return slideshow_index; }

int load_replay_by_name(const char* name)
{
    std::string path;
    if (safe_path_in(replay_folder.c_str(), name, path) != 0) {
        say("Unable to load replay");
        replay_host()->hide_display(16);
        return 1;
    }
    const std::string bare = safe_bare_name(name);
    const auto found = std::find(replay_list.begin(), replay_list.end(), bare);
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
    if (path_out != nullptr) *path_out = path;
    return 0;
}

int load_replay_at(int index)
{
    if (replay_list.empty()) refresh_replay_list();
    if (replay_list.empty()) {
        std::fprintf(stderr, "replay folder is empty\n");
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
        std::fprintf(stderr, "replay folder is empty\n");
        return;
    }
    slideshow_index = (slideshow_index + 1) % n;
    load_replay_at(slideshow_index);
    replay_host()->reset_match_camera(0);
}

void previous_replay()
{
    if (replay_list.empty()) refresh_replay_list();
    const int n = static_cast<int>(replay_list.size());
    if (n == 0) {
        std::fprintf(stderr, "replay folder is empty\n");
        return;
    }
    slideshow_index = (slideshow_index + n - 1) % n;
    load_replay_at(slideshow_index);
    replay_host()->reset_match_camera(0);
}

void start_replay_slideshow()
{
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
    match_host()->ghost_end();
    reset_game(0);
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
    if (!world->game_paused) match_host()->toggle_pause();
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

void announce_match_end(WorldState*) { match_host()->announce_winner(); }

void advance_replay_frame()
{
    WorldState* world = get_world();
    const int frame = world->match_frame;
    restore_frame_snapshot(frame);
    play_frame_texts(frame);
    replay_host()->sound_log_play_frame(frame);
    match_host()->update_trails();
    world->match_frame = frame + 1;
    if (get_client_state()->game_type == 1 && world->game_over == 0) {
        apply_server_result();
        if (world->game_over != 0) announce_match_end(world);
    }
    if (!frame_snapshot_valid(world->match_frame)) start_replay_playback(0);
}

int start_shop_replay(const char* script)
{
    if (load_replay_path(replay_folder + "/system/zelkshop.rpl") != 0) return 1;
    match_host()->call_hook(HOOK_LEAVE_GAME, 0, 0);
    replay_host()->run_script(script);
    get_client_state()->selected_player = 0;
    match_host()->ghost_end();
    reset_game(0);
    replay_host()->shop_trails();
    ClientState* client = get_client_state();
    if (client->replay_mode == 0) client->replay_mode = 1;
    unpause_game();
    for (int i = 0; i < 3; ++i) match_host()->update_trails();
    take_over_replay();
    run_turn(50);
    return 0;
}

void clear_frame_texts() { std::memset(frame_texts, 0, sizeof frame_texts); }

const FrameText* get_frame_text(int frame)
{
    return frame >= 0 && frame < kFrameTextFrames ? &frame_texts[frame] : nullptr;
}

void record_frame_texts(int frame)
{
    // Frames past the table are not kept (a long match must not write past it).
    if (frame < 0 || frame >= kFrameTextFrames) return;
    for (int i = 0; i < 2 && i < get_players_created(); ++i) {
        const PlayerRecord* p = get_player(i);
        // The history records a bubble once and clears its shown flag earlier in the same frame step, so the
        // bubble counts as set here by its text and its start frame.
        if (p->emote_text[0] != '\0' && p->emote_frame == frame) n_strncpyz(frame_texts[frame].text[i], p->emote_text, 32);
    }
}

void play_frame_texts(int frame)
{
    if (frame < 0 || frame >= kFrameTextFrames) return;
    for (int i = 0; i < 2 && i < get_players_created(); ++i)
        if (frame_texts[frame].text[i][0] != '\0') set_player_emote(i, frame_texts[frame].text[i], 5);
}

namespace {

void host_record_history(int turn_started) { store_history_frame(turn_started); }
int host_play_history(int frame) { return apply_history_frame(frame); }
void host_next_replay() { next_replay(); }
void host_start_playback() { start_replay_playback(0); }
void host_clear_snapshots()
{
    clear_frame_snapshots();
    clear_frame_texts();
}

}  // namespace

void install_replay_host_slots()
{
    MatchHost* host = match_host();
    host->record_history = host_record_history;
    host->play_history_frame = host_play_history;
    host->record_frame_snapshot = record_frame_snapshot;
    host->record_frame_texts = record_frame_texts;
    host->autosave_replay = autosave_replay;
    host->next_replay_in_slideshow = host_next_replay;
    host->start_replay_playback = host_start_playback;
    host->start_replay_slideshow = start_replay_slideshow;
    host->clear_frame_snapshots = host_clear_snapshots;
    host->reset_history = reset_history;
}
