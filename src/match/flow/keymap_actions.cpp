/*
 * Supplies the conditions and effects that the command table calls when a key is released. The
 * conditions answer from client, world and host state; the effects hand the work to the match
 * start, replay, camera or turn code, and several echo a line to the player. Edits of the selected
 * fighter's joints or grip end with refresh_ghost, so the preview follows them. The Space key
 * changes meaning with that state, and space_lockout_time links two of its effects.
 */
#include "match/flow/keymap_actions.h"

#include "match/flow/game_starts.h"
#include "match/flow/replay_control.h"
#include "match/host.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/selection.h"
#include "match/turn/turn_commit.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "shell/base/program_options.h"
#include "shell/base/sound_play.h"
#include "shell/base/sound_table.h"

int space_lockout_time = 0;

void set_space_lockout(int time_ms)
{
    space_lockout_time = time_ms;
}

namespace key_actions {

namespace {

MatchHost& host()
{
    return *match_host();
}

ClientState& client()
{
    return *get_client_state();
}

int now_ms()
{
    return match_host()->clock_ms();
}

void echo(const char* text)
{
    match_host()->echo_message(text, HOST_MSG_INGAME);
}

int selected_player()
{
    return client().selected_player;
}

int selected_joint()
{
    return client().selected_joint;
}

bool server_match()
{
    return client().game_type == 1;
}

}  // namespace

bool always(const KeyContext&)
{
    return true;
}

bool replay_shown(const KeyContext&)
{
    return client().replay_mode != 0;
}

bool no_replay_shown(const KeyContext&)
{
    return client().replay_mode == 0;
}

bool not_server_match(const KeyContext&)
{
    return !server_match();
}

bool not_online(const KeyContext&)
{
    return !online_match();
}

bool over_with_result(const KeyContext& k)
{
    return k.world->game_over && k.world->result != 4;
}

bool not_running(const KeyContext&)
{
    return !is_game_running();
}

bool running_server_match(const KeyContext&)
{
    return is_game_running() && server_match();
}

bool may_take_over(const KeyContext&)
{
    // E is also a camera key, bit 32 in camera_bit_of, and in modes 3, 4 and 5 it does not take
    // over the replay.
    const int mode = host().camera_mode();
    // Only a replay can be taken over: in a live match the take-over would drop the turns recorded so far.
    return client().replay_mode != 0 && !online_match() && mode != 3 && mode != 4 && mode != 5;
}

bool camera_mode_is_not(int mode)
{
    return host().camera_mode() != mode;
}

void open_screen(int action)
{
    host().open_action(action, nullptr);
}

void open_chat_with_slash(const KeyContext&)
{
    host().open_action(kActionChatInput, "/");
}

void space_from_replay(const KeyContext&)
{
    // A lockout of 0 means none is set. Until a set time is reached the key does nothing at all,
    // because this row has matched and the table search ends with it.
    if (space_lockout_time == 0 || now_ms() >= space_lockout_time) ready_or_new_game();
}

void space_replay_result(const KeyContext&)
{
    // Playback puts the client in replay mode, so the next Space reaches space_from_replay. The
    // lockout makes that one wait: set at 10000 ms, it holds until 13000, so a quick second press
    // does not cut the replay short.
    start_replay_playback(0);
    set_space_lockout(now_ms() + 3000);
}

void space_commit(const KeyContext& k)
{
    hit_button_step(k.shift ? 1 : 0);
}

void space_ready(const KeyContext&)
{
    PlayerRecord* own = get_player(client().my_player);
    // A my_player without a record sends nothing, and once the turn is committed further presses
    // are ignored.
    if (own != nullptr && !own->turn_committed) host().send_ready();
}

void new_local_game(const KeyContext&)
{
    // Set before the start: online_match tests game_type, so from here on the client counts as
    // offline even if the server link is still up.
    client().game_type = 0;
    begin_local_game();
}

void ghost_first_row(const KeyContext&)
{
    set_ghost_mode(0);
}

void take_over(const KeyContext&)
{
    take_over_replay();
}

void arm_keyframes(const KeyContext&)
{
    host().camera_command(kCameraArmKeyframes);
    echo(host().camera_state_text());
    echo("keyframes cleared!");
}

void clear_keyframes(const KeyContext&)
{
    host().camera_command(kCameraClearKeyframes);
    echo("keyframes cleared!");
}

void store_keyframe(const KeyContext&)
{
    host().camera_command(kCameraStoreKeyframe);
    echo("keyframe saved!");
}

void commit_one_frame(const KeyContext&)
{
    hit_button_step(1);
}

void pause_with(int frames)
{
    toggle_pause(frames);
}

void restart(const KeyContext&)
{
    restart_replay();
}

void next(const KeyContext&)
{
    next_replay();
}

void previous(const KeyContext&)
{
    previous_replay();
}

void default_camera(const KeyContext&)
{
    host().camera_command(kCameraDefault);
    echo("Default Camera enabled");
}

void orbital_camera(const KeyContext&)
{
    const int mode = host().camera_mode();
    // In either of these modes the key sends the swap command instead of entering orbital mode
    // anew, and no message is shown.
    if (mode == 4 || mode == 5) {
        host().camera_command(kCameraOrbitalSwap);
        return;
    }
    host().camera_command(kCameraOrbital);
    echo("Free Orbital Camera enabled, use W/S/A/D/Q/E + SHIFT to control");
}

void free_camera(const KeyContext&)
{
    host().camera_command(kCameraFree);
    echo("Free Camera enabled, use W/S/A/D/Q/E + SHIFT to control");
}

void zelk_camera(const KeyContext&)
{
    host().camera_command(kCameraPlayer0);
    echo("Zelk Camera enabled");
}

void uke_camera(const KeyContext&)
{
    host().camera_command(kCameraPlayer1);
    echo("Uke Camera enabled");
}

void keyframe_playback(const KeyContext&)
{
    host().camera_command(kCameraKeyframePlayback);
    echo(host().camera_state_text());
}

// --- the keys that act on the selected fighter

void ghost_both_toggle(const KeyContext&)
{
    toggle_ghost_both();
}

bool player_editable(const KeyContext&)
{
    return may_edit_joint(true, true);
}

bool joint_editable(const KeyContext&)
{
    return may_edit_joint(false, false);
}

void hold_or_relax_all(const KeyContext&)
{
    bool any_hold = false;
    // A single holding joint is enough to relax them all; with none on hold, they are all set to
    // hold. With one joint on hold and the rest moving, the first press relaxes the whole body and
    // the second holds it.
    for (int j = 0; j < NUM_JOINTS; ++j) any_hold = any_hold || get_joint_state(selected_player(), j) == JS_HOLD;
    set_all_joint_states(selected_player(), any_hold ? JS_RELAX : JS_HOLD);
    refresh_ghost(1);
}

void forward_or_back(const KeyContext&)
{
    if (option_table[OPT_JOINTSOUND].value) play_sound(7, kSoundButtonClick, 1, 1.0f, 0, 0);
    const int state = get_joint_state(selected_player(), selected_joint());
    // Forward becomes back, while back, hold and relax become forward, so repeated presses
    // alternate between the two. A state outside these four becomes hold.
    const int next = state == JS_FORWARD ? JS_BACK
                     : (state == JS_BACK || state == JS_HOLD || state == JS_RELAX) ? JS_FORWARD
                                                                                    : JS_HOLD;
    change_joint_state(selected_player(), selected_joint(), next);
    refresh_ghost(1);
}

void hold_or_relax(const KeyContext&)
{
    const int state = get_joint_state(selected_player(), selected_joint());
    change_joint_state(selected_player(), selected_joint(), state == JS_HOLD ? JS_RELAX : JS_HOLD);
    refresh_ghost(1);
}

bool wrist_grip_editable(const KeyContext& k)
{
    const int joint = selected_joint();
    return joint_editable(k) && !(get_match_rules()->flags & RULE_FLAG_NO_GRIP) &&
           (joint == JOINT_L_WRIST || joint == JOINT_R_WRIST);
}

void toggle_hand(const KeyContext&)
{
    PlayerRecord* p = get_player(selected_player());
    if (p == nullptr) return;
    // Anything but the left wrist counts as the right hand here, which holds because
    // wrist_grip_editable lets just the two wrists through.
    const bool left = selected_joint() == JOINT_L_WRIST;
    const int hand = left ? BODY_L_HAND : BODY_R_HAND;
    const int pending = left ? p->pending_grip_left : p->pending_grip_right;
    const int held = left ? p->grip_left : p->grip_right;
    int next = GRIP_OPEN;
    // A pending closed or released grip is flipped first; with pending at GRIP_OPEN the current
    // grip decides. So pending GRIP_OPEN with held GRIP_CLOSED gives GRIP_RELEASED, and with held
    // GRIP_RELEASED gives GRIP_CLOSED. A value outside the three ends as GRIP_OPEN.
    if (pending == GRIP_CLOSED) {
        next = GRIP_RELEASED;
    } else if (pending == GRIP_RELEASED) {
        next = GRIP_CLOSED;
    } else if (pending == GRIP_OPEN) {
        next = held == GRIP_CLOSED ? GRIP_RELEASED : (held == GRIP_RELEASED || held == GRIP_OPEN) ? GRIP_CLOSED : GRIP_OPEN;
    }
    set_grip_state(selected_player(), hand, next);
    refresh_ghost(1);
}

}  // namespace key_actions
