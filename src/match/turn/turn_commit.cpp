/*
 * Drives the cycle of freeze, input, commit and running frames, for free play and for server
 * matches. A commit in free play starts the frames at once; in a server match it sends the moves,
 * and the countdown starts the frames when all players are ready and their data is complete. When
 * turn_frame counts down to 0 the freeze begins, received state is applied and a new reaction
 * deadline may be set. In batch matches turn_state 1 allows local preview frames past
 * awaited_frame, and 2 means the moves are sent.
 */
#include "match/turn/turn_commit.h"

#include "match/host.h"
#include "match/turn/bout_list.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/history_store.h"
#include "match/turn/match_sound.h"
#include "match/turn/new_match.h"
#include "match/world/env_objects.h"
#include "match/world/joint_states.h"
#include "match/world/match_end.h"
#include "match/world/match_rules.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "match/world/received_turn.h"
#include "shell/base/program_options.h"

#include <cmath>
#include <cstdio>

int taskbar_reflash = 0;
int turn_started = 0;

namespace {

bool server_match()
{
    return get_client_state()->game_type == 1;
}

// Every bit of kRxTurnComplete must be set for each player; one missing part keeps the turn from
// starting and its state from being applied.
bool all_received() {
    WorldState* w = get_world();
    for (int i = 0; i < w->num_players; ++i) {
        PlayerRecord* p = get_player(i);
        if (!p || (p->rx_flags & kRxTurnComplete) != kRxTurnComplete) return false;
    }
    return true;
}

// The state the server sent for the end of the turn. Only what arrived for this turn is applied: a body whose
// values did not come keeps the state the frames gave it, rather than one an earlier turn left in the buffers.
void apply_received_state(int player) {
    PlayerRecord* p = get_player(player);
    const ReceivedTurn* rx = get_received_turn();
    // Each entry is a count of leading bodies: with 5 orientations received, bodies 0 to 4 are set
    // and body 5 keeps its simulated one.
    const int* arrived = rx->bodies[player];
    for (int b = 0; b < NUM_BODIES; ++b) {
        dBodyID body = p->body[b];
        if (!body) continue;
        const double* q = p->rx_quaternion[b];
        // Values from the server: a non-finite, zero or far-out value never reaches the body.
        double q2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
        if (b < arrived[RX_KIND_ORIENTATION] && std::isfinite(q2) && q2 > 1e-12) dBodySetQuaternion(body, q);
        const double* pos = p->rx_position[b];
        const double* v = p->rx_linear_velocity[b];
        const double* av = p->rx_angular_velocity[b];
        if (b < arrived[RX_KIND_POSITION] && physics_in_world(pos, 3)) dBodySetPosition(body, pos[0], pos[1], pos[2]);
        if (b < arrived[RX_KIND_LINEAR] && physics_in_world(v, 3)) dBodySetLinearVel(body, v[0], v[1], v[2]);
        if (b < arrived[RX_KIND_ANGULAR] && physics_in_world(av, 3)) dBodySetAngularVel(body, av[0], av[1], av[2]);
    }
    if (player < rx->injuries_given) p->injury = rx->injury[player];
    if (player < rx->scores_given) p->score = rx->score[player];
    p->ground_impact_sum = 0;
}

PlayerRecord* own_player()
{
    return get_player(get_client_state()->my_player);
}

// Either sends the moves or, for the whole variant in a batch turn, may run more preview frames
// instead. The early return refuses a second commit while turn_committed or turn_done is set, and
// any commit while frames run.
void commit_server_turn(int whole)
{
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    const MatchRules* rules = get_match_rules();
    PlayerRecord* own = own_player();
    if (own == nullptr || c->my_player >= w->num_players || is_game_running() || !bouts_ready() || own->turn_done == 1 ||
        own->turn_committed) {
        return;
    }
    MatchHost& host = *match_host();
    if (rules->batch != 0 && c->turn_state == 1) {
        host.send_joint_states(1);
        const int next = peek_turnframes_value();
        // With a turn length of 10, next is 11, so a whole press keeps previewing while the match
        // is fewer than 9 frames past awaited_frame. The length is peeked because a preview must
        // not move the cycle on.
        if (whole == 1 && w->match_frame - w->awaited_frame < next - 2) {
            own->turn_committed = 0;
            run_turn(rules->batch);
            return;
        }
        // Preview frames are undone before the commit, so the match waits for the server at the
        // frame the turn began from.
        if (w->match_frame != w->awaited_frame) set_frame(w->awaited_frame);
        char line[64];
        std::snprintf(line, sizeof line, "BATCH %i;-1\n", c->my_player);
        match_host()->send_server_line(line);  // a failed send is reported by the link itself
        own->turn_committed = 1;
        // State 2 tells the next freeze to take its frame as the new awaited_frame and reopen
        // input.
        c->turn_state = 2;
        return;
    }
    host.send_joint_states(0);
    ghost_off();
    bool all_done = true;
    for (int i = 0; i < w->num_players; ++i) {
        if (PlayerRecord* p = get_player(i); p == nullptr || p->turn_done != 1) all_done = false;
    }
    if (all_done) {
        for (int i = 0; i < w->num_players; ++i) get_player(i)->turn_done = 0;
    }
}

// The preview the user asked for, as the turn start shows it.
void show_preferred_ghost()
{
    if (ghost_preference == 2) {
        ghost_both();
    } else if (ghost_preference == 1) {
        ghost_one(get_client_state()->selected_player);
    }
}

}  // namespace

// Adds 1 to the length because the countdown decrements before it tests for 0: a length of 10
// gives 11, and the eleventh update starts the freeze. An unusable count falls back to 10, and a
// negative length counts as 0. With 3 lengths, index 4 picks entry 1; a negative index of -1 picks
// entry 2.
int peek_turnframes_value()
{
    const MatchRules* r = get_match_rules();
    const int count = r->turnframes_count;
    int value = 10;
    if (count >= 1 && count <= MAX_TURNFRAMES) {
        int index = get_world()->turnframes_index % count;
        if (index < 0) index += count;
        value = r->turnframes[index];
    }
    return (value < 0 ? 0 : value) + 1;
}

// An explicit n and the opening turns of a server match leave the cycle index alone; only the last
// branch consumes a length from it.
void run_turn(int n) {
    WorldState* w = get_world();
    const MatchRules* r = get_match_rules();
    if (n > 0) w->turn_frame = n + 1;
    else if (server_match() && w->match_frame < r->start_frames) w->turn_frame = (r->start_turnframes > 0 ? r->start_turnframes : 0) + 1;
    else w->turn_frame = next_turnframes_value();
    end_ghost_preview();
    w->game_paused = 0;
}

int next_turnframes_value() {
    const int value = peek_turnframes_value();
    get_world()->turnframes_index++;
    return value;
}

void update_turn_countdown() {
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    turn_started = 0;
    if (server_match() && match_host()->server_link_up()) {
        bool ready = true;
        for (int i = 0; i < w->num_players; ++i)
            if (!get_player(i)->ready) ready = false;
        if (ready && all_received()) {
            for (int i = 0; i < w->num_players; ++i) {
                // Clearing ready keeps the start from firing again on the next update. The receive
                // flags stay set, since the freeze still needs them to apply the received state.
                get_player(i)->ready = 0;
                get_player(i)->turn_committed = 0;
                get_player(i)->turn_done = 0;
            }
            run_turn(0);
            turn_started = 1;
        }
    }
    if (c->replay_mode != 0) return;
    if (!server_match() && w->game_over) return;
    if (server_match() && get_server_result()->arrived) return;
    // A turn started just above is already counted down once in this same call. The deadline is
    // checked only when no frames are left to run.
    if (w->turn_frame != 0) {
        w->turn_frame--;
        if (w->turn_frame == 0) {
            turn_start_multiplayer();
            play_break_sounds(w);
        }
        return;
    }
    server_turn_timeout();
}

void turn_start_multiplayer() {
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    MatchHost* host = match_host();
    const MatchRules* r = get_match_rules();
    if (server_match()) {
        if (all_received()) {
            // The server's frame number replaces the local one before awaited_frame is taken from
            // it below; a negative number leaves the local count.
            if (get_received_turn()->frame >= 0) w->match_frame = get_received_turn()->frame;
            for (int i = 0; i < w->num_players && i < MAX_PLAYERS; ++i) apply_received_state(i);
            apply_received_env_states();
        }
        // Flags and buffers are emptied only after their state was applied, so the next turn
        // begins with nothing received.
        for (int i = 0; i < w->num_players; ++i) get_player(i)->rx_flags = 0;
        w->server_flags = 0;
        clear_received_turn();
        if (c->my_player == -1) w->game_paused = 1;
        start_ghost_preview(ghost_preference == 2 ? 1 : 0);
        // The deadline is in milliseconds: a reactiontime of 20 at tick 5000 gives 25000. In state
        // 1 a playing client gets no new one, so preview freezes do not extend the reaction time.
        if (c->turn_state == 0 || c->my_player == -1) {
            c->turn_timeout = r->reactiontime * 1000 + c->frame_tick;
        } else if (c->turn_state == 2) {
            c->turn_timeout = r->reactiontime * 1000 + c->frame_tick;
            w->awaited_frame = w->match_frame;
            c->turn_state = 1;
        }
        end_turn_alert();
    } else {
        start_ghost_preview(ghost_preference == 2 || c->selected_player < 0 ? 1 : 0);
    }
    for (int i = 0; i < w->num_players; ++i) {
        get_player(i)->joint_changes = 0;
        get_player(i)->grip_changes = 0;
    }
    host->call_hook(HOOK_ENTER_FREEZE, 0, 0);
}

// A turn_timeout of 0 means no deadline. It is zeroed after the commit so that one expiry commits
// once, while a client with no selected player commits without waiting.
void server_turn_timeout() {
    ClientState* c = get_client_state();
    if (!server_match() || !c->turn_timeout || !bouts_ready()) return;
    if (c->selected_player < 0) {
        hit_button_step(0);
    } else if (c->frame_tick > c->turn_timeout) {
        hit_button_step(0);
        c->turn_timeout = 0;
    }
}

void hit_button_step(int whole)
{
    if (!server_match()) {
        match_host()->call_hook(HOOK_EXIT_FREEZE, 0, 0);
        // In free play whole doubles as the frame count: 1 runs a single frame, 0 a full turn of
        // the rules.
        run_turn(whole);
        return;
    }
    commit_server_turn(whole);
}

// Has no effect in a live server match, where the turn cycle controls the freeze; replays may
// still be paused.
void toggle_pause(int frames)
{
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    if (server_match() && c->replay_mode == 0) return;
    if (w->ghost_mode != 0) ghost_off();
    w->game_paused = w->game_paused ? 0 : 1;
    w->turn_frame = frames;
    refresh_hand_sizes();
    play_break_sounds(w);
    if (w->game_paused) {
        // The recorded frame is put back before the ghost is shown, so the preview starts from the
        // replay's own state.
        if (c->replay_mode != 0) restore_history_frame(w->match_frame);
        show_preferred_ghost();
        match_host()->call_hook(HOOK_ENTER_FREEZE, 0, 0);
    } else {
        match_host()->call_hook(HOOK_EXIT_FREEZE, 0, 0);
    }
}

void alert_turn()
{
    if (!option_table[OPT_TURNALERT].value) return;
    play_fight_alert();
    // The flash is skipped while the window has focus; otherwise the flag lets reflash_taskbar
    // repeat it until the freeze or a clear resets it.
    if (!match_host()->window_has_key_focus()) {
        match_host()->flash_window();
        taskbar_reflash = 1;
    }
}

void end_turn_alert()
{
    taskbar_reflash = 0;
}

void reflash_taskbar()
{
    if (taskbar_reflash && option_table[OPT_TURNALERT].value) match_host()->flash_window();
}

void clear_taskbar_flash()
{
    taskbar_reflash = 0;
}

