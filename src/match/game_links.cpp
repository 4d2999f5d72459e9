/*
 * Gives the game flow one table of function pointers that can be called before anything above the
 * match is wired up. Small stand-by functions fill a constant default table, and the live table
 * starts as a copy of it. Callers reach the live table through game_links() and may overwrite
 * single slots; reset_game_links() copies the defaults back over all of them.
 */
#include "match/game_links.h"

namespace {

float no_amount() { return 0; }
void nothing() {}
void no_int(int) {}
void no_int2(int, int) {}
int zero() { return 0; }
int none() { return -1; }
int one_int(int) { return 1; }
// Same body as one_int but the opposite sense: load_replay_at answers 0 for a replay that played,
// so this 1 reports a failure, while one_int's 1 means yes.
int failed_int(int) { return 1; }
void no_action(int, const char*) {}
int no_url(int, int) { return 1; }
int no_path(const char*) { return 1; }
const char* no_text() { return nullptr; }
const char* empty_text() { return ""; }
int no_mouse_hook(int, int, int, int) { return 0; }
int no_key_hook(int, int) { return 0; }
int no_select_hook(int, int, int) { return 0; }
void no_name(const char*) {}
int has_focus() { return 1; }

// A member left out of this list would become a null pointer and crash at its first call.
// Designated initializers must also follow the declaration order of GameLinks.
constexpr GameLinks kDefaultLinks = {
    .get_blood_amount = no_amount,
    .reset_blood_amount = nothing,
    .enable_live_blood_drops = nothing,
    .server_result_extra = zero,
    .text_field_has_focus = zero,
    .current_action = none,
    .open_action = no_action,
    .action_back = nothing,
    .action_shows_world = one_int,
    .draw_mode_screen = nothing,
    .chat_scroll = no_int,
    .chat_toggle_lines = nothing,
    .chat_send_input = nothing,
    .hide_chat_input = nothing,
    .chat_mouse_move = no_int2,
    .open_chat_url = no_url,
    .release_keyboard_to_game = nothing,
    .clear_chat = nothing,
    .menu_scroll_tick = no_int,
    .window_has_mouse_focus = has_focus,
    .window_has_key_focus = has_focus,
    .flash_window = nothing,
    .set_mouse_look = no_int,
    .take_screenshot = nothing,
    .camera_keys = no_int,
    .camera_command = no_int,
    .camera_state_text = empty_text,
    .camera_record_tick = no_int,
    .reset_match_camera = nothing,
    .clear_camera_keyframes = nothing,
    .camera_mode = zero,
    .draw_frame = nothing,
    .start_replay_playback = no_int,
    .snapshot_playback_running = zero,
    .advance_replay_frame = nothing,
    .restart_replay = nothing,
    .next_replay = nothing,
    .previous_replay = nothing,
    .take_over_replay = nothing,
    .load_replay_at = failed_int,
    .read_replay_file = no_path,
    .replay_argument = no_text,
    .apply_history_frame = nothing,
    .list_replay_folder = none,
    .online = zero,
    .send_ready = nothing,
    .send_joint_states = no_int,
    .poll_server_link = nothing,
    .poll_room_links = nothing,
    .mouse_hook = no_mouse_hook,
    .key_hook = no_key_hook,
    .select_hook = no_select_hook,
    .player_pickable = one_int,
    .run_script = no_name,
    .run_console_file = no_name,
    .customs_downloaded = nothing,
    .account_name = no_text,
    .prepare_login = zero,
    .set_caption_version = no_name,
};

GameLinks links = kDefaultLinks;

}  // namespace

GameLinks* game_links() { return &links; }

// Assigns by value into the same object, so a pointer obtained earlier from game_links() stays
// valid and sees the defaults at once.
void reset_game_links() { links = kDefaultLinks; }
