/*
 * Turns requests for joint states and grips into ODE motor settings and hinges. A request is first
 * stored as pending on the player's record, and apply_pending_changes later moves it into the
 * simulation. Reading a joint's state prefers the pending request and otherwise infers the state
 * from the motor itself. Closing a hand changes its size; the hinge that holds something is made
 * from a contact by make_grip_joint. Ghost players get copies of the real players' grip hinges.
 */
#include "match/world/joint_states.h"
#include <initializer_list>
#include <cmath>
#include "match/world/env_objects.h"
#include "match/world/physics.h"
#include "match/world/players.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"   // joint spheres live in geom transforms

namespace {

// An index from a line, a script or a key: 0 <= player < players built, 0 <= joint < 20.
PlayerRecord* checked_player(int player) {
    if (player < 0 || player >= get_players_created()) return nullptr;
    PlayerRecord* p = get_player(player);
    return p && p->body[0] ? p : nullptr;
}
bool joint_ok(int joint) { return joint >= 0 && joint < NUM_JOINTS; }
bool hand_ok(int hand) { return hand == BODY_L_HAND || hand == BODY_R_HAND; }

struct StateParams {
    int state;
    double velocity_sign;   // times the joint's velocity
    double force_scale;     // times |strength| (forward and back use strength as it is)
};
// With strength 30 and velocity 10, both within the clamps, forward sets the motor to -10 with
// force limit 30, back to 10 with 30, hold to 0 with about 10, and relax to 0 with 0.
// get_joint_state relies on these signs to read the state back.
constexpr StateParams STATE_TABLE[] = {
    {JS_FORWARD, -1.0, 1.0},
    {JS_BACK, 1.0, 1.0},
    {JS_HOLD, 0.0, 0.33333334},
    {JS_RELAX, 0.0, 0.0},
};

void reset_sphere_radius(int player, int joint) {
    PlayerRecord* p = get_player(player);
    dGeomID sphere = dGeomTransformGetGeom(p->joint_geom[joint]);
    float radius = joint_def_radius(player, joint);
    if (sphere && physics_size_ok(radius)) dGeomSphereSetRadius(sphere, radius);
}

}  // namespace

// A pending request wins over the motor. Otherwise the sign of the motor velocity gives forward or
// back, and a zero velocity reads as hold or relax by the force limit. A joint whose defined
// velocity is 0 therefore reads as hold after forward is applied, as long as its strength is not
// 0.
int get_joint_state(int player, int joint) {
    PlayerRecord* p = checked_player(player);
    if (!p || !joint_ok(joint)) return JS_NONE;
    if (p->pending_joint_state[joint]) return p->pending_joint_state[joint];
    dReal vel = dJointGetHingeParam(p->hinge[joint], dParamVel);
    dReal fmax = dJointGetHingeParam(p->hinge[joint], dParamFMax);
    if (vel < 0) return JS_FORWARD;
    if (vel > 0) return JS_BACK;
    return fmax != 0 ? JS_HOLD : JS_RELAX;
}

// Returns -1 when refused, 1 when the same state is already pending and 0 when a new one is
// stored. joint_changes goes up in both accepted cases, so it counts requests and not real
// differences. A fracture blocks the change; a dismembered joint is not refused here.
int change_joint_state(int player, int joint, int state) {
    PlayerRecord* p = checked_player(player);
    if (!p || !joint_ok(joint) || state < JS_FORWARD || state > JS_RELAX) return -1;
    if (p->joint_state_rec[joint].broken == BREAK_FRACTURE) return -1;
    p->joint_changes++;
    if (p->pending_joint_state[joint] == state) return 1;
    p->pending_joint_state[joint] = state;
    return 0;
}

int set_all_joint_states(int player, int state) {
    PlayerRecord* p = checked_player(player);
    if (!p || state < JS_FORWARD || state > JS_RELAX) return 1;
    for (int j = 0; j < NUM_JOINTS; ++j) {
        if (p->joint_state_rec[j].broken == BREAK_FRACTURE) continue;
        p->joint_changes++;
        p->pending_joint_state[j] = state;
    }
    return 0;
}

// Stricter than change_joint_state: a break of either kind refuses the change, and so does a
// running game. The cycle and toggle functions ask this first.
bool may_change_joint(int player, int joint) {
    PlayerRecord* p = checked_player(player);
    return p && joint_ok(joint) && !is_game_running() && p->joint_state_rec[joint].broken == 0;
}

int cycle_joint_state(int backwards, int player, int joint) {
    if (!may_change_joint(player, joint)) return 1;
    // The slots fit states numbered 1 to 4 as forward, back, hold, relax, with slot 0 for no
    // state. From hold, NEXT gives relax and PREV gives back; both tables wrap round at the ends.
    static constexpr int NEXT[5] = {JS_FORWARD, JS_BACK, JS_HOLD, JS_RELAX, JS_FORWARD};
    static constexpr int PREV[5] = {JS_FORWARD, JS_RELAX, JS_FORWARD, JS_BACK, JS_HOLD};
    int state = get_joint_state(player, joint);
    if (state < 0 || state > 4) state = 0;
    change_joint_state(player, joint, backwards ? PREV[state] : NEXT[state]);
    return 0;
}

int toggle_hold_relax(int player, int joint) {
    if (!may_change_joint(player, joint)) return 1;
    change_joint_state(player, joint, get_joint_state(player, joint) == JS_HOLD ? JS_RELAX : JS_HOLD);
    return 0;
}

int toggle_forward_back(int player, int joint) {
    if (!may_change_joint(player, joint)) return 1;
    change_joint_state(player, joint, get_joint_state(player, joint) == JS_FORWARD ? JS_BACK : JS_FORWARD);
    return 0;
}

// Writes straight to the motor, past the pending slot and the fracture test. An unknown state
// matches no row, so the motor is left alone and the call still returns 0.
int apply_joint_state(int player, int joint, int state) {
    PlayerRecord* p = checked_player(player);
    if (!p || !joint_ok(joint)) return 1;
    const JointDef* def = player_joint_def(player, joint);
    if (!def) return 1;
    for (const StateParams& row : STATE_TABLE) {
        if (row.state != state) continue;
        // A motor's force limit bounds both directions; a negative one would invert the bounds.
        double strength = fabs(physics_clamp(def->strength, kStrength));
        dJointSetHingeParam(p->hinge[joint], dParamVel, row.velocity_sign * physics_clamp(def->velocity, kVelocity));
        dJointSetHingeParam(p->hinge[joint], dParamFMax, row.force_scale * strength);
        if (state == JS_RELAX) reset_sphere_radius(player, joint);
    }
    return 0;
}

float get_joint_strength(int player, int joint) {
    const JointDef* def = player_joint_def(player, joint);
    return def ? def->strength : 0.0f;
}

float get_joint_velocity(int player, int joint) {
    const JointDef* def = player_joint_def(player, joint);
    return def ? def->velocity : 0.0f;
}

// Returns 1 for a bad hand or a geom of another class, but 0 when a size was refused, so 0 does
// not prove that the hand changed.
int set_hand_grip_size(int player, int hand, int closed) {
    PlayerRecord* p = checked_player(player);
    const BodyDef* def = player_body_def(player, hand);
    if (!p || !hand_ok(hand) || !def || !p->body_geom[hand]) return 1;
    const float* s = closed ? def->alt_sides : def->sides;
    dGeomID geom = p->body_geom[hand];
    // A size the engine would refuse leaves the hand as it is.
    switch (dGeomGetClass(geom)) {
    case dSphereClass:
        if (physics_size_ok(s[0])) dGeomSphereSetRadius(geom, s[0]);
        break;
    case dBoxClass:
        if (physics_size_ok(s[0]) && physics_size_ok(s[1]) && physics_size_ok(s[2]))
            dGeomBoxSetLengths(geom, s[0], s[1], s[2]);
        break;
    case dCapsuleClass:
        if (physics_size_ok(s[0]) && physics_size_ok(s[1])) dGeomCapsuleSetParams(geom, s[0], s[1]);
        break;
    default: return 1;
    }
    return 0;
}

// The hand takes its new size at once, while the grip itself waits in the pending field until
// apply_pending_changes runs.
int set_grip_state(int player, int hand, int state) {
    PlayerRecord* p = checked_player(player);
    if (!p || !hand_ok(hand) || state < GRIP_OPEN || state > GRIP_RELEASED) return 1;
    (hand == BODY_L_HAND ? p->pending_grip_left : p->pending_grip_right) = state;
    set_hand_grip_size(player, hand, state == GRIP_CLOSED);
    return 0;
}

int toggle_grip(int player, int hand) {
    PlayerRecord* p = checked_player(player);
    if (!p || !hand_ok(hand) || is_game_running()) return 1;
    int& pending = hand == BODY_L_HAND ? p->pending_grip_left : p->pending_grip_right;
    pending = pending == GRIP_CLOSED ? GRIP_RELEASED : GRIP_CLOSED;
    set_hand_grip_size(player, hand, pending == GRIP_CLOSED);
    return 0;
}

void refresh_hand_sizes() {
    for (int i = 0; i < get_players_created(); ++i) {
        PlayerRecord* p = checked_player(i);
        if (!p) continue;
        for (int hand : {BODY_L_HAND, BODY_R_HAND}) {
            int pending = hand == BODY_L_HAND ? p->pending_grip_left : p->pending_grip_right;
            int grip = hand == BODY_L_HAND ? p->grip_left : p->grip_right;
            set_hand_grip_size(i, hand, pending == GRIP_CLOSED || (pending == 0 && grip == GRIP_CLOSED));
        }
    }
}

void apply_pending_changes() {
    for (int i = 0; i < get_players_created(); ++i) {
        PlayerRecord* p = checked_player(i);
        if (!p || p->disabled) continue;
        for (int j = 0; j < NUM_JOINTS; ++j) {
            if (!p->pending_joint_state[j]) continue;
            apply_joint_state(i, j, p->pending_joint_state[j]);
            p->pending_joint_state[j] = 0;
        }
        for (int hand : {BODY_L_HAND, BODY_R_HAND}) {
            int& pending = hand == BODY_L_HAND ? p->pending_grip_left : p->pending_grip_right;
            int& grip = hand == BODY_L_HAND ? p->grip_left : p->grip_right;
            if (!pending) continue;
            grip = pending;
            if (grip == GRIP_CLOSED) {
                set_hand_grip_size(i, hand, 1);
            } else {
                set_hand_grip_size(i, hand, 0);
                if (p->grip_joint[hand]) dJointDestroy(p->grip_joint[hand]);
                p->grip_joint[hand] = nullptr;
                p->grip_target[hand] = -1;
            }
        }
        // Cleared here because the hand loop reads these fields without resetting them; left set,
        // the same grip change would be carried out again on the next call.
        p->pending_grip_left = p->pending_grip_right = 0;
    }
}

// A negative other_player means other_part is an environment object index; otherwise it is a body
// part of that player. Grips on players return false even when the hinge was made, so the result
// does not tell whether a grip exists.
bool make_grip_joint(int player, int other_player, int hand, int other_part, const dContactGeom& contact) {
    PlayerRecord* p = checked_player(player);
    if (!p || !hand_ok(hand)) return false;
    // A hand holds one thing at a time. Touching the object it already holds still returns true,
    // so the continuing contact is treated as part of the grip.
    if (p->grip_joint[hand])
        return other_player < 0 && p->grip_target[hand] >= 0 && p->grip_target[hand] == other_part;
    dBodyID other_body = nullptr;
    bool object = other_player < 0;
    if (object) {
        if (other_part < 0 || other_part >= MAX_ENV_OBJECTS) return false;
        if (get_world_def()->env_objects[other_part].flag & ENV_FLAG_NO_GRIP) return false;
        EnvObject* obj = get_world()->ghost_mode ? get_env_object_copy(other_part) : get_env_object(other_part);
        if (!obj) return false;
        other_body = obj->body;
        p->grip_target[hand] = other_part;
    } else {
        PlayerRecord* other = checked_player(other_player);
        const BodyDef* def = player_body_def(other_player, other_part);
        if (!other || !def || other_part >= NUM_BODIES) return false;
        if (def->flag & BODY_FLAG_NO_GRIP) return false;
        other_body = other->body[other_part];
        p->grip_target[hand] = -1;
    }
    dBodyID hand_body = p->body[hand];
    dJointID joint = dJointCreateHinge(get_physics_world(), nullptr);
    // The bodies are attached before the anchor is set, because ODE stores the anchor and axis
    // relative to the attached bodies.
    dJointAttach(joint, hand_body, other_body);
    if (object) {
        const dReal* R = dBodyGetRotation(hand_body);
        dJointSetHingeAnchor(joint, contact.pos[0], contact.pos[1], contact.pos[2]);
        dJointSetHingeAxis(joint, R[0], R[1], R[2]);
    } else {
        const dReal* a = dBodyGetPosition(hand_body);
        const dReal* b = dBodyGetPosition(other_body);
        dJointSetHingeAnchor(joint, (a[0] + b[0]) * 0.5, (a[1] + b[1]) * 0.5, (a[2] + b[2]) * 0.5);
    }
    // With ODE's default motor velocity of 0, this force limit brakes turning about the hinge
    // instead of driving it.
    dJointSetHingeParam(joint, dParamFMax, 100);
    // ODE keeps this pointer and writes through it when the world steps, so the feedback must live
    // as long as the joint.
    dJointSetFeedback(joint, &p->grip_feedback[hand]);
    p->grip_joint[hand] = joint;
    return object;
}

void copy_grips_to_ghost(int player, int ghost) {
    PlayerRecord* p = checked_player(player);
    PlayerRecord* g = checked_player(ghost);
    if (!p || !g) return;
    int n = get_world()->num_players;
    for (int hand : {BODY_L_HAND, BODY_R_HAND}) {
        dJointID joint = p->grip_joint[hand];
        if (!joint || g->grip_joint[hand]) continue;
        dVector3 anchor, axis;
        dJointGetHingeAnchor(joint, anchor);
        dJointGetHingeAxis(joint, axis);
        dBodyID held = dJointGetBody(joint, 1);
        const GeomInfo* info = held ? static_cast<const GeomInfo*>(dBodyGetData(held)) : nullptr;
        dBodyID ghost_held = nullptr;
        if (info && info->kind == GEOM_BODY && info->player >= 0 && info->player < n) {
            // Ghost records follow the real ones: with two players, a hold on player 1 maps to
            // record 3.
            PlayerRecord* copy = get_player(n + info->player);
            ghost_held = copy ? copy->body[info->index] : nullptr;
        } else if (info && info->kind == GEOM_ENV_OBJECT) {
            EnvObject* obj = get_env_object_copy(info->index);
            ghost_held = obj ? obj->body : nullptr;
        }
        if (held && !ghost_held) continue;   // never join a ghost to a real body
        g->grip_target[hand] = p->grip_target[hand];
        dJointID copy = dJointCreateHinge(get_physics_world(), nullptr);
        dJointAttach(copy, g->body[hand], ghost_held);
        // Anchor and axis are world coordinates, so the ghost bodies must already stand where the
        // real ones do; otherwise the copied hinge would keep the offset between them.
        dJointSetHingeAnchor(copy, anchor[0], anchor[1], anchor[2]);
        dJointSetHingeAxis(copy, axis[0], axis[1], axis[2]);
        dJointSetHingeParam(copy, dParamFMax, dJointGetHingeParam(joint, dParamFMax));
        dJointSetHingeParam(copy, dParamVel, dJointGetHingeParam(joint, dParamVel));
        dJointSetFeedback(copy, &g->grip_feedback[hand]);
        g->grip_joint[hand] = copy;
    }
}
