// Starting and ending the ghost preview, and copying a fighter's whole physical state onto its ghost.
#include "match/turn/ghost_preview.h"

#include "match/host.h"
#include "match/world/env_objects.h"
#include "match/world/joint_states.h"
#include "match/world/physics_handles.h"
#include "match/world/players.h"
#include "match/world/world_build.h"

#include <initializer_list>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // joint spheres live in geom transforms

namespace {

int slots_in_use()
{
    const int created = get_players_created();
    const int wanted = 2 * get_world()->num_players;
    return created < wanted ? created : wanted;
}

void disable_blood_drops()
{
    for (int i = 0; i < NUM_BLOOD_DROPS; ++i) {
        if (dBodyID body = get_blood_body(i)) dBodyDisable(body);
    }
}

// Everything real stops; the ghost space starts from a clean sheet of grips.
void freeze_real_world()
{
    for (int i = 0; i < slots_in_use(); ++i) disable_player(i);
    disable_blood_drops();
    disable_env_objects();
}

dGeomID inner_sphere(dGeomID transform)
{
    if (transform == nullptr || dGeomGetClass(transform) != dGeomTransformClass) return nullptr;
    dGeomID inner = dGeomTransformGetGeom(transform);
    return inner != nullptr && dGeomGetClass(inner) == dSphereClass ? inner : nullptr;
}

bool hinge_detached(dJointID hinge)
{
    return dJointGetBody(hinge, 0) == nullptr && dJointGetBody(hinge, 1) == nullptr;
}

// Attaches the ghost's hinge between the ghost's own bodies that match the real hinge's bodies.
void attach_like(dJointID ghost_hinge, dJointID real_hinge, const PlayerRecord& real, const PlayerRecord& ghost)
{
    dBodyID ends[2] = {nullptr, nullptr};
    for (int e = 0; e < 2; ++e) {
        dBodyID body = dJointGetBody(real_hinge, e);
        for (int b = 0; b < NUM_BODIES && body != nullptr; ++b) {
            if (real.body[b] == body) ends[e] = ghost.body[b];
        }
    }
    if (ends[0] == nullptr && ends[1] == nullptr) return;
    dJointAttach(ghost_hinge, ends[0], ends[1]);
    dVector3 anchor;
    dVector3 axis;
    dJointGetHingeAnchor(real_hinge, anchor);
    dJointGetHingeAxis(real_hinge, axis);
    dJointSetHingeAxis(ghost_hinge, axis[0], axis[1], axis[2]);
    dJointSetHingeAnchor(ghost_hinge, anchor[0], anchor[1], anchor[2]);
}

void copy_joints(const PlayerRecord& p, PlayerRecord& g)
{
    for (int j = 0; j < NUM_JOINTS; ++j) {
        dJointID real = p.hinge[j];
        dJointID copy = g.hinge[j];
        if (real == nullptr || copy == nullptr) continue;
        g.joint_state_rec[j].broken = p.joint_state_rec[j].broken;
        g.joint_state_rec[j].crush_mark = p.joint_state_rec[j].crush_mark;
        const bool real_detached = hinge_detached(real);
        if (real_detached && !hinge_detached(copy)) {
            dJointAttach(copy, nullptr, nullptr);  // dismembered: the ghost's limb comes off too
        } else if (!real_detached && hinge_detached(copy)) {
            attach_like(copy, real, p, g);  // intact again after a new match: the ghost's limb goes back
        }
        // The real hinge's stops carry a fracture's broken range or the normal one.
        const dReal lo = dJointGetHingeParam(real, dParamLoStop);
        const dReal hi = dJointGetHingeParam(real, dParamHiStop);
        dJointSetHingeParam(copy, dParamLoStop, -dInfinity);
        dJointSetHingeParam(copy, dParamHiStop, dInfinity);
        dJointSetHingeParam(copy, dParamHiStop, hi);
        dJointSetHingeParam(copy, dParamLoStop, lo);
        dJointSetHingeParam(copy, dParamFMax, dJointGetHingeParam(real, dParamFMax));
        dJointSetHingeParam(copy, dParamVel, dJointGetHingeParam(real, dParamVel));
        dGeomID real_sphere = inner_sphere(p.joint_geom[j]);
        dGeomID ghost_sphere = inner_sphere(g.joint_geom[j]);
        if (real_sphere != nullptr && ghost_sphere != nullptr) {
            dGeomSphereSetRadius(ghost_sphere, dGeomSphereGetRadius(real_sphere));
        }
        g.hinge_feedback[j] = p.hinge_feedback[j];
        g.pending_joint_state[j] = p.pending_joint_state[j];
    }
}

void copy_bodies(const PlayerRecord& p, PlayerRecord& g)
{
    for (int b = 0; b < NUM_BODIES; ++b) {
        if (p.body[b] != nullptr && g.body[b] != nullptr) copy_body_state(p.body[b], g.body[b]);
    }
}

// Whether any grip joint ties one of this ghost copy's bodies to another body.
bool held_by_a_ghost(int ghost)
{
    PlayerRecord* g = get_player(ghost);
    if (g == nullptr || g->body[0] == nullptr) return false;
    const int n = get_world()->num_players;
    for (int i = 0; i < n && i < MAX_PLAYERS; ++i) {
        PlayerRecord* other = get_player(n + i);
        if (other == nullptr || other == g) continue;
        for (dJointID grip : {other->grip_joint[BODY_L_HAND], other->grip_joint[BODY_R_HAND]}) {
            if (grip == nullptr) continue;
            for (int b = 0; b < NUM_BODIES; ++b) {
                if (dJointGetBody(grip, 1) == g->body[b] || dJointGetBody(grip, 0) == g->body[b]) return true;
            }
        }
    }
    return false;
}

// Starts the preview of the given real players (null entry: not previewed).
void start_preview(const bool previewed[MAX_PLAYERS], int mode)
{
    WorldState* w = get_world();
    const int n = w->num_players;
    freeze_real_world();
    for (int i = 0; i < n && i < MAX_PLAYERS; ++i) {
        if (PlayerRecord* g = get_player(n + i)) g->ghost_hidden = previewed[i] ? 0 : 1;
        destroy_grip_joints(n + i);
    }
    for (int i = 0; i < n && i < MAX_PLAYERS; ++i) {
        if (previewed[i]) enable_player(n + i);
    }
    enable_ghost_env_objects();
    w->ghost_position = 0;
    w->ghost_mode = mode;
    // Hidden copies get the real state too: a previewed hand may hold one, and the engine then moves it.
    for (int i = 0; i < n && i < MAX_PLAYERS; ++i) copy_player_to_ghost(i, n + i, mode);
    copy_env_to_ghost();
    for (int i = 0; i < n && i < MAX_PLAYERS; ++i) {
        if (previewed[i]) copy_grips_to_ghost(i, n + i);
    }
    // A hidden copy held by a previewed hand moves with it, so it takes part in full (still not drawn).
    for (int i = 0; i < n && i < MAX_PLAYERS; ++i) {
        if (!previewed[i] && held_by_a_ghost(n + i)) enable_player(n + i);
    }
    w->game_paused = 0;
}

}  // namespace

int copy_player_to_ghost(int player, int ghost, int)
{
    PlayerRecord* p = get_player(player);
    PlayerRecord* g = get_player(ghost);
    if (p == nullptr || g == nullptr || p == g || p->body[0] == nullptr || g->body[0] == nullptr) return 1;
    g->grip_left = p->grip_left;
    g->grip_right = p->grip_right;
    g->pending_grip_left = p->pending_grip_left != 0 ? p->pending_grip_left : p->grip_left;
    g->pending_grip_right = p->pending_grip_right != 0 ? p->pending_grip_right : p->grip_right;
    set_hand_grip_size(ghost, BODY_L_HAND, g->pending_grip_left == GRIP_CLOSED);
    set_hand_grip_size(ghost, BODY_R_HAND, g->pending_grip_right == GRIP_CLOSED);
    for (int k = 0; k < 8; ++k) g->ghost_values[k] = p->ghost_values[k];
    copy_bodies(*p, *g);
    copy_joints(*p, *g);
    return 0;
}

void ghost_one(int player)
{
    bool previewed[MAX_PLAYERS] = {};
    if (player >= 0 && player < MAX_PLAYERS && player < get_world()->num_players) previewed[player] = true;
    start_preview(previewed, 1);
}

void ghost_both()
{
    ghost_store_complete = 0;
    bool previewed[MAX_PLAYERS] = {};
    for (int i = 0; i < MAX_PLAYERS && i < get_world()->num_players; ++i) previewed[i] = true;
    start_preview(previewed, 2);
}

void ghost_off()
{
    WorldState* w = get_world();
    const int n = w->num_players;
    w->ghost_position = 0;
    w->ghost_mode = 0;
    for (int i = 0; i < n && i < MAX_PLAYERS; ++i) {
        destroy_grip_joints(n + i);  // a ghost's grip must not pull on a disabled copy
        disable_player(n + i);
    }
    for (int i = 0; i < n && i < MAX_PLAYERS; ++i) enable_player(i);
    match_host()->enable_live_blood_drops();
    enable_env_objects();
    disable_ghost_env_objects();
    w->game_paused = 1;
}

void start_ghost_preview(int all_players)
{
    clear_ghost_store();
    if (all_players) {
        ghost_both();
    } else {
        ghost_one(get_client_state()->selected_player);
    }
}

void end_ghost_preview()
{
    if (get_world()->ghost_mode != 0) ghost_off();
}

void refresh_ghost(int clear_store)
{
    if (clear_store) clear_ghost_store();
    WorldState* w = get_world();
    if (w->ghost_mode == 0) return;
    const int shown = w->ghost_mode;
    ghost_off();
    if (shown == 2) {
        ghost_both();
    } else {
        ghost_one(get_client_state()->selected_player);
    }
}
