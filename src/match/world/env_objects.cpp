/*
 * Builds the objects and hinges a world definition asks for, each as a real copy and a ghost copy
 * in the same slot of parallel arrays. Both copies live in one physics world but in separate
 * collision spaces, and the ghosts stay disabled until a preview enables them. create_env_objects
 * allocates everything, reset_env_objects puts it back to the start pose, and destroy_env_objects
 * releases it. Outside these, real state flows one way into the ghosts, and states received from
 * the server go to the real objects only.
 */
#include "match/world/env_objects.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "match/world/physics.h"
#include "match/world/physics_handles.h"
#include "match/world/world_build_internal.h"

namespace {

EnvObject objects[MAX_ENV_OBJECTS], ghost_objects[MAX_ENV_OBJECTS];
EnvJoint joints[MAX_ENV_JOINTS], ghost_joints[MAX_ENV_JOINTS];
// One flag covers both copies, so a slot is usable only when its real and its ghost version exist.
// Slot numbers equal those in the world definition and may have gaps.
bool object_live[MAX_ENV_OBJECTS], joint_live[MAX_ENV_JOINTS];

void set_rotation(dGeomID geom, const double rot[3]) {
    dMatrix3 R;
    dRFromEulerAngles(R, rot[0], rot[1], rot[2]);
    dGeomSetRotation(geom, R);
}

// The mass of a shape as a total mass; sizes were checked when the object was made.
void shape_mass(dMass* m, int shape, const double* sides, double mass) {
    dMassSetZero(m);
    switch (shape) {
    case SHAPE_SPHERE: dMassSetSphereTotal(m, mass, sides[0]); break;
    case SHAPE_CAPSULE: dMassSetCapsuleTotal(m, mass, 2, sides[0], sides[1]); break;
    default: dMassSetBoxTotal(m, mass, sides[0], sides[1], sides[2]); break;
    }
}

}  // namespace

// Returns nonzero when a size the shape needs is out of range. That check comes before any physics
// object is made, so a failed call leaves nothing to destroy. The position is only stored here;
// reset must follow to place the object.
int EnvObject::create(const EnvObjectDef& def, dSpaceID s, dWorldID w, uint32_t category, uint32_t collide,
                      GeomInfo* record) {
    *this = EnvObject{};
    space = s;
    world = w;
    info = record;
    shape = def.shape <= SHAPE_CAPSULE ? (int)def.shape : (int)SHAPE_BOX;
    for (int k = 0; k < 3; ++k) {
        position[k] = std::isfinite(def.position[k]) ? def.position[k] : 0;
        rot[k] = std::isfinite(def.rot[k]) ? def.rot[k] : 0;
        force[k] = physics_clamp(def.force[k], kForce);
        thrust[k] = physics_clamp(def.thrust[k], kForce);
    }
    // A sphere uses one size, a capsule two and a box three. Only those are checked, so an unused
    // size may hold anything.
    int needed = shape == SHAPE_SPHERE ? 1 : shape == SHAPE_CAPSULE ? 2 : 3;
    for (int k = 0; k < 3; ++k) sides[k] = def.sides[k];
    for (int k = 0; k < needed; ++k) {
        if (physics_in_range(sides[k], kObjectSize)) continue;
        fprintf(stderr, "EnvObject::create size %g out of range\n", sides[k]);
        return 1;
    }
    // A bad mass is replaced by 0.1, whereas a bad size rejects the object.
    mass = physics_in_range(def.mass, kObjectMass) ? def.mass : 0.1;
    memcpy(colour, def.colour, sizeof colour);
    visible = def.visible;
    material = def.material;
    flag = def.flag;
    thrust_frames = def.thrust_frames;
    friction = def.friction;
    bounce = def.bounce;
    category_bits = category;
    collide_bits = collide;
    // A static object gets no body, and the other methods recognise it by the null pointer.
    if (!(flag & ENV_FLAG_STATIC)) body = dBodyCreate(world);
    switch (shape) {
    case SHAPE_SPHERE: geom = dCreateSphere(space, sides[0]); break;
    case SHAPE_CAPSULE: geom = dCreateCapsule(space, sides[0], sides[1]); break;
    default: geom = dCreateBox(space, sides[0], sides[1], sides[2]); break;
    }
    shape_mass(&mass_record, shape, sides, mass);
    set_rotation(geom, rot);
    dGeomSetCategoryBits(geom, category);
    dGeomSetCollideBits(geom, collide);
    // The contact code reads this record back from the geom to learn what was touched.
    dGeomSetData(geom, info);
    if (body) {
        dBodySetLinearVel(body, 0, 0, 0);
        dBodySetAngularVel(body, 0, 0, 0);
        dBodySetData(body, info);
        dGeomSetBody(geom, body);
        dBodySetMass(body, &mass_record);
        dBodyDisable(body);
    }
    dGeomEnable(geom);
    return 0;
}

// Clearing the pointers makes a second call do nothing.
void EnvObject::destroy() {
    if (geom) dGeomDestroy(geom);
    if (body) dBodyDestroy(body);
    geom = nullptr;
    body = nullptr;
}

// Needs a successful create, since geom is used without a check. It leaves the body enabled, so a
// caller that wants it at rest must disable it afterwards.
void EnvObject::reset(const EnvObjectDef& def) {
    for (int k = 0; k < 3; ++k) {
        position[k] = std::isfinite(def.position[k]) ? def.position[k] : 0;
        rot[k] = std::isfinite(def.rot[k]) ? def.rot[k] : 0;
    }
    if (body) {
        dBodySetLinearVel(body, 0, 0, 0);
        dBodySetAngularVel(body, 0, 0, 0);
        dGeomSetBody(geom, body);
        // This is where a mass changed by set_mass reaches the body.
        dBodySetMass(body, &mass_record);
        dBodyEnable(body);
    }
    // Moving the geom also moves the body attached to it, so one path serves both static and
    // movable objects.
    dGeomSetPosition(geom, position[0], position[1], position[2]);
    set_rotation(geom, rot);
    dGeomEnable(geom);
}

// Updates the stored mass only; the body keeps its old one until the next reset. A value out of
// range is reported and changes nothing.
void EnvObject::set_mass(double m) {
    if (!physics_in_range(m, kObjectMass)) {
        fprintf(stderr, "EnvObject::set_mass mass %g out of range\n", m);
        return;
    }
    mass = m;
    shape_mass(&mass_record, shape, sides, mass);
}

void EnvObject::apply_constant_force() {
    if (body) dBodySetForce(body, force[0], force[1], force[2]);
}

// Thrust acts on frames that divide evenly: with thrust_frames 10, on 0, 10, 20 and so on. It
// replaces the body's force for that frame, including a constant force set just before. The test
// for a positive count also prevents a division by zero.
void EnvObject::apply_thrust(int frame) {
    if (body && thrust_frames > 0 && frame % thrust_frames == 0) dBodySetForce(body, thrust[0], thrust[1], thrust[2]);
}

// Zeroes the stored constant force too, so later calls to apply_constant_force push with nothing
// until the field is filled again.
void EnvObject::clear_force() {
    force[0] = force[1] = force[2] = 0;
    if (body) dBodySetForce(body, 0, 0, 0);
}

int EnvJoint::create(const EnvJointDef& d, EnvObject* a, EnvObject* b, dWorldID w, GeomInfo* record) {
    def = d;
    world = w;
    info = record;
    space = a ? a->space : nullptr;
    hinge = dJointCreateHinge(world, nullptr);
    dBodyID ba = a ? a->body : nullptr;
    dBodyID bb = b ? b->body : nullptr;
    // A static first object leaves the hinge holding the second one to the world.
    if (!ba) {
        ba = bb;
        bb = nullptr;
    }
    // Attaching comes before anchor and axis because the hinge stores both relative to its bodies.
    // The bodies must already be in their start pose.
    dJointAttach(hinge, ba, bb);
    reanchor();
    double axis[3] = {d.axis[0], d.axis[1], d.axis[2]};
    // An axis without usable length or direction falls back to x. For example (0, 0, 0.00005) has
    // squared length 2.5e-9, below the limit.
    if (!physics_finite(axis, 3) || axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2] < 1e-8) {
        axis[0] = 1;
        axis[1] = axis[2] = 0;
    }
    dJointSetHingeAxis(hinge, axis[0], axis[1], axis[2]);
    set_hinge_stops(hinge, d.range_lo, d.range_hi);
    // The motor's force limit must not be negative, so the sign of the strength is dropped.
    // Direction comes from the velocity.
    dJointSetHingeParam(hinge, dParamFMax, std::fabs(physics_clamp(d.strength, kStrength)));
    dJointSetHingeParam(hinge, dParamVel, physics_clamp(d.velocity, kVelocity));
    dJointSetHingeParam(hinge, dParamFudgeFactor, 0.05);
    dJointSetHingeParam(hinge, dParamStopERP, 0.1);
    dJointSetHingeParam(hinge, dParamCFM, 0.9);
    dJointSetHingeParam(hinge, dParamStopCFM, 0.9);
    return 0;
}

void EnvJoint::destroy() {
    if (hinge) dJointDestroy(hinge);
    hinge = nullptr;
}

void EnvJoint::reanchor() {
    if (hinge) dJointSetHingeAnchor(hinge, def.anchor[0], def.anchor[1], def.anchor[2]);
}

int create_env_objects() {
    // Makes a rebuild possible without leaking the previous objects and hinges.
    destroy_env_objects();
    const WorldDef* def = get_world_def();
    PhysicsHandles& h = physics_handles();
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        const EnvObjectDef& od = def->env_objects[i];
        if (!od.defined) continue;
        GeomInfo* info = append_geom_info();
        // When no geom record is left, the remaining objects are not built, and the function still
        // returns 0.
        if (!info) break;
        info->kind = GEOM_ENV_OBJECT;
        info->index = i;
        info->friction = od.friction;
        info->bounce = od.bounce;
        bool is_static = od.flag & ENV_FLAG_STATIC;
        uint32_t cat = is_static ? collide::ENV_STATIC : collide::ENV_MOVABLE;
        // Static objects look for no collisions themselves; a contact arises only if the other
        // geom's mask includes ENV_STATIC. Two static objects never collide.
        uint32_t mask = is_static ? 0 : collide::MASK_ENV_MOVABLE;
        uint32_t gcat = is_static ? collide::ENV_STATIC : collide::GHOST_ENV_MOVABLE;
        uint32_t gmask = is_static ? 0 : collide::MASK_GHOST_ENV_MOVABLE;
        if (objects[i].create(od, h.space, h.world, cat, mask, info) != 0) continue;
        // Both copies share one record and so report the same object index. If the ghost fails,
        // the real one is removed, keeping the slots paired.
        if (ghost_objects[i].create(od, h.ghost_space, h.world, gcat, gmask, info) != 0) {
            objects[i].destroy();
            continue;
        }
        objects[i].reset(od);
        ghost_objects[i].reset(od);
        // reset has just enabled the bodies, so they are put to rest again until the enable calls.
        if (objects[i].body) dBodyDisable(objects[i].body);
        if (ghost_objects[i].body) dBodyDisable(ghost_objects[i].body);
        object_live[i] = true;
    }
    for (int i = 0; i < MAX_ENV_JOINTS; ++i) {
        const EnvJointDef& jd = def->env_joints[i];
        if (!jd.defined) continue;
        int a = jd.object_a, b = jd.object_b;
        // The range tests come first because they guard the object_live lookups. A hinge from an
        // object to itself is refused as well.
        if (a < 0 || a >= MAX_ENV_OBJECTS || b < 0 || b >= MAX_ENV_OBJECTS || !object_live[a] || !object_live[b] ||
            a == b) {
            fprintf(stderr, "create_env_objects joint %i joins objects %i and %i that do not exist\n", i, a, b);
            continue;
        }
        GeomInfo* info = append_geom_info();
        if (!info) break;
        info->kind = GEOM_ENV_JOINT;
        info->index = i;
        joints[i].create(jd, &objects[a], &objects[b], h.world, info);
        ghost_joints[i].create(jd, &ghost_objects[a], &ghost_objects[b], h.world, info);
        joint_live[i] = true;
    }
    return 0;
}

void destroy_env_objects() {
    // Hinges go first, while the bodies they connect still exist.
    for (int i = 0; i < MAX_ENV_JOINTS; ++i) {
        if (!joint_live[i]) continue;
        joints[i].destroy();
        ghost_joints[i].destroy();
        joint_live[i] = false;
    }
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        if (!object_live[i]) continue;
        objects[i].destroy();
        ghost_objects[i].destroy();
        object_live[i] = false;
    }
}

void reset_env_objects() {
    WorldDef* def = get_world_def();
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        if (!object_live[i]) continue;
        objects[i].reset(def->env_objects[i]);
        objects[i].clear_force();
        ghost_objects[i].reset(def->env_objects[i]);
        ghost_objects[i].clear_force();
        // Clearing empties the bodies' accumulators; the constant force itself comes back from the
        // definition, or a mod's "force" statement would never act.
        for (int k = 0; k < 3; ++k) {
            const double f = physics_clamp(def->env_objects[i].force[k], kForce);
            objects[i].force[k] = ghost_objects[i].force[k] = f;
        }
        // The ghost copies move only during a preview.
        if (ghost_objects[i].body) dBodyDisable(ghost_objects[i].body);
    }
    // Runs after every object is back in place, since an anchor is stored relative to the bodies'
    // current positions.
    for (int i = 0; i < MAX_ENV_JOINTS; ++i) {
        if (!joint_live[i]) continue;
        joints[i].reanchor();
        ghost_joints[i].reanchor();
    }
    def->env_changed = 0;
}

// list must be one of the two object arrays, as object_live is indexed alongside it. Static
// objects are skipped.
static void set_bodies_enabled(EnvObject* list, bool on) {
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        if (!object_live[i] || !list[i].body) continue;
        if (on) dBodyEnable(list[i].body);
        else dBodyDisable(list[i].body);
    }
}

void enable_env_objects() { set_bodies_enabled(objects, true); }
void disable_env_objects() { set_bodies_enabled(objects, false); }
void enable_ghost_env_objects() { set_bodies_enabled(ghost_objects, true); }
void disable_ghost_env_objects() { set_bodies_enabled(ghost_objects, false); }

void copy_env_to_ghost() {
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        if (!object_live[i] || !objects[i].body || !ghost_objects[i].body) continue;
        copy_body_state(objects[i].body, ghost_objects[i].body);
    }
}

void apply_received_env_states() {
    WorldDef* def = get_world_def();
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        // One bad value skips the whole object for this update, leaving its body as it was.
        EnvObjectDef& od = def->env_objects[i];
        if (!od.defined || !object_live[i] || !objects[i].body) continue;
        // Values from the server: only finite ones reach the body.
        if (!physics_in_world(od.rx_position, 3) || !physics_finite(od.rx_orientation, 4) ||
            !physics_in_world(od.rx_angular_velocity, 3) || !physics_in_world(od.rx_linear_velocity, 3))
            continue;
        double q2 = 0;
        for (double c : od.rx_orientation) q2 += c * c;
        dBodyID body = objects[i].body;
        dBodySetPosition(body, od.rx_position[0], od.rx_position[1], od.rx_position[2]);
        // An all-zero orientation gives no direction to normalise, so the current rotation is kept
        // while position and velocities still apply.
        if (q2 > 1e-12) dBodySetQuaternion(body, od.rx_orientation);
        dBodySetAngularVel(body, od.rx_angular_velocity[0], od.rx_angular_velocity[1], od.rx_angular_velocity[2]);
        dBodySetLinearVel(body, od.rx_linear_velocity[0], od.rx_linear_velocity[1], od.rx_linear_velocity[2]);
    }
    def->env_changed = 0;
}

EnvObject* get_env_object(int i) { return i >= 0 && i < MAX_ENV_OBJECTS && object_live[i] ? &objects[i] : nullptr; }
// Returns the ghost in the same slot, or null when the index is out of range or the slot was not
// built.
EnvObject* get_env_object_copy(int i) {
    return i >= 0 && i < MAX_ENV_OBJECTS && object_live[i] ? &ghost_objects[i] : nullptr;
}
EnvJoint* get_env_joint(int i) { return i >= 0 && i < MAX_ENV_JOINTS && joint_live[i] ? &joints[i] : nullptr; }
EnvJoint* get_env_joint_copy(int i) {
    return i >= 0 && i < MAX_ENV_JOINTS && joint_live[i] ? &ghost_joints[i] : nullptr;
}
