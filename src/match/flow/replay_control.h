#pragma once
// Watching replays: loading by name or by place in the replay folder, starting and restarting playback with
// the camera keyframe states, frame-snapshot playback, taking a replay over as a live match, the slideshow,
// the shop replay.
#include <string>
#include <vector>

struct WorldState;

int load_replay_by_name(const char* name);   // "replay/<name>"; 0 on success
// Writes the history to "replay/<name>.rpl" (the name made a bare file name first); 0 with the path written.
int save_replay_by_name(const char* name, int bout_names, std::string* path_out);
int load_replay_at(int index);               // the list entry `index`; 1 when the folder is empty
void next_replay();
void previous_replay();
void restart_replay();
void start_replay_playback(int frame);
void take_over_replay();
void advance_replay_frame();
int start_shop_replay(const char* script);
void announce_match_end(WorldState* world);
void start_replay_slideshow();   // replay_mode 2 and the first replay of the folder

// The replay folder list, sorted by name; re-read by `refresh_replay_list`.
void set_replay_folder(const char* folder);   // "replay" unless a test says otherwise
const std::vector<std::string>& refresh_replay_list();
int list_replay_folder();   // refresh_replay_list: the number of replays listed
int replay_slideshow_index();
