// Stances, placement and the moves that act on a whole fighter.
#include <cmath>
#include <cstring>
#include "match/world/match_rules.h"
#include "match/world/physics.h"
#include "match/world/physics_handles.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "match/world/world_build_internal.h"
#include "shell/base/text_helpers.h"

// Looks for a slot with the same name first and for an empty one second, so saving under a known
// name replaces that stance. Returns 1 when neither is found.
int save_stance(int player, const char* name) {
    PlayerRecord* p = get_player(player);
    if (!p || !name || !p->body[0]) return 1;
    Stance* slot = nullptr;
    for (int i = 0; i < NUM_STANCES && !slot; ++i)
        if (get_stance(i)->name[0] && strcmp(get_stance(i)->name, name) == 0) slot = get_stance(i);
    for (int i = 0; i < NUM_STANCES && !slot; ++i)
        if (!get_stance(i)->name[0]) slot = get_stance(i);
    if (!slot) return 1;
    for (int b = 0; b < NUM_BODIES; ++b) {
        const dReal* pos = dBodyGetPosition(p->body[b]);
        const dReal* q = dBodyGetQuaternion(p->body[b]);
        // Stored as world coordinates, just as the fighter stands; apply_stance does the shifting.
        for (int k = 0; k < 3; ++k) slot->position[b][k] = pos[k];
        for (int k = 0; k < 4; ++k) slot->quaternion[b][k] = q[k];
    }
    n_strncpyz(slot->name, name, sizeof slot->name);
    return 0;
}

// The three coordinates are not treated alike: x and z are added to the saved positions, while y
// is the place the stomach ends up at. Nothing is changed when the slot is empty, the fighter is
// not built or a coordinate is out of bounds.
int apply_stance(int stance, int player, double x, double y, double z) {
    Stance* s = get_stance(stance);
    PlayerRecord* p = get_player(player);
    double at[3] = {x, y, z};
    if (!s || !s->name[0] || !p || !p->body[0] || !physics_in_world(at, 3)) return 1;
    for (int j = 0; j < NUM_JOINTS; ++j) {
        // A motor with target speed 0 works as a brake: it resists turning with at most this
        // force, so the fighter holds the stance loosely.
        dJointSetHingeParam(p->hinge[j], dParamFMax, 5);
        dJointSetHingeParam(p->hinge[j], dParamVel, 0);
    }
    // With the stomach saved at y 0.3 and 0.5 asked for, the shift is 0.2 and each body moves by
    // that much, which keeps the stance's shape.
    double y_shift = y - s->position[BODY_STOMACH][1];
    for (int b = 0; b < NUM_BODIES; ++b) {
        dBodyID body = p->body[b];
        dBodySetPosition(body, s->position[b][0] + x, s->position[b][1] + y_shift, s->position[b][2] + z);
        dBodySetQuaternion(body, s->quaternion[b]);
        dBodySetLinearVel(body, 0, 0, 0);
        dBodySetAngularVel(body, 0, 0, 0);
        dBodySetForce(body, 0, 0, 0);
        dBodySetTorque(body, 0, 0, 0);
    }
    // place_players reads this to put the fighter back into the same stance.
    p->stance_slot = stance;
    return 0;
}

// Brings the head to the given point and shifts the other bodies by the same offset. Rotations and
// velocities stay as they are.
int move_player(int player, double x, double y, double z) {
    PlayerRecord* p = get_player(player);
    double at[3] = {x, y, z};
    if (!p || !p->body[0] || !physics_in_world(at, 3)) return 1;
    const dReal* head = dBodyGetPosition(p->body[BODY_HEAD]);
    // Worked out before the loop, because `head` points at the body's live position, which changes
    // once the head itself is moved.
    double d[3] = {x - head[0], y - head[1], z - head[2]};
    for (int b = 0; b < NUM_BODIES; ++b) {
        const dReal* pos = dBodyGetPosition(p->body[b]);
        dBodySetPosition(p->body[b], pos[0] + d[0], pos[1] + d[1], pos[2] + d[2]);
    }
    return 0;
}

// Turns each body in place, mirrors the positions through the world's z axis, then uses
// move_player to bring the head back to where it was. place_players calls it with 180 degrees.
int turn_player_around(int player, double degrees) {
    PlayerRecord* p = get_player(player);
    if (!p || !p->body[0] || !std::isfinite(degrees)) return 1;
    const dReal* h = dBodyGetPosition(p->body[BODY_HEAD]);
    // A copy, since the pointer from ODE would follow the head through the loop.
    double head[3] = {h[0], h[1], h[2]};
    dMatrix3 turn;
    dRFromAxisAndAngle(turn, 0, 0, 1, degrees * M_PI / 180.0);
    for (int b = 0; b < NUM_BODIES; ++b) {
        dMatrix3 R;
        // With the turn on the left it acts about the world's z axis, not the body's own.
        dMultiply0_333(R, turn, dBodyGetRotation(p->body[b]));
        dBodySetRotation(p->body[b], R);
        const dReal* pos = dBodyGetPosition(p->body[b]);
        // Negating x and y is a half turn about the z axis without any sine or cosine, so no
        // rounding creeps in.
        dBodySetPosition(p->body[b], -pos[0], -pos[1], pos[2]);
    }
    return move_player(player, head[0], head[1], head[2]);
}

// Turns a body about the vertical line through `point`, angle in radians; height is kept. About
// the origin, a body at (1, 0) turned by a quarter goes to (0, 1).
void rotate_body_about_point(dBodyID body, const dReal* point, double angle) {
    dMatrix3 turn, R;
    dRFromAxisAndAngle(turn, 0, 0, 1, angle);
    dMultiply0_333(R, turn, dBodyGetRotation(body));
    dBodySetRotation(body, R);
    const dReal* pos = dBodyGetPosition(body);
    double rel[3] = {pos[0] - point[0], pos[1] - point[1], pos[2] - point[2]};
    double c = cos(angle), s = sin(angle);
    dBodySetPosition(body, point[0] + c * rel[0] - s * rel[1], point[1] + s * rel[0] + c * rel[1], pos[2]);
}

int rotate_player(int player, double degrees) {
    PlayerRecord* p = get_player(player);
    if (!p || !p->body[0] || !std::isfinite(degrees)) return 1;
    const dReal* h = dBodyGetPosition(p->body[BODY_HEAD]);
    dReal head[3] = {h[0], h[1], h[2]};
    for (int b = 0; b < NUM_BODIES; ++b) rotate_body_about_point(p->body[b], head, degrees * M_PI / 180.0);
    return 0;
}

// Puts the first two fighters at their starting places, in the order stance, hinges, rotation. The
// places come from the rules' explicit positions if engage_set is 1, otherwise from distance,
// height and rotation. Fighters beyond the second are not touched.
void place_players() {
    const MatchRules* rules = get_match_rules();
    WorldState* world = get_world();
    int n = world->num_players;
    double pos[2][3] = {{0, 0, 0}, {0, 0, 0}};
    double rotation[2] = {0, 0};
    bool engage = rules->engage_set == 1;
    if (engage) {
        for (int i = 0; i < n && i < 2; ++i) {
            for (int k = 0; k < 3; ++k) pos[i][k] = rules->engage_position[i][k];
            rotation[i] = rules->engage_rotation[i][2];
        }
    } else {
        double distance = rules->engagedistance == 0 ? 100 : rules->engagedistance;
        // Half the distance in world units: 100 gives 0.5, so the two stand at y 0.5 and -0.5, one
        // unit apart.
        double d = distance * 0.005;
        // Height 1 means no shift, 11 gives 0.1, and 0 gives -0.01.
        double height = rules->engageheight == 0 ? -0.01 : 0.01 * (rules->engageheight - 1);
        pos[0][1] = d;
        pos[1][1] = -d;
        // With two fighters the second is turned to face the first; engagerotation is then added
        // to both.
        rotation[1] = n == 2 ? 180 : 0;
        for (int i = 0; i < 2; ++i) {
            rotation[i] += rules->engagerotation;
            pos[i][2] = height;
        }
    }
    for (int i = 0; i < n && i < 2; ++i) {
        PlayerRecord* p = get_player(i);
        apply_stance(p->stance_slot, i, pos[i][0], pos[i][1], pos[i][2]);
        // Done before the rotation, which carries the whole fighter along and so does not alter
        // how its bodies stand to each other.
        reattach_player_hinges(i);
        if (rotation[i] == 0) continue;
        // The exact half turn serves only the default layout with no extra rotation. Other angles
        // go through rotate_player, which turns about the head.
        if (!engage && n == 2 && rotation[0] == 0 && rotation[1] == 180) turn_player_around(i, rotation[i]);
        else rotate_player(i, rotation[i]);
    }
}

// Records how a hinge sits between its two bodies, in the first body's frame, so that
// reattach_player_hinges can rebuild it wherever the fighter stands by then. It has to run while
// the hinge is attached and the bodies stand as built.
void remember_hinge_frame(int slot, int joint, const double axis[3]) {
    PlayerRecord* p = get_player(slot);
    HingeFrame& f = hinge_frame(slot, joint);
    dBodyID a = dJointGetBody(p->hinge[joint], 0);
    dBodyID b = dJointGetBody(p->hinge[joint], 1);
    // -1 means the hinge's body is not one of this fighter's; reattach_player_hinges skips such a
    // frame.
    f.body_a = f.body_b = -1;
    for (int k = 0; k < NUM_BODIES; ++k) {
        if (p->body[k] == a) f.body_a = k;
        if (p->body[k] == b) f.body_b = k;
    }
    if (!a) return;
    dVector3 anchor, local, local_axis, rel;
    dJointGetHingeAnchor(p->hinge[joint], anchor);
    dBodyGetPosRelPoint(a, anchor[0], anchor[1], anchor[2], local);
    dBodyVectorFromWorld(a, axis[0], axis[1], axis[2], local_axis);
    for (int k = 0; k < 3; ++k) {
        f.local_anchor[k] = local[k];
        f.local_axis[k] = local_axis[k];
    }
    if (!b) return;
    const dReal* pb = dBodyGetPosition(b);
    dBodyGetPosRelPoint(a, pb[0], pb[1], pb[2], rel);
    for (int k = 0; k < 3; ++k) f.rel_position[k] = rel[k];
    dQuaternion q;
    // Gives the inverse of a's rotation times b's, that is b as seen from a. Multiplying a's
    // rotation by it later gives b's built rotation again.
    dQMultiply1(q, dBodyGetQuaternion(a), dBodyGetQuaternion(b));
    for (int k = 0; k < 4; ++k) f.rel_quaternion[k] = q[k];
}

// Works only on hinges that have lost both bodies; a hinge with a body still attached is left
// alone, so calling it twice does no more than calling it once.
void reattach_player_hinges(int player) {
    PlayerRecord* p = get_player(player);
    if (!p || !p->body[0]) return;
    for (int j = 0; j < NUM_JOINTS; ++j) {
        dJointID hinge = p->hinge[j];
        if (!hinge || dJointGetBody(hinge, 0) || dJointGetBody(hinge, 1)) continue;
        const HingeFrame& f = hinge_frame(player, j);
        if (f.body_a < 0 || f.body_b < 0) continue;
        dBodyID a = p->body[f.body_a];
        dBodyID b = p->body[f.body_b];
        // The hinge takes its zero angle from the bodies as they are when the axis is set: for that
        // moment body_b stands where it stood against body_a when the fighter was built.
        dVector3 saved_pos;
        dQuaternion saved_q, built_q;
        const dReal* bp = dBodyGetPosition(b);
        // Copied, because the pointer shows the live position and b is about to be moved.
        for (int k = 0; k < 3; ++k) saved_pos[k] = bp[k];
        for (int k = 0; k < 4; ++k) saved_q[k] = dBodyGetQuaternion(b)[k];
        dVector3 built_pos;
        dBodyGetRelPointPos(a, f.rel_position[0], f.rel_position[1], f.rel_position[2], built_pos);
        dQMultiply0(built_q, dBodyGetQuaternion(a), f.rel_quaternion);
        dBodySetPosition(b, built_pos[0], built_pos[1], built_pos[2]);
        dBodySetQuaternion(b, built_q);
        // Attaching comes before axis and anchor, since ODE stores both relative to the bodies
        // attached at that moment.
        dJointAttach(hinge, a, b);
        dVector3 anchor, axis;
        dBodyGetRelPointPos(a, f.local_anchor[0], f.local_anchor[1], f.local_anchor[2], anchor);
        dBodyVectorToWorld(a, f.local_axis[0], f.local_axis[1], f.local_axis[2], axis);
        dJointSetHingeAxis(hinge, axis[0], axis[1], axis[2]);
        dJointSetHingeAnchor(hinge, anchor[0], anchor[1], anchor[2]);
        set_hinge_stops(hinge, p->joint_state_rec[j].range_lo, p->joint_state_rec[j].range_hi);
        // b returns to its present pose, and the hinge now measures its angle from the built pose,
        // which is what the recorded stops refer to.
        dBodySetPosition(b, saved_pos[0], saved_pos[1], saved_pos[2]);
        dBodySetQuaternion(b, saved_q);
    }
}

// Opens both stops before setting the new ones, so that a new end never meets the other's old one.
// Going from 1..2 to -1..0 directly, the high stop 0 would lie below the low stop 1. Each end is
// held within a full turn, and a non-finite one becomes 0.
void set_hinge_stops(dJointID hinge, double lo, double hi) {
    // Stops far outside a turn would pull the bodies apart without end.
    dJointSetHingeParam(hinge, dParamLoStop, -dInfinity);
    dJointSetHingeParam(hinge, dParamHiStop, dInfinity);
    dJointSetHingeParam(hinge, dParamHiStop, physics_clamp(hi, kStop));
    dJointSetHingeParam(hinge, dParamLoStop, physics_clamp(lo, kStop));
}

// Adds drag for the next step. Linear drag grows with speed, angular drag with its cube, which
// keeps the sign and hardly touches slow spins. With the default factors and mass 2, a speed of 10
// gives a force of -0.02 and a spin of 10 a torque of -0.02, but a spin of 1 only -0.00002.
void damp_body(dBodyID body, const dReal* v, const dReal* w, double a, double b) {
    dMass m;
    dBodyGetMass(body, &m);
    dBodyAddForce(body, -a * m.mass * v[0], -a * m.mass * v[1], -a * m.mass * v[2]);
    dBodyAddTorque(body, -w[0] * w[0] * w[0] * b * m.mass, -w[1] * w[1] * w[1] * b * m.mass,
                   -w[2] * w[2] * w[2] * b * m.mass);
}

void damp_body_default(dBodyID body, const dReal* v, const dReal* w) { damp_body(body, v, w, 0.001, 0.00001); }

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
void geom_world_pose(dGeomID geom, dReal pos[3], dReal rot[12]) {
    // A geom held in a transform: its pose is the transform's pose times its own.
    dGeomID outer = geom;
    dGeomID inner = nullptr;
    if (dGeomGetClass(geom) == dGeomTransformClass) inner = dGeomTransformGetGeom(geom);
    const dReal* op = dGeomGetPosition(outer);
    const dReal* oR = dGeomGetRotation(outer);
    if (!inner) {
        for (int k = 0; k < 3; ++k) pos[k] = op[k];
        for (int k = 0; k < 12; ++k) rot[k] = oR[k];
        return;
    }
    const dReal* ip = dGeomGetPosition(inner);
    const dReal* iR = dGeomGetRotation(inner);
    dVector3 rel;
    // The inner offset is in the transform's frame, so it is turned by the outer rotation before
    // being added.
    dMultiply0_331(rel, oR, ip);
    for (int k = 0; k < 3; ++k) pos[k] = op[k] + rel[k];
    dMultiply0_333(rot, oR, iR);
}

// Gives the body rotation R and shifts it so that the sphere's centre stays put in the world. With
// the offset (1, 0, 0), the body unrotated at the origin and a quarter turn about z, the centre
// would go to (0, 1, 0); the body moves to (1, -1, 0) and the centre is back at (1, 0, 0).
void rotate_body_keeping_geom(dBodyID body, dGeomID geom, const dMatrix3 R) {
    // geom: a sphere inside a transform attached to body; its offset is in the body's frame.
    const dReal* gp = dGeomGetPosition(geom);
    const dReal* bp = dBodyGetPosition(body);
    dVector3 world_geom;
    // Must be taken before the rotation is set; the same call afterwards shows how far the centre
    // has swung.
    dBodyGetRelPointPos(body, gp[0], gp[1], gp[2], world_geom);
    dBodySetRotation(body, R);
    dVector3 moved;
    dBodyGetRelPointPos(body, gp[0], gp[1], gp[2], moved);
    dBodySetPosition(body, bp[0] + world_geom[0] - moved[0], bp[1] + world_geom[1] - moved[1],
                     bp[2] + world_geom[2] - moved[2]);
}
