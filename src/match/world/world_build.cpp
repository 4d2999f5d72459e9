/*
 * Turns a world definition into ODE bodies, geoms and hinges, and takes the result down again. A
 * build first tries to reuse the standing world; failing that it destroys it, stores the
 * definition as the one in use, then creates ground planes, fighters, ghost copies, environment
 * objects, blood drops and the pick ray. Geoms and bodies point at records in the fixed geom info
 * array, so that array is emptied before a build and after the spaces are destroyed.
 */
#include "match/world/world_build.h"
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "match/world/contacts.h"
#include "match/world/env_objects.h"
#include "match/world/match_rules.h"
#include "match/world/physics.h"
#include "match/world/physics_handles.h"
#include "match/world/players.h"
#include "match/world/world_build_internal.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"   // geom transforms hold the joint spheres

namespace {

// True from the moment the world, spaces and contact group exist, so world_exists already answers
// true while build_world is still adding fighters.
bool built = false;
// Kept outside the player records, so the memset in create_player and destroy_world leaves it
// alone.
HingeFrame hinge_frames[NUM_SLOTS][NUM_JOINTS];

// A definition value that would make the engine abort falls back to the built-in row.
float checked_size(float v, float builtin, const char* what, int slot, int row) {
    if (physics_size_ok(v)) return v;
    float fallback = physics_size_ok(builtin) ? builtin : 0.1f;
    fprintf(stderr, "create_player bad %s %g on row %i of player %i, using %g\n", what, v, row, slot, fallback);
    return fallback;
}

// Checks just the sides the shape uses, so a bad value in an unused side prints no warning: a
// sphere takes one, a capsule two (radius, length) and a box three, with 0 in the rest.
void body_sizes(const BodyDef& def, const BodyDef& builtin, int slot, float out[3]) {
    out[0] = checked_size(def.sides[0], builtin.sides[0], "size", slot, def.index);
    out[1] = def.shape == SHAPE_SPHERE ? 0 : checked_size(def.sides[1], builtin.sides[1], "size", slot, def.index);
    out[2] = def.shape == SHAPE_BOX ? checked_size(def.sides[2], builtin.sides[2], "size", slot, def.index) : 0;
}

// NaN and infinity become 0 and other values are clamped, so 2500 gives 1000 and -3 stays -3.
double checked_coord(double v) { return std::isfinite(v) ? fmax(-1000.0, fmin(1000.0, v)) : 0.0; }

// The record of one of a fighter's geoms: a body (kind GEOM_BODY) or a joint sphere (GEOM_JOINT).
GeomInfo* fighter_geom_info(PlayerRecord* p, int slot, int kind, int index, int joint, int part) {
    GeomInfo* info = append_geom_info();
    if (!info) return nullptr;
    info->owner = p;
    info->player = slot;
    info->kind = kind;
    info->index = index;
    info->joint = joint;
    info->part = part;
    info->friction = 0.3;
    info->bounce = 0.1;
    return info;
}

}  // namespace

HingeFrame& hinge_frame(int slot, int joint) { return hinge_frames[slot][joint]; }
bool world_exists() { return built; }

int build_world(const WorldDef& def) {
    if (!physics_started() && physics_start() != 0) return 1;
    if (built && rebuild_in_place(def)) {
        if (&def != get_world_def()) *get_world_def() = def;
        return 0;
    }
    if (built) destroy_world();
    WorldDef* in_use = get_world_def();
    // Stored before any fighter is made: the rest of the build reads in_use, and
    // compute_player_masses looks its densities up through player_body_def.
    if (&def != in_use) *in_use = def;
    PhysicsHandles& h = physics_handles();
    clear_geom_infos();
    set_players_created(0);

    h.world = dWorldCreate();
    dWorldSetCFM(h.world, 0.2);
    dWorldSetERP(h.world, 0.1);
    const float* g = get_match_rules()->gravity;
    dWorldSetGravity(h.world, g[0], g[1], g[2]);
    h.space = dHashSpaceCreate(nullptr);
    h.ghost_space = dHashSpaceCreate(nullptr);
    h.contact_group = dJointGroupCreate(0);
    built = true;

    double ground_friction = std::isfinite(in_use->ground_friction) && in_use->ground_friction >= 0
                                 ? in_use->ground_friction : 10000.0;
    dSpaceID spaces[2] = {h.space, h.ghost_space};
    for (int s = 0; s < 2; ++s) {
        h.ground[s] = dCreatePlane(spaces[s], 0, 0, 1, 0);
        // The array was emptied above, so the two ground records are its first entries and need no
        // null test.
        GeomInfo* info = append_geom_info();
        info->kind = GEOM_GROUND;
        info->friction = ground_friction;
        info->bounce = 0.1;
        dGeomSetData(h.ground[s], info);
        dGeomSetCategoryBits(h.ground[s], collide::GROUND);
        // ODE pairs two geoms when either one's category meets the other's collide bits, so the
        // plane needs none of its own: whatever should touch it carries GROUND in its mask.
        dGeomSetCollideBits(h.ground[s], 0);
    }

    WorldState* world = get_world();
    int n = world->num_players >= 1 && world->num_players <= MAX_PLAYERS ? world->num_players : 2;
    world->num_players = n;
    const unsigned categories[2] = {collide::PLAYER0, collide::PLAYER1};
    const unsigned masks[2] = {collide::MASK_PLAYER0, collide::MASK_PLAYER1};
    const unsigned ghost_categories[2] = {collide::GHOST0, collide::GHOST1};
    const unsigned ghost_masks[2] = {collide::MASK_GHOST0, collide::MASK_GHOST1};
    for (int i = 0; i < n; ++i) {
        double off[3];
        build_offset(i, off);
        create_player(in_use->body_defs[i], in_use->joint_defs[i], i, default_player_name(i), h.space, off[0],
                      off[1], off[2], categories[i], masks[i]);
        // Set after create_player, which zeroes the record.
        get_player(i)->team_colour = team_colour_id(i);
    }
    for (int i = 0; i < n; ++i) {
        double off[3];
        build_offset(i, off);
        // Ghost copies follow the real players directly: with two players they take slots 2 and 3,
        // with one player slot 1.
        int slot = n + i;
        create_player(in_use->body_defs[slot], in_use->joint_defs[slot], slot, default_player_name(i),
                      h.ghost_space, off[0], off[1], off[2], ghost_categories[i], ghost_masks[i]);
        PlayerRecord* ghost = get_player(slot);
        ghost->team_colour = team_colour_id(i);
        ghost->is_ghost_copy = 1;
        disable_player(slot);
    }

    for (int i = 0; i < NUM_STANCES; ++i) get_stance(i)->name[0] = 0;
    // Tables are compared by address, not by content. When the slots share one table a single INIT
    // stance is saved and stance_slot stays 0 from the cleared records; otherwise each real player
    // saves its own, INIT0 and INIT1, and points at it.
    bool shared = true;
    for (int i = 1; i < MAX_PLAYER_SLOTS; ++i)
        if (in_use->body_defs[i] != in_use->body_defs[0]) shared = false;
    if (shared) {
        save_stance(0, "INIT");
    } else {
        for (int i = 0; i < n; ++i) {
            char name[16];
            snprintf(name, sizeof name, "INIT%d", i);
            save_stance(i, name);
            get_player(i)->stance_slot = i;
        }
    }

    create_env_objects();

    for (int i = 0; i < NUM_BLOOD_DROPS; ++i) {
        dBodyID body = dBodyCreate(h.world);
        dMass m;
        dMassSetBoxTotal(&m, 0.1, 1, 1, 1);
        dBodySetMass(body, &m);
        dBodySetPosition(body, 0, 10, i + 1);
        dGeomID geom = dCreateSphere(h.space, 0.1);
        GeomInfo* info = append_geom_info();
        if (info) {
            info->kind = GEOM_BLOOD;
            info->blood_index = i;
            info->index = i;
            info->friction = ground_friction;
            info->bounce = 3.0;
        }
        dGeomSetData(geom, info);
        dBodySetData(body, info);
        dGeomSetCategoryBits(geom, collide::BLOOD);
        dGeomSetCollideBits(geom, collide::MASK_BLOOD);
        dGeomSetBody(geom, body);
        // A drop that is not flying costs the frame's collision nothing: body and geom off until it is thrown.
        dBodyDisable(body);
        dGeomDisable(geom);
        h.blood_body[i] = body;
        h.blood_geom[i] = geom;
    }

    h.pick_ray = dCreateRay(nullptr, 100);
    // With both masks 0 the ray passes no category test against the other geoms, so the space's
    // collision pass yields no pairs for it. Being in the space, it is freed with it.
    dGeomSetCategoryBits(h.pick_ray, 0);
    dGeomSetCollideBits(h.pick_ray, 0);
    dSpaceAdd(h.space, h.pick_ray);
    // Comes last, when the whole world has been created; destroy_world drops this memory first.
    remember_built_world(*in_use);
    return 0;
}

int create_player(const BodyDef* body_defs, const JointDef* joint_defs, int slot, const char* name,
                  dSpaceID space, double x, double y, double z, unsigned category, unsigned collide_mask) {
    PlayerRecord* p = get_player(slot);
    if (!p || !body_defs || !joint_defs) return 1;
    PhysicsHandles& h = physics_handles();
    // The looks belong to the player, not to its bodies: a rebuilt world keeps them.
    const CustomsRecord looks = p->customs;
    // The handles are overwritten without being destroyed, so the slot must hold no live bodies,
    // geoms or hinges at this point.
    memset(p, 0, sizeof *p);
    p->customs = looks;
    p->index = slot;
    p->collide_bits = collide_mask;
    p->focus_body = p->hover_body = NUM_BODIES;
    // Zero would name environment object 0.
    for (int b = 0; b < NUM_BODIES; ++b) p->grip_target[b] = -1;
    set_player_name(slot, name);

    for (int b = 0; b < NUM_BODIES && body_defs[b].name; ++b) {
        const BodyDef& def = body_defs[b];
        dBodyID body = dBodyCreate(h.world);
        p->body[b] = body;
        GeomInfo* info = fighter_geom_info(p, slot, GEOM_BODY, b, body_to_joint(b), b);
        dBodySetData(body, info);
        dBodySetPosition(body, checked_coord(def.pos[0] + x), checked_coord(def.pos[1] + y),
                         checked_coord(def.pos[2] + z));
        float s[3];
        body_sizes(def, BUILTIN_BODIES[b], slot, s);
        dGeomID geom = nullptr;
        switch (def.shape) {
        case SHAPE_SPHERE: geom = dCreateSphere(space, s[0]); break;
        case SHAPE_BOX: geom = dCreateBox(space, s[0], s[1], s[2]); break;
        case SHAPE_CAPSULE: geom = dCreateCapsule(space, s[0], s[1]); break;
        default: fprintf(stderr, "create_player body %i of player %i has no shape %i\n", b, slot, def.shape);
        }
        p->body_geom[b] = geom;
        // A body with an unknown shape stays without a geom, which makes compute_player_masses
        // return 1 and leaves total_mass at 0.
        if (!geom) continue;
        // Whether a body may touch the ground comes from the built-in row, not from the definition
        // passed in.
        unsigned bits = collide_mask | (BUILTIN_BODIES[b].ground_contact ? collide::GROUND : 0);
        dGeomSetCollideBits(geom, bits);
        bool limb_end = b == BODY_R_HAND || b == BODY_L_HAND || b == BODY_R_FOOT || b == BODY_L_FOOT;
        // Hands and feet also carry the bits of their own mask, which lets them pair with the
        // fighter's own body. For player 0 the category is 1 | 50 = 51; its other parts have 50 in
        // their mask, and 51 & 50 is not 0, while a plain part's 1 & 50 is.
        dGeomSetCategoryBits(geom, limb_end ? (category | collide_mask) : category);
        dGeomSetBody(geom, body);
        dGeomSetData(geom, info);
    }

    for (int j = 0; j < NUM_JOINTS; ++j) {
        dGeomID transform = dCreateGeomTransform(space);
        p->joint_geom[j] = transform;
        dGeomSetCollideBits(transform, collide_mask | collide::GROUND);
        dGeomSetCategoryBits(transform, category);
        dJointID hinge = dJointCreateHinge(h.world, nullptr);
        p->hinge[j] = hinge;
        // ODE writes each step's forces through this pointer, so the player record must stay at
        // its address while the hinge lives.
        dJointSetFeedback(hinge, &p->hinge_feedback[j]);
        dJointSetHingeParam(hinge, dParamFudgeFactor, 0.05);
        dJointSetHingeParam(hinge, dParamStopERP, 0.1);
        dJointSetHingeParam(hinge, dParamCFM, 0.5);
        dJointSetHingeParam(hinge, dParamStopCFM, 0.5);
    }

    // Joint spheres, in the fixed walk order of the joint-to-body table.
    static constexpr int SPHERE_ORDER[NUM_JOINTS] = {
        JOINT_NECK, JOINT_CHEST, JOINT_LUMBAR, JOINT_ABS, JOINT_L_GLUTE, JOINT_R_GLUTE, JOINT_L_HIP,
        JOINT_R_HIP, JOINT_R_ANKLE, JOINT_L_ANKLE, JOINT_R_KNEE, JOINT_L_KNEE, JOINT_L_PECS, JOINT_R_PECS,
        JOINT_L_SHOULDER, JOINT_R_SHOULDER, JOINT_L_ELBOW, JOINT_R_ELBOW, JOINT_L_WRIST, JOINT_R_WRIST};
    for (int j : SPHERE_ORDER) {
        const JointDef& jd = joint_defs[j];
        int b = joint_sphere_body(j);
        dGeomID transform = p->joint_geom[j];
        // The transform owns its sphere and destroys it with itself, which is what lets
        // dSpaceDestroy clear both.
        dGeomTransformSetCleanup(transform, 1);
        dGeomTransformSetInfo(transform, 1);
        float radius = checked_size(jd.radius, BUILTIN_JOINTS[j].radius, "joint radius", slot, j);
        // A geom held by a transform must not be in a space itself.
        dGeomID sphere = dCreateSphere(nullptr, radius);
        dGeomTransformSetGeom(transform, sphere);
        const dReal* bp = dBodyGetPosition(p->body[b]);
        // The sphere's position is relative to its body: a joint at z 1.5 on a body at z 1.4 gives
        // 0.1. Both positions go through checked_coord, so they are clamped alike.
        dGeomSetPosition(sphere, checked_coord(jd.pos[0] + x) - bp[0], checked_coord(jd.pos[1] + y) - bp[1],
                         checked_coord(jd.pos[2] + z) - bp[2]);
        // The index field holds the body that carries the sphere, the joint field the joint
        // itself; joint 3 becomes part 24, after the 21 bodies.
        GeomInfo* info = fighter_geom_info(p, slot, GEOM_JOINT, b, j, NUM_BODIES + j);
        dGeomSetData(transform, info);
        dGeomSetData(sphere, info);
        dGeomSetBody(transform, p->body[b]);
        const float* r = body_defs[b].rot;
        if (r[0] != 0 || r[1] != 0 || r[2] != 0) {
            dMatrix3 R;
            dRFromEulerAngles(R, r[0], r[1], r[2]);
            rotate_body_keeping_geom(p->body[b], sphere, R);
        }
    }
    for (int foot : {BODY_R_FOOT, BODY_L_FOOT}) {
        const float* r = body_defs[foot].rot;
        if (r[0] == 0 && r[1] == 0 && r[2] == 0) continue;
        int ankle = foot == BODY_R_FOOT ? JOINT_R_ANKLE : JOINT_L_ANKLE;
        dMatrix3 R;
        dRFromEulerAngles(R, r[0], r[1], r[2]);
        rotate_body_keeping_geom(p->body[foot], dGeomTransformGetGeom(p->joint_geom[ankle]), R);
    }

    for (int j = 0; j < NUM_JOINTS; ++j) {
        const JointDef& jd = joint_defs[j];
        int a = jd.body_a >= 0 && jd.body_a < NUM_BODIES ? jd.body_a : BUILTIN_JOINTS[j].body_a;
        int b = jd.body_b >= 0 && jd.body_b < NUM_BODIES ? jd.body_b : BUILTIN_JOINTS[j].body_b;
        // Attached only after the bodies have been turned, and before any axis or anchor is set:
        // ODE stores those relative to the attached bodies and takes their pose at that time as
        // angle zero.
        dJointAttach(p->hinge[j], p->body[a], p->body[b]);
    }
    for (int j = 0; j < NUM_JOINTS; ++j) {
        const JointDef& jd = joint_defs[j];
        dJointID hinge = p->hinge[j];
        double axis[3] = {jd.axis[0], jd.axis[1], jd.axis[2]};
        // 1e-8 is a squared length, so an axis shorter than 0.0001 counts as none: (0.00005, 0, 0)
        // gives 2.5e-9 and is replaced.
        if (!physics_finite(axis, 3) || axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2] < 1e-8) {
            fprintf(stderr, "create_player joint %i of player %i has no axis, using the built-in one\n", j, slot);
            for (int k = 0; k < 3; ++k) axis[k] = BUILTIN_JOINTS[j].axis[k];
        }
        dJointSetHingeAxis(hinge, axis[0], axis[1], axis[2]);
        set_hinge_stops(hinge, jd.range_lo, jd.range_hi);
        dJointSetHingeAnchor(hinge, checked_coord(jd.pos[0] + x), checked_coord(jd.pos[1] + y),
                             checked_coord(jd.pos[2] + z));
        JointRecord& rec = p->joint_state_rec[j];
        rec.range_hi = jd.range_hi;
        rec.range_lo = jd.range_lo;
        rec.broken_range_hi = jd.broken_range_hi;
        rec.broken_range_lo = jd.broken_range_lo;
        rec.broken = 0;
        rec.crush_mark = 0;
        remember_hinge_frame(slot, j, axis);
    }

    compute_player_masses(slot);
    // Raised here but not lowered, so making a lower slot again keeps the higher ones counted for
    // destroy_world's grip pass.
    if (slot + 1 > get_players_created()) set_players_created(slot + 1);
    p->pending_grip_left = p->pending_grip_right = 0;
    p->grip_left = p->grip_right = 0;
    return 0;
}

// Weighs each body from the sizes its geom really has, so fallback sizes from create_player count
// too. A missing geom or body, another geom class or a mass out of range returns 1 at once:
// total_mass then keeps its old value, while bodies earlier in the loop may already have new
// masses.
int compute_player_masses(int player) {
    PlayerRecord* p = get_player(player);
    if (!p) return 1;
    double total = 0;
    for (int b = 0; b < NUM_BODIES; ++b) {
        dGeomID geom = p->body_geom[b];
        if (!geom || !p->body[b]) return 1;
        const BodyDef* def = player_body_def(player, b);
        double density = def && physics_in_range(def->density, kDensity) ? def->density : BUILTIN_BODIES[b].density;
        dMass m;
        dMassSetZero(&m);
        switch (dGeomGetClass(geom)) {
        case dSphereClass: dMassSetSphere(&m, density, dGeomSphereGetRadius(geom)); break;
        case dBoxClass: {
            dVector3 s;
            dGeomBoxGetLengths(geom, s);
            dMassSetBox(&m, density, s[0], s[1], s[2]);
            break;
        }
        case dCapsuleClass: {
            dReal r, len;
            dGeomCapsuleGetParams(geom, &r, &len);
            dMassSetCapsule(&m, density, 2, r, len);
            break;
        }
        default: return 1;
        }
        if (!physics_mass_ok(m.mass)) {
            fprintf(stderr, "compute_player_masses body %i of player %i mass %g out of range\n", b, player, m.mass);
            return 1;
        }
        // The engine checks every mass it is given; one that is already the body's is not given again.
        dMass current;
        dBodyGetMass(p->body[b], &current);
        if (std::memcmp(&current, &m, sizeof m) != 0) dBodySetMass(p->body[b], &m);
        total += m.mass;
    }
    p->total_mass = total;
    return 0;
}

void destroy_world() {
    if (!built) return;
    forget_built_world();
    PhysicsHandles& h = physics_handles();
    destroy_env_objects();
    for (int i = 0; i < get_players_created(); ++i) destroy_grip_joints(i);
    // The bodies of ghost copies and blood drops are not walked here; they go with dWorldDestroy.
    for (int i = 0; i < get_world()->num_players && i < NUM_SLOTS; ++i) {
        PlayerRecord* p = get_player(i);
        for (int b = 0; b < NUM_BODIES; ++b)
            if (p->body[b]) dBodyDestroy(p->body[b]);
    }
    dJointGroupDestroy(h.contact_group);
    dSpaceDestroy(h.space);   // destroys the geoms it holds, transforms with their spheres
    dSpaceDestroy(h.ghost_space);
    dWorldDestroy(h.world);   // and every body and joint left in it
    memset(&h, 0, sizeof h);
    clear_geom_infos();
    set_players_created(0);
    clear_impacts();
    // Covers the full four slots, whatever num_players says, and keeps each slot's looks.
    for (int i = 0; i < NUM_SLOTS; ++i) {
        PlayerRecord* p = get_player(i);
        const CustomsRecord looks = p->customs;
        memset(p, 0, sizeof *p);
        p->customs = looks;
    }
    built = false;
}
