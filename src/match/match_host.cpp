#include "match/match_host.h"
#include "match/world/players.h"

namespace {

int no_hook(int, int, int) { return 0; }
void no_sound(int, float) {}
void no_blood(int, int, const double*, const double*, int, double) {}
void no_blood_hit(int, double) {}
void no_impact_blood(int, int, const double*, const double*) {}
void nothing() {}
void no_message(const char*, int) {}
void no_text(const char*) {}
void no_event(int) {}
// A line counts as sent on 0, so the 1 here reports that nothing went out.
int no_send(const char*) { return 1; }
int link_down() { return 0; }
// The clock stands still at 0, so a time difference taken from it is 0.
int zero_clock() { return 0; }
void no_int(int) {}
void no_two(int, int) {}
int no_frame(int) { return 1; }
int one_player_preview() { return 1; }
// Frame 0 could be a real entry, which is why "none" is -1.
int no_received_frame() { return -1; }
int no_option(const char*) { return 0; }
void no_set_option(const char*, int) {}
void no_world(WorldState*) {}
void no_marker(const double*, float) {}
void no_break(int, int, int) {}
// Without a ghost preview the freeze simply pauses, and ending a preview clears its mode.
void freeze_without_preview(int) { get_world()->game_paused = 1; }
void clear_ghost_mode() { get_world()->ghost_mode = 0; }

// Designated initialisers must follow the declaration order of the record. A slot left out here
// would be a null pointer and crash on its first call, so a new slot needs an entry too.
constexpr MatchHost DEFAULT_HOST = {
    .call_hook = no_hook,
    .play_sound = no_sound,
    .emit_blood = no_blood,
    .blood_drop_hit = no_blood_hit,
    .slow_blood_drops = nothing,
    .update_trails = nothing,
    .echo_message = no_message,
    .shout = no_text,
    .camera_event = no_event,
    .send_server_line = no_send,
    .server_link_up = link_down,
    .draw_scene = nothing,
    .end_turn_alert = nothing,
    .clock_ms = zero_clock,
    .record_history = no_int,
    .store_received_history = nothing,
    .play_history_frame = no_frame,
    .record_frame_snapshot = no_int,
    .record_frame_texts = no_int,
    .ghost_end = clear_ghost_mode,
    .ghost_start = freeze_without_preview,
    .ghost_preference = one_player_preview,
    .match_sounds = no_world,
    .toggle_pause = nothing,
    .announce_winner = nothing,
    .autosave_replay = nothing,
    .next_replay_in_slideshow = nothing,
    .start_replay_playback = nothing,
    .start_replay_slideshow = nothing,
    .hit_button_step = nothing,
    .add_impact_marker = no_marker,
    .apply_received_customs = nothing,
    .draw_break_marker = no_break,
    .refresh_ghost = nothing,
    .show_dq_marker = no_int,
    .impact_blood = no_impact_blood,
    .freeze_sound = nothing,
    .reset_blood = nothing,
    .clear_frame_snapshots = nothing,
    .reset_history = nothing,
    .pick_player = no_int,
    .match_start_extras = no_two,
    .received_history_frame = no_received_frame,
    .apply_received_history = nothing,
    .clear_server_game_info = nothing,
    .get_program_option = no_option,
    .set_program_option = no_set_option,
    .clear_all_customs = nothing,
    .clear_floor_blood = nothing,
};

MatchHost host = DEFAULT_HOST;

}  // namespace

MatchHost* match_host() { return &host; }

// Assigning into the same object keeps pointers already handed out by match_host() valid.
void reset_match_host() { host = DEFAULT_HOST; }
