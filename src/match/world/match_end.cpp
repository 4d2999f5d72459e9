/*
 * Breaks joints and ends matches. Hinge loads above a threshold, crush marks and announced breaks
 * all lead to break_joint, which changes the hinge and charges injury and score. decide_winner
 * ends the match by the frame limit or by disqualifications, while apply_server_result applies a
 * result received for the current frame. Except for a draw, which decide_winner writes itself, the
 * ending passes through end_match. The winner and loser flags hold a player's own index or -1.
 */
#include "match/world/match_end.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include "match/host.h"
#include "match/world/ground_rules.h"
#include "match/world/impact_markers.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "match/world/world_build_internal.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"   // joint spheres live in geom transforms

namespace {

AnnouncedBreak announced[MAX_PLAYERS][NUM_JOINTS];
ServerResult make_clear_result() {
    ServerResult r{};
    // Frame 0 is a possible match frame, so -1 marks no disqualification; a plain zeroed result
    // would not do.
    r.dq_frame[0] = r.dq_frame[1] = -1;
    return r;
}
ServerResult server_result = make_clear_result();

bool dq_or_dojo() { return rules_disqualify() || get_match_rules()->dojosize != 0; }

// Elbows and knees get stronger towards the top of their range: halfway through, the base is 220 +
// 200 * 0.5 = 320. Hits on the part then weaken the joint, so a part_hit of 0.4 leaves 320 - 320 *
// 0.4 * 0.75 = 224. Ankles return 350 before that reduction, and the angle is capped at the upper
// end alone.
float base_threshold(int player, int joint, double angle) {
    PlayerRecord* p = get_player(player);
    float base = 220;
    if (joint == JOINT_NECK) {
        base = 100;
    } else if (joint == JOINT_R_ELBOW || joint == JOINT_L_ELBOW || joint == JOINT_R_KNEE || joint == JOINT_L_KNEE) {
        const JointRecord& rec = p->joint_state_rec[joint];
        double span = rec.range_hi - rec.range_lo;
        double r = span != 0 ? (fmin(angle, rec.range_hi) - rec.range_lo) / span : 0;
        base = (float)(220 + 200 * r);
    } else if (joint == JOINT_R_ANKLE || joint == JOINT_L_ANKLE) {
        return 350;
    }
    return base - base * p->part_hit[NUM_BODIES + joint] * 0.75f;
}

// Both 0 and 100 mean the base as it is, so a percent of 0 does not make joints break at once.
float with_percent(float base, int percent) {
    return percent != 100 && percent != 0 ? base * percent * 0.01f : base;
}

// Scores compare as whole numbers; a score beyond the int range is held at its end, never cast.
int truncated_score(int player) {
    float s = get_player(player)->score;
    if (!(s == s)) return 0;
    if (s >= 2147483520.0f) return INT32_MAX;
    if (s <= -2147483648.0f) return INT32_MIN;
    return (int)s;
}

void list_winners(int result) {
    WorldState* w = get_world();
    int winners[2], losers[2], nw = 0, nl = 0;
    for (int i = 0; i < w->num_players && i < 2; ++i) {
        if (get_player(i)->disqualified) losers[nl++] = i;
        else winners[nw++] = i;
    }
    end_match(result, winners, nw, losers, nl);
}

}  // namespace

AnnouncedBreak* get_announced_break(int player, int joint) {
    return player >= 0 && player < MAX_PLAYERS && joint >= 0 && joint < NUM_JOINTS ? &announced[player][joint] : nullptr;
}
void clear_announced_breaks() { memset(announced, 0, sizeof announced); }
ServerResult* get_server_result() { return &server_result; }
void clear_server_result() { server_result = make_clear_result(); }

float dismember_threshold(int player, int joint, double angle) {
    const JointDef* def = player_joint_def(player, joint);
    if (!def) return 0;
    // A joint's own -1 defers to the match rules; fractures have no such override and use the
    // rules alone.
    int percent = def->dm_threshold == -1 ? get_match_rules()->dismemberthreshold : def->dm_threshold;
    return with_percent(base_threshold(player, joint, angle), percent);
}

float fracture_threshold(int player, int joint, double angle) {
    if (!player_joint_def(player, joint)) return 0;
    return with_percent(base_threshold(player, joint, angle), get_match_rules()->fracturethreshold);
}

void check_joint_breaks(int player) {
    PlayerRecord* p = get_player(player);
    if (!p || !p->body[0] || player >= get_players_created()) return;
    unsigned flags = get_match_rules()->flags;
    bool dismember = flags & RULE_FLAG_DISMEMBER;
    bool fracture = flags & RULE_FLAG_FRACTURE;
    for (int j = 0; j < NUM_JOINTS; ++j) {
        JointRecord& rec = p->joint_state_rec[j];
        if (rec.broken) continue;
        // A crush mark breaks the joint without looking at the load or at the rule flags.
        if (rec.crush_mark) {
            break_joint(player, j, rec.crush_mark);
            continue;
        }
        double a = dJointGetHingeAngle(p->hinge[j]);
        const dJointFeedback& fb = p->hinge_feedback[j];
        double load[3];
        // Squared force plus squared torque per axis, so a force of 12 and a torque of 10 give
        // 244, enough to break a base of 220. No root is taken, so thresholds are on the squared
        // scale.
        for (int k = 0; k < 3; ++k) load[k] = fb.f1[k] * fb.f1[k] + fb.t1[k] * fb.t1[k];
        float dm = dismember_threshold(player, j, a);
        float fr = fracture_threshold(player, j, a);
        bool at_stop = a <= rec.range_lo || a >= rec.range_hi;
        for (int k = 0; k < 3; ++k) {
            // Load along the joint's own hinge axis counts only at a stop; between the stops the
            // hinge is free to turn about that axis.
            if (BUILTIN_JOINTS[j].axis[k] != 0 && !at_stop) continue;
            // Dismemberment is tested first, so a load above both thresholds on an axis tears the
            // joint off instead of fracturing it.
            if (dismember && dm < load[k]) {
                break_joint(player, j, BREAK_DISMEMBER);
                break;
            }
            if (fracture && fr < load[k]) {
                break_joint(player, j, BREAK_FRACTURE);
                break;
            }
        }
    }
}

void apply_announced_breaks(int frame) {
    for (int i = 0; i < MAX_PLAYERS && i < get_players_created(); ++i) {
        PlayerRecord* p = get_player(i);
        for (int j = 0; j < NUM_JOINTS; ++j) {
            const AnnouncedBreak& b = announced[i][j];
            // Using <= lets an announcement that arrives late still act. The entry stays in the
            // table afterwards, and the broken test keeps it from acting twice.
            if (p->joint_state_rec[j].broken == 0 && b.kind && b.frame <= frame) break_joint(i, j, b.kind);
        }
    }
}

// Does not test whether the joint is already broken; the two checking functions above do. A direct
// call on a fractured joint can dismember it, and charges injury again while the match runs.
int break_joint(int player, int joint, int kind) {
    PlayerRecord* p = player >= 0 && player < get_players_created() ? get_player(player) : nullptr;
    if (!p || !p->body[0] || joint < 0 || joint >= NUM_JOINTS) return 1;
    JointRecord& rec = p->joint_state_rec[joint];
    WorldState* w = get_world();
    rec.broken = kind;
    rec.break_kind = kind;
    rec.blood_timer = 30.0f;
    rec.crush_mark = 0;
    p->break_count++;
    float amount = joint == JOINT_NECK ? 15000.0f : (joint == JOINT_R_WRIST || joint == JOINT_L_WRIST) ? 2000.0f : 5000.0f;
    dJointID hinge = p->hinge[joint];
    if (kind == BREAK_DISMEMBER) {
        dVector3 anchor;
        // The anchor and a body are read while the hinge is still attached; the detach below takes
        // both away.
        dJointGetHingeAnchor(hinge, anchor);
        dBodyID body = dJointGetBody(hinge, 0);
        if (!body) body = dJointGetBody(hinge, 1);
        if (body) {
            const dReal* R = dBodyGetRotation(body);
            double pos[3] = {anchor[0], anchor[1], anchor[2]};
            double dir[3] = {-R[0], -R[1], -R[2]};
            match_host()->impact_blood(player, NUM_BODIES + joint, pos, dir);
        }
        // Detached, not destroyed: the hinge handle in the record stays valid for code that still
        // reads it.
        dJointAttach(hinge, nullptr, nullptr);
        dGeomSetCollideBits(p->joint_geom[joint], p->collide_bits | collide::GROUND);
        if (!w->game_over) {
            p->injury += amount;
            p->score -= amount;
        }
        relax_player(player);
        p->break_sound = 22;
    } else if (kind == BREAK_FRACTURE) {
        // A fracture keeps the two bodies joined but swaps in the broken range and turns the motor
        // off; change_joint_state refuses new states from then on.
        set_hinge_stops(hinge, rec.broken_range_lo, rec.broken_range_hi);
        dJointSetHingeParam(hinge, dParamVel, 0);
        dJointSetHingeParam(hinge, dParamFMax, 0);
        dGeomID sphere = dGeomTransformGetGeom(p->joint_geom[joint]);
        float radius = joint_def_radius(player, joint);
        if (sphere && physics_size_ok(radius)) dGeomSphereSetRadius(sphere, radius);
        if (!w->game_over) {
            p->injury += amount;
            p->score -= amount;
        }
        p->break_sound = joint == JOINT_NECK ? 47 : 22;
    }
    return 0;
}

int dismember_now(int player, int joint) { return break_joint(player, joint, BREAK_DISMEMBER); }

void end_match(int result, const int* winners, int num_winners, const int* losers, int num_losers) {
    WorldState* w = get_world();
    for (int i = 0; i < 2; ++i) {
        w->winner_flags[i] = -1;
        w->dq_flags[i] = -1;
        if (PlayerRecord* p = get_player(i)) {
            p->dq_frames = 0;
            p->dq_start_frame = 0;
        }
    }
    // Wins are counted for live local matches; a replay would count the same match again.
    bool local_live = get_client_state()->replay_mode == 0 && get_client_state()->game_type == 0;
    for (int k = 0; k < num_winners; ++k) {
        int i = winners[k];
        if (i < 0 || i >= 2) continue;
        w->winner_flags[i] = i;
        if (local_live) w->wins[i]++;
    }
    for (int k = 0; k < num_losers; ++k) {
        int i = losers[k];
        if (i >= 0 && i < 2) w->dq_flags[i] = i;
    }
    w->result = result;
    w->game_over = 1;
    w->ended_frame = w->match_frame;
    // The end of the match is announced once; the announcement reads the flags above.
    if (get_client_state()->game_type == 0) w->winner_announce = result;
}

int decide_winner() {
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    const MatchRules* r = get_match_rules();
    int n = w->num_players;
    int dq = 0;
    if (dq_or_dojo())
        for (int i = 0; i < n; ++i) dq += get_player(i)->disqualified ? 1 : 0;
    if (w->match_frame >= r->matchframes) {
        // Compared without fractions, so 1200.9 and 1200.2 make a draw.
        int s0 = truncated_score(0);
        bool all_equal = true;
        for (int i = 1; i < n; ++i)
            if (truncated_score(i) != s0) all_equal = false;
        if (all_equal && n > 1) {
            for (int i = 0; i < 2; ++i) w->winner_flags[i] = w->dq_flags[i] = -1;
            for (int i = 0; i < n; ++i) get_player(i)->dq_frames = get_player(i)->dq_start_frame = 0;
            w->result = 1;
            w->game_over = 1;
            w->ended_frame = w->match_frame;
            if (c->game_type == 0) w->winner_announce = 1;
        } else if (n == 2) {
            int winner = truncated_score(0) > truncated_score(1) ? 0 : 1;
            int loser = 1 - winner;
            end_match(0, &winner, 1, &loser, 1);
        } else {
            // A lone player also ends here, as a draw needs more than one, and wins with no loser
            // listed.
            int winner = 0;
            end_match(0, &winner, 1, nullptr, 0);
        }
    }
    if (!w->game_over && dq_or_dojo()) {
        for (int i = 0; i < n && i < 2; ++i) {
            // dq_flags doubles as a note that this player was already handled, so the marker and
            // the relaxing happen once.
            if (!get_player(i)->disqualified || w->dq_flags[i] == i) continue;
            set_impact_marker(get_world(), i, 0);
            if (c->selected_player == i) c->selected_player = -1;
            relax_player(i);
            w->dq_flags[i] = i;
            w->winner_flags[i] = -1;
        }
        // With two players one disqualification ends the match; if both are out, there is no
        // winner and both are losers.
        if (dq >= n - 1) list_winners(2);
    }
    if (w->game_over) w->turn_frame = 0;
    return w->game_over;
}

int apply_server_result() {
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    if (dq_or_dojo()) {
        for (int i = 0; i < w->num_players && i < 2; ++i) {
            if (server_result.dq_frame[i] < 0 || server_result.dq_frame[i] != w->match_frame) continue;
            PlayerRecord* p = get_player(i);
            // Copied first, because set_impact_marker takes its position from dq_position.
            for (int k = 0; k < 3; ++k) w->dq_position[i][k] = server_result.dq_position[i][k];
            set_impact_marker(get_world(), i, 0);
            p->disqualified = 1;
            relax_player(i);
            if (c->selected_player == i) c->selected_player = -1;
            w->dq_flags[i] = i;
        }
    }
    // The frame must match exactly; until it does, the result stays stored and 0 is returned.
    if (!server_result.arrived || server_result.frame != w->match_frame) return 0;
    end_match(server_result.result, server_result.winners, server_result.num_winners, server_result.losers,
              server_result.num_losers);
    for (int i = 0; i < w->num_players && i < 2 && !server_result.keep_player_values; ++i) {
        get_player(i)->injury = server_result.injury[i];
        get_player(i)->score = server_result.score[i];
    }
    // Set after end_match, which may have written its own announcement, so the server's value
    // stands.
    w->winner_announce = server_result.winner_value;
    c->result_count++;
    return 1;
}
