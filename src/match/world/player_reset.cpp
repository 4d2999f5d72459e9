// Enabling, relaxing and resetting whole fighters.
#include <initializer_list>
#include <cstring>
#include "match/world/joint_states.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "match/world/world_build_internal.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"   // joint spheres live in geom transforms

namespace {
// A slot counts as built once its first body exists. The functions below use this to refuse an
// index out of range or a fighter without bodies before touching any engine handle.
PlayerRecord* built_player(int i) {
    PlayerRecord* p = i < get_players_created() ? get_player(i) : nullptr;
    return p && p->body[0] ? p : nullptr;
}

// Bodies, body geoms and joint spheres of a built player switched on or off together.
int set_player_enabled(int i, bool on) {
    PlayerRecord* p = built_player(i);
    if (!p) return 1;
    for (int b = 0; b < NUM_BODIES; ++b) {
        if (on) dBodyEnable(p->body[b]);
        else dBodyDisable(p->body[b]);
        // A body may have no geom of its own, so this one is tested before use.
        if (!p->body_geom[b]) continue;
        if (on) dGeomEnable(p->body_geom[b]);
        else dGeomDisable(p->body_geom[b]);
    }
    for (int j = 0; j < NUM_JOINTS; ++j) {
        if (on) dGeomEnable(p->joint_geom[j]);
        else dGeomDisable(p->joint_geom[j]);
    }
    p->disabled = on ? 0 : 1;
    return 0;
}
}  // namespace

int enable_player(int i) { return set_player_enabled(i, true); }
int disable_player(int i) { return set_player_enabled(i, false); }

// With speed and force limit both 0 the motors do nothing and the hinges swing freely within their
// stops.
int relax_player(int i) {
    PlayerRecord* p = built_player(i);
    if (!p) return 1;
    for (int j = 0; j < NUM_JOINTS; ++j) {
        dJointSetHingeParam(p->hinge[j], dParamVel, 0);
        dJointSetHingeParam(p->hinge[j], dParamFMax, 0);
    }
    return 0;
}

// Needs only a valid slot, not a built fighter, so stale grip records can be cleared as well.
int destroy_grip_joints(int i) {
    PlayerRecord* p = get_player(i);
    if (!p) return 1;
    for (int b = 0; b < NUM_BODIES; ++b) {
        if (p->grip_joint[b]) dJointDestroy(p->grip_joint[b]);
        // Clearing the handle keeps a second call from destroying the same joint again.
        p->grip_joint[b] = nullptr;
        p->grip_target[b] = -1;
    }
    return 0;
}

void destroy_all_grip_joints() {
    for (int i = 0; i < get_players_created(); ++i) destroy_grip_joints(i);
}

// Clears what a match has left on each built fighter, ghosts included: scores, injuries, breaks,
// emotes, impacts and grips. Positions are not touched; place_players sets those and also
// reattaches hinges that lost their bodies.
void reset_players() {
    for (int i = 0; i < get_players_created(); ++i) {
        PlayerRecord* p = built_player(i);
        if (!p) continue;
        p->emote_text[0] = 0;
        p->emote_shown = 0;
        p->emote_duration = p->emote_expiry = p->emote_frame = 0;
        p->injury = p->score = 0;
        p->break_count = 0;
        p->sound_counter = 0;
        p->ground_impact_sum = p->head_impact_sum = 0;
        p->disqualified = 0;
        p->dq_start_frame = p->dq_last_frame = p->dq_frames = 0;
        p->joint_changes = p->grip_changes = 0;
        p->rx_flags = 0;
        memset(p->part_hit, 0, sizeof p->part_hit);
        memset(p->pending_joint_state, 0, sizeof p->pending_joint_state);
        for (int b = 0; b < NUM_BODIES; ++b) {
            if (!p->body_geom[b]) continue;
            // Only parts whose built-in definition allows it get the ground bit, while joint
            // spheres further down always get it.
            unsigned bits = p->collide_bits | (BUILTIN_BODIES[b].ground_contact ? collide::GROUND : 0);
            dGeomSetCollideBits(p->body_geom[b], bits);
        }
        for (int j = 0; j < NUM_JOINTS; ++j) {
            JointRecord& rec = p->joint_state_rec[j];
            rec.blood_timer = 0;
            rec.blood_distance = 0;
            rec.broken = 0;
            rec.break_kind = 0;
            rec.crush_mark = 0;
            memset(&p->hinge_feedback[j], 0, sizeof p->hinge_feedback[j]);
            // Puts the joint's recorded range back on the hinge, whatever stops it had in between.
            set_hinge_stops(p->hinge[j], rec.range_lo, rec.range_hi);
            // The joint's geom is a transform; the radius belongs to the sphere inside it.
            dGeomID sphere = dGeomTransformGetGeom(p->joint_geom[j]);
            float radius = joint_def_radius(i, j);
            // A missing definition gives radius 0, which is below the smallest allowed size, so
            // the sphere then keeps the radius it has.
            if (sphere && physics_size_ok(radius)) dGeomSphereSetRadius(sphere, radius);
            dGeomSetCollideBits(p->joint_geom[j], p->collide_bits | collide::GROUND);
        }
        p->pending_grip_left = p->pending_grip_right = 0;
        p->grip_left = p->grip_right = 0;
        set_hand_grip_size(i, BODY_L_HAND, 0);
        set_hand_grip_size(i, BODY_R_HAND, 0);
        destroy_grip_joints(i);
        // Comes last, once the sphere radii and hand grip sizes have been put back.
        compute_player_masses(i);
    }
}
