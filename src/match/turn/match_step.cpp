/*
 * Advances the match by one frame and reports in FrameEvents what the game flow has to do
 * afterwards. step_game_frame first replays or stores the history entry, applies forces and
 * pending changes, takes a snapshot and counts the frame, and then runs sounds, collisions and the
 * physics step. Joint breaks, bleeding and the decision on the winner follow, because they work on
 * the moved bodies. In ghost mode match_frame stands still and nothing is recorded. If the bodies
 * leave a sane state, end_broken_match closes the match from the snapshot.
 */
#include "match/turn/match_step.h"
#include <cmath>
#include "match/host.h"
#include "match/turn/frame_texts.h"
#include "match/turn/game_end_announce.h"
#include "match/turn/history_store.h"
#include "match/turn/match_sound.h"
#include "match/turn/received_history.h"
#include "match/turn/snapshot_store.h"
#include "match/turn/turn_commit.h"
#include "match/world/contacts.h"
#include "match/world/env_objects.h"
#include "match/world/joint_states.h"
#include "match/world/match_end.h"
#include "match/world/match_rules.h"
#include "match/world/motion.h"
#include "match/world/physics.h"
#include "match/world/physics_guard.h"
#include "match/world/players.h"
#include "match/world/world_build.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"   // joint spheres live in geom transforms

namespace {

bool live() { return get_client_state()->replay_mode == 0; }
bool server_match() { return get_client_state()->game_type == 1; }

}  // namespace

// The slideshow falls due once frame_tick is past this value, so a tick of 12000 gives 17000. Zero
// means that no end time is set.
void set_end_time() { get_world()->end_time = get_client_state()->frame_tick + 5000; }

// Relies on step_game_frame having counted match_frame up already: match_frame - 1 is then the
// snapshot taken just before the failed physics. A winner_announce of -1 stands for an end without
// an announcement.
void end_broken_match() {
    WorldState* w = get_world();
    // The last frame that was still sane is what stays on the screen.
    restore_frame_snapshot(w->match_frame - 1);
    settle_bodies(0);
    w->winner_flags[0] = w->winner_flags[1] = -1;
    w->result = 1;
    w->game_over = 1;
    w->winner_announce = -1;
    w->ended_frame = w->match_frame;
    w->game_paused = 1;
    match_host()->echo_message("The physics of this match broke down, so the match ends here", HOST_MSG_INGAME);
}

// Emits blood from the joint towards the centre of its body, in an amount that follows the change
// of the body's speed since the last call; blood_distance holds that last speed. Each call uses up
// one unit of blood_timer, and the caller stops at zero.
void bleed_from_joint(int player, int joint) {
    PlayerRecord* p = get_player(player);
    if (!p || joint < 0 || joint >= NUM_JOINTS || !p->joint_geom[joint]) return;
    JointRecord& rec = p->joint_state_rec[joint];
    dReal pos[3], rot[12];
    geom_world_pose(p->joint_geom[joint], pos, rot);
    dBodyID body = p->body[joint_sphere_body(joint)];
    const dReal* bp = dBodyGetPosition(body);
    double dir[3] = {bp[0] - pos[0], bp[1] - pos[1], bp[2] - pos[2]};
    double len = sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    if (len > 1e-9)
        for (double& d : dir) d /= len;
    const dReal* v = dBodyGetLinearVel(body);
    double s = sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    double delta = fmin(fabs(s - rec.blood_distance), 20.0);
    rec.blood_distance = s;
    double at[3] = {pos[0], pos[1], pos[2]};
    // Each pass uses up 10 of the change, which is capped at 20, so two passes are the most. A
    // change of 15 with a level direction emits 0.75 + 1 = 1.75 and then, from the remaining 5,
    // 1.25.
    for (int k = 4; delta > 0 && k < 10; ++k) {
        double amount = delta * 0.05 - dir[2] + 1;
        if (amount < 0) break;
        match_host()->emit_blood(player, NUM_BODIES + joint, at, dir, k, amount);
        delta -= 10;
    }
    rec.blood_timer -= 1;
}

FrameEvents step_game_frame(int skip) {
    FrameEvents events;
    if (!world_exists()) return events;
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    MatchHost* host = match_host();
    bool ghost = w->ghost_mode != 0;
    if (!w->game_paused) {
        if (c->replay_mode != 0) {
            apply_history_frame(w->match_frame);
        } else if (!ghost) {
            if (c->turn_state == 0 || c->turn_state == 2) store_history_frame(turn_started);
            else if (c->turn_state == 1 && w->match_frame == w->awaited_frame) store_received_history();
        }
        if (!w->game_over) host->call_hook(HOOK_ENTER_FRAME, 0, 0);
        // Constant forces act on every frame; the thrust replaces them on its own frames.
        if (!ghost) apply_constant_forces();
        // match_frame does not move in ghost mode, so ghost_position supplies the progress that
        // selects the thrust.
        apply_thrust(w->match_frame + (ghost ? (int)w->ghost_position : 0));
        apply_pending_changes();
        if (!ghost) {
            if (!skip) {
                // Stored under the number before the count goes up; end_broken_match looks it up
                // by that rule.
                record_frame_snapshot(w->match_frame);
                record_frame_texts(w->match_frame);
            }
            w->match_frame++;
        }
    }
    if (!skip && !w->game_paused) {
        host->slow_blood_drops();
        limit_velocities();
        // Comes before this frame's collision pass, so the impact sums it reads stem from earlier
        // frames.
        trigger_match_sounds(w);
        clear_collision_counters();
        if (!ghost) {
            // Before the step as well as after it: a state beyond sense that a hook or a line left would
            // make the engine abort inside the step.
            if (physics_state_sane(0)) {
                dSpaceCollide(get_player_space(), nullptr, collide_callback);
                dWorldStep(get_physics_world(), STEP_SIZE);
                // Contact joints hold for one step only; left in the group, they would go on
                // acting on the bodies in the next frame.
                dJointGroupEmpty(get_contact_group());
            }
            // Also catches the case where the first check failed: the step was skipped, the state
            // is unchanged, and the match ends here.
            if (!physics_state_sane(0)) {
                end_broken_match();
                events.match_ended = 1;
                return events;
            }
            if (get_impact_count() > 0) process_impacts();
            host->update_trails();
        }
    }
    // A local replay pauses where its turn ends.
    if (c->replay_mode != 0 && c->game_type == 0 && w->turn_frame > 0) {
        if (--w->turn_frame == 0) toggle_pause(0);
    }
    if (live() && !ghost && !w->game_paused && !w->game_over) {
        if (server_match()) {
            // A server match takes its breaks from the server's announcements, while a local one
            // works them out itself if the rules allow any. A replay does neither.
            apply_announced_breaks(w->match_frame);
        } else if (get_match_rules()->flags & (RULE_FLAG_DISMEMBER | RULE_FLAG_FRACTURE)) {
            for (int i = 0; i < w->num_players; ++i) check_joint_breaks(i);
        }
    }
    if (!ghost) {
        for (int i = 0; i < w->num_players; ++i) {
            PlayerRecord* p = get_player(i);
            for (int j = 0; j < NUM_JOINTS; ++j)
                if (p->joint_state_rec[j].broken == BREAK_DISMEMBER && p->joint_state_rec[j].blood_timer > 0)
                    bleed_from_joint(i, j);
        }
    }
    if (!w->game_over) {
        bool ended = server_match() ? apply_server_result() != 0 : decide_winner() != 0;
        if (ended && w->game_over) {
            events.match_ended = 1;
            if (live()) host->call_hook(HOOK_END_GAME, w->result, 0);
            // An end with -1 still reports match_ended and calls the hook, but gets no
            // announcement, no autosave and no delayed follow-up, since over_frame stays unset.
            if (w->winner_announce != -1) {
                announce_game_end(w);
                for (int i = 0; i < 2; ++i)
                    if (w->dq_flags[i] >= 0) relax_player(w->dq_flags[i]);
                if (live() && server_match()) store_history_frame(turn_started);
                events.autosave_due = live() && c->autosave_enabled;
                w->over_frame = w->match_frame;
            }
        }
    } else if (w->over_frame && w->match_frame >= w->over_frame + 100) {
        if (c->replay_mode == 2) events.next_replay_due = 1;
        else if (server_match() && c->result_count > 1) events.result_playback_due = 1;
        // Cleared so that the follow-up is reported once: a match that ended at frame 500 reports
        // it at frame 600.
        w->over_frame = 0;
    }
    // Stays due on each further call until end_time is cleared or one of the other conditions
    // fails.
    events.slideshow_due = w->end_time && c->frame_tick > w->end_time && live() && !server_match();
    return events;
}
