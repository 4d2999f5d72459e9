/*
 * Holds the live table through which the match calls the layers above it, together with its
 * defaults and a description of its slots. The live table starts as a copy of the constant
 * defaults, so each slot is callable before a provider fills it. Providers and tests write into
 * the object behind match_host(), and reset_match_host() copies the defaults back.
 * match_host_view() hands out the live table, the defaults and the slot rows together, so that a
 * checker can walk the rows and tell which slots still hold their default.
 */
#include "match/host.h"

#include <cstdio>

namespace {

void nothing() {}
void no_int(int) {}
void no_int2(int, int) {}
void no_text(const char*) {}
// Also serves as the default clock, so time stands at 0 until a real clock is put in. A deadline
// computed as now + 3000 is then 3000 and is never reached, which matters to tests of timed
// behaviour.
int zero() { return 0; }
int none() { return -1; }
int one() { return 1; }
int one_int(int) { return 1; }
// For slots where 0 means success: send_server_line then reports a line as not sent, and
// run_script reports a script as not run.
int failed_text(const char*) { return 1; }
const char* no_name() { return nullptr; }
const char* no_bout(int) { return nullptr; }
const char* empty_text() { return ""; }
void no_blood(int, int, const double*, const double*, int, double) {}
void no_impact_blood(int, int, const double*, const double*) {}
void no_blood_hit(int, double) {}
float no_amount() { return 0; }
int no_life(int) { return 0; }
void no_key(int, const float*, const float*) {}
// Answers 1, meaning the slot holds no keyframe, and leaves the output record untouched; a caller
// must test the answer before reading it.
int no_slot(int, CameraKey*) { return 1; }
void no_action(int, const char*) {}
// Non-zero because open_chat_url answers 0 for a link that was opened; a 0 here would claim a
// click that never hit a link.
int no_url(int, int) { return 1; }
int no_hook(int, int, int) { return 0; }
int no_key_hook(int, int) { return 0; }
int no_mouse_hook(int, int, int, int) { return 0; }
int no_select_hook(int, int, int) { return 0; }
void no_customs(const char*, int, const char*) {}
void no_centre_message(int, int, int, const char*, const char*, const char*, int, int) {}

// Until the chat exists, the lines meant for it go to the standard output.
void print_line(const char* text, int)
{
    std::printf("%s\n", text);
    // Flushed after each line so that the text shows at once even when the output is a pipe or a
    // file, and is not lost from the buffer if the program dies later.
    std::fflush(stdout);
}

void no_tab_line(int, const char*, int) {}
void no_whisper(int, int, const char*, const char*) {}
void no_int_text(int, const char*) {}
// Kept apart from zero() because tab 0 is a real tab, the main one; -1 is the answer for a client
// without a tab.
int no_tab(int) { return -1; }

// The initializers follow the member order of MatchHost, as C++ requires. A member without a line
// here would be null and crash when called, and the check on kSlots below looks at the rows, not
// at these defaults.
constexpr MatchHost kDefaultHost = {
    .clock_ms = zero,
    .window_has_mouse_focus = one,
    .window_has_key_focus = one,
    .flash_window = nothing,
    .set_mouse_look = no_int,
    .take_screenshot = nothing,
    .set_caption_version = no_text,
    .release_keyboard_to_game = nothing,
    .toggle_video_option = no_text,
    .emit_blood = no_blood,
    .impact_blood = no_impact_blood,
    .blood_drop_hit = no_blood_hit,
    .slow_blood_drops = nothing,
    .reset_blood = nothing,
    .get_blood_amount = no_amount,
    .reset_blood_amount = nothing,
    .enable_live_blood_drops = nothing,
    .blood_life = no_life,
    .set_blood_life = no_int2,
    .clear_floor_blood = nothing,
    .camera_keys = no_int,
    .camera_command = no_int,
    .camera_state_text = empty_text,
    .camera_record_tick = no_int,
    .reset_match_camera = no_int,
    .camera_mode = zero,
    .set_camera_mode = no_int,
    .camera_record_state = zero,
    .set_camera_record_state = no_int,
    .clear_camera_keyframes = nothing,
    .set_camera_keyframe = no_key,
    .get_camera_keyframe = no_slot,
    .camera_keyframes_exist = zero,
    .build_camera_path = nothing,
    .draw_frame = nothing,
    .draw_mode_screen = nothing,
    .shader_path_active = zero,
    .echo_message = print_line,
    .centre_message = no_centre_message,
    .clear_centre_message = nothing,
    .shout = no_text,
    .chat_scroll = no_int,
    .chat_toggle_lines = nothing,
    .chat_send_input = nothing,
    .hide_chat_input = nothing,
    .chat_mouse_move = no_int2,
    .open_chat_url = no_url,
    .clear_chat = nothing,
    .run_console_file = no_text,
    .text_field_has_focus = zero,
    .current_action = none,
    .open_action = no_action,
    .action_back = nothing,
    .action_shows_world = one_int,
    .hide_display = no_int,
    .menu_scroll_tick = no_int,
    .server_link_up = zero,
    .send_server_line = failed_text,
    .send_ready = nothing,
    .send_joint_states = no_int,
    .poll_server_link = nothing,
    .close_server_link = nothing,
    .server_chat = no_tab_line,
    .chat_tab_of_client = no_tab,
    .server_whisper = no_whisper,
    .run_server_command = no_text,
    .forward_server_link = no_text,
    .queue_server_download = no_text,
    .store_money = no_int2,
    .add_shout = no_text,
    .poll_room_links = nothing,
    .bout_name = no_bout,
    .call_hook = no_hook,
    .key_hook = no_key_hook,
    .mouse_hook = no_mouse_hook,
    .select_hook = no_select_hook,
    .player_pickable = one_int,
    .run_script = failed_text,
    .announce_callback = no_int_text,
    .update_trails = nothing,
    .reset_trails = nothing,
    .apply_received_customs = no_int,
    .clear_all_customs = nothing,
    .customs_line = no_customs,
    .shop_trails = nothing,
    .customs_downloaded = nothing,
    .account_name = no_name,
    .prepare_login = zero,
};

// The rows name only the member, and the macro adds the struct. It is undefined right after the
// table because the short name is of use nowhere else.
#define SLOT(name) ZK_HOST_SLOT(MatchHost, name)
// One row for each member of MatchHost, grouped like the struct so that a new member's place is
// easy to find. These rows describe the slots; the functions themselves come from kDefaultHost and
// the providers.
constexpr HostSlot kSlots[] = {
    SLOT(clock_ms), SLOT(window_has_mouse_focus), SLOT(window_has_key_focus), SLOT(flash_window),
    SLOT(set_mouse_look), SLOT(take_screenshot), SLOT(set_caption_version), SLOT(release_keyboard_to_game),
    SLOT(toggle_video_option),
    SLOT(emit_blood), SLOT(impact_blood), SLOT(blood_drop_hit), SLOT(slow_blood_drops), SLOT(reset_blood),
    SLOT(get_blood_amount), SLOT(reset_blood_amount), SLOT(enable_live_blood_drops), SLOT(blood_life),
    SLOT(set_blood_life), SLOT(clear_floor_blood), SLOT(camera_keys),
    SLOT(camera_command), SLOT(camera_state_text), SLOT(camera_record_tick), SLOT(reset_match_camera),
    SLOT(camera_mode), SLOT(set_camera_mode), SLOT(camera_record_state), SLOT(set_camera_record_state),
    SLOT(clear_camera_keyframes), SLOT(set_camera_keyframe), SLOT(get_camera_keyframe),
    SLOT(camera_keyframes_exist), SLOT(build_camera_path), SLOT(draw_frame), SLOT(draw_mode_screen),
    SLOT(shader_path_active), SLOT(echo_message), SLOT(centre_message), SLOT(clear_centre_message),
    SLOT(shout), SLOT(chat_scroll), SLOT(chat_toggle_lines),
    SLOT(chat_send_input), SLOT(hide_chat_input), SLOT(chat_mouse_move), SLOT(open_chat_url), SLOT(clear_chat),
    SLOT(run_console_file), SLOT(text_field_has_focus), SLOT(current_action), SLOT(open_action),
    SLOT(action_back), SLOT(action_shows_world), SLOT(hide_display), SLOT(menu_scroll_tick),
    SLOT(server_link_up), SLOT(send_server_line), SLOT(send_ready), SLOT(send_joint_states),
    SLOT(poll_server_link), SLOT(close_server_link), SLOT(server_chat), SLOT(chat_tab_of_client),
    SLOT(server_whisper), SLOT(run_server_command), SLOT(forward_server_link), SLOT(queue_server_download),
    SLOT(store_money), SLOT(add_shout), SLOT(poll_room_links), SLOT(bout_name),
    SLOT(call_hook), SLOT(key_hook), SLOT(mouse_hook), SLOT(select_hook), SLOT(player_pickable), SLOT(run_script),
    SLOT(announce_callback),
    SLOT(update_trails), SLOT(reset_trails), SLOT(apply_received_customs), SLOT(clear_all_customs), SLOT(customs_line),
    SLOT(shop_trails), SLOT(customs_downloaded), SLOT(account_name), SLOT(prepare_login),
};
#undef SLOT
// Compares the rows with the size of the struct at compile time, so a member added to MatchHost
// without its row stops the build instead of going unnoticed by the wiring test.
static_assert(host_table_covers(kSlots, sizeof(MatchHost)), "every MatchHost slot needs its row in kSlots");

// The one mutable table, shared by the whole program. Nothing here locks it, so slots should be
// filled before other threads could call through them.
MatchHost host = kDefaultHost;

}  // namespace

MatchHost* match_host() { return &host; }

// Overwrites the contents and keeps the address, so pointers from match_host() and views from
// match_host_view() remain usable. Fakes put in by a test are gone afterwards.
void reset_match_host() { host = kDefaultHost; }

HostView match_host_view()
{
    // The row count is derived from the array, so it follows the table when rows are added. The
    // view carries pointers to the static tables and not copies: a slot filled after this call is
    // visible through a view taken before it.
    return HostView{"MatchHost", kSlots, sizeof kSlots / sizeof kSlots[0], &host, &kDefaultHost};
}
