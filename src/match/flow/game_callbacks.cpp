// The start, frame, key and mouse callbacks that the run loop calls, and the client preparation.
#include "match/flow/game_callbacks.h"

#include "match/flow/game_starts.h"
#include "match/flow/keymap.h"
#include "match/flow/replay_control.h"
#include "match/host.h"
#include "match/lines/replay_file.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/match_sound.h"
#include "match/turn/match_step.h"
#include "match/turn/selection.h"
#include "match/turn/snapshot_store.h"
#include "match/turn/turn_commit.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "shell/base/command_line.h"
#include "shell/base/sound_play.h"

#include <cstdio>

int reflash_time = 0;
int link_poll_counter = 0;
int menu_scroll_counter = 0;

namespace {

MatchHost& host()
{
    return *match_host();
}

// Action -1 means that no screen is open. The chat input counts as well, so fighters can still be
// picked while a line is being typed.
bool no_screen_or_chat()
{
    const int action = host().current_action();
    return action == -1 || action == kActionChatInput;
}

// Turns an empty argument into null, so callers can test the pointer alone.
const char* replay_named_on_command_line()
{
    return replay_argument[0] != '\0' ? replay_argument : nullptr;
}

// What the step reported, acted on after it in the order the step used to do it itself.
void act_on_frame_events(const FrameEvents& events)
{
    // Autosave comes before the branches that may start another replay. A due next replay also
    // rules out the playback of the result, so at most one of those two starts.
    if (events.autosave_due) autosave_replay();
    if (events.next_replay_due) {
        next_replay();
    } else if (events.result_playback_due) {
        // A finished server match is shown again from its frame snapshots when they hold it.
        if (frame_snapshot_valid(0)) snapshot_playback = 1;
        start_replay_playback(0);
    }
    if (events.slideshow_due) {
        get_world()->end_time = 0;
        start_replay_slideshow();
    }
}

// The preview is recomputed only after a change that went through; a negative result means there
// is nothing new to show.
void wheel_edit(int state)
{
    if (!may_edit_joint(false, false)) return;
    const ClientState& c = *get_client_state();
    if (change_joint_state(c.selected_player, c.selected_joint, state) >= 0) refresh_ghost(1);
}

}  // namespace

// Resets the world's end-of-match and replay counters before a screen is chosen. A replay named on
// the command line decides that screen whatever the login state, although the login is still
// prepared first.
void prepare_client()
{
    apply_default_rules(1, get_server_rules());
    WorldState* w = get_world();
    w->ended_frame = 0;
    w->result = 4;
    w->end_time = 0;
    w->history_index = 0;
    w->replay_index = 0;
    w->over_frame = 0;
    get_client_state()->autosave_enabled = 1;
    const int logged_in = host().prepare_login();
    host().run_console_file("profile.zks");
    host().clear_chat();
    if (replay_named_on_command_line() != nullptr) {
        host().open_action(kActionPlaying, nullptr);
    } else if (logged_in) {
        host().open_action(kActionMainMenu, nullptr);
    } else {
        host().open_action(kActionLogin, nullptr);  // the login window goes on to the main menu
    }
    host().set_caption_version(kCaptionVersion);
}

// Takes one of three ways in: the replay named on the command line, a fresh match when the folder
// lists none, or the first replay of the folder. A replay that fails to load falls back to a local
// game, so there is something to run in each case.
void on_app_start()
{
    ClientState* c = get_client_state();
    if (const char* replay = replay_named_on_command_line()) {
        if (read_replay_file(replay) == 0) {
            c->replay_mode = 1;
            list_replay_folder();
            start_replay_playback(0);
        } else {
            begin_local_game();
        }
    } else if (list_replay_folder() <= 0) {
        std::fputs("No replays found in replay/\n", stderr);
        if (c->game_type == 1 && online_match()) {
            host().send_ready();
        } else {
            begin_local_game();
        }
        // This way returns before the shared ending, so it must unmute by itself; it also leaves
        // out the camera reset.
        sound_unmute();
        return;
    } else {
        c->replay_mode = 2;
        if (load_replay_at(0) != 0) begin_local_game();
    }
    host().reset_match_camera(0);
    sound_unmute();
}

// The order is housekeeping, then the choice whether the world is shown at all, then one advance
// of the world, then drawing. The camera recording comes last and so gets the match frame after
// the step.
void on_app_frame(int argument)
{
    ClientState* c = get_client_state();
    WorldState* w = get_world();
    c->frame_tick = match_host()->clock_ms();
    // A flash at clock 10000 sets the next limit to 13000, and the first frame later than that
    // flashes again. The limit starts at 0, so the first frame with a positive clock flashes at
    // once.
    if (c->frame_tick > reflash_time) {
        reflash_taskbar();
        reflash_time = c->frame_tick + 3000;
    }
    // Polls on counts 0, 5, 10 and so on. The count rises before the early return below, so links
    // are polled under full screens too.
    if (link_poll_counter % 5 == 0) host().poll_room_links();
    ++link_poll_counter;
    host().customs_downloaded();
    if (host().current_action() != -1) host().menu_scroll_tick(menu_scroll_counter++);
    // An online server match goes on stepping and drawing beneath any screen. Otherwise a screen
    // that hides the world ends the frame here, so neither the turn countdown nor the match
    // advances behind it.
    if (c->game_type == 1 && online_match()) {
        host().poll_server_link();
    } else if (!host().action_shows_world(host().current_action())) {
        host().draw_mode_screen();
        return;
    }
    update_turn_countdown();
    // Exactly one of the three runs in a frame. Snapshot playback goes before the preview, and
    // frame events exist only for a real step, so autosave and the next replay cannot be triggered
    // by the other two.
    if (snapshot_playback) {
        advance_replay_frame();
    } else if (w->ghost_mode != 0) {
        run_ghost_frame();
    } else {
        act_on_frame_events(step_game_frame(argument));
    }
    host().draw_frame();
    host().camera_record_tick(w->match_frame);
}

int on_app_key(int key, int unicode, int modifiers, int down)
{
    return handle_game_key(get_world(), key, unicode, modifiers, down);
}

void on_app_mouse_button(int type, int button, int x, int y)
{
    MatchHost& l = host();
    // A left release that opens a chat link ends here, so the release hook does not see it.
    if (type == kMouseRelease && button == 1 && l.current_action() == -1 && l.open_chat_url(x, y) == 0) return;
    // Buttons 4 and 5 are the wheel, and a non-zero hook result holds back the joint edit. The
    // left press has no hook call here because `on_app_click` makes it.
    if (type == kMousePress && (button == 4 || button == 5)) {
        if (l.mouse_hook(0, button, x, y) == 0) wheel_edit(button == 4 ? JS_FORWARD : JS_BACK);
    }
    if (type == kMouseRelease) l.mouse_hook(1, button, x, y);
}

// The hooks are asked before the world: a press or a move they consume does not reach the picking.
// Without mouse focus the move hook is skipped, but hovering is still worked out.
void on_app_click(int shift, int pressed, const double* near_point, const double* far_point, int x, int y)
{
    MatchHost& l = host();
    if (!no_screen_or_chat()) return;
    l.chat_mouse_move(x, y);
    int consumed = 0;
    if (pressed) {
        consumed = l.mouse_hook(0, 1, x, y);
    } else if (l.window_has_mouse_focus()) {
        consumed = l.mouse_hook(2, 0, x, y);
    }
    if (consumed == 0) pick_under_ray(shift, pressed, near_point, far_point, x, y);
}

void on_mouse_motion(int, int x, int y)
{
    host().mouse_hook(2, 0, x, y);
}
