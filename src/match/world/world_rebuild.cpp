// A world built again from the definition it was built from is put back as it was built instead of being
// made anew: every body, geom and hinge returns to its built state, in the engine's own order of lists
// (bodies, joints per body, geoms per space), so it steps exactly as a new one would. Replays, servers and
// every match start rebuild often; making 400 bodies, geoms and joints each time is what made them slow.

#include <cstring>
#include <initializer_list>
#include <vector>

#include "match/world/contacts.h"
#include "match/world/env_objects.h"
#include "match/world/match_rules.h"
#include "match/world/physics_handles.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "match/world/world_build_internal.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"   // joint spheres live in geom transforms

namespace {

constexpr int kHingeParams[] = {dParamVel, dParamFMax, dParamFudgeFactor, dParamBounce, dParamCFM, dParamStopERP,
                                dParamStopCFM};
constexpr int kHingeParamCount = sizeof kHingeParams / sizeof kHingeParams[0];

struct BodyState {
    dBodyID body;
    dReal position[3];
    dQuaternion orientation;
    dMass mass;
    int enabled;
    std::vector<dJointID> joints;   // the body's own list of joints, in the engine's order
};

struct GeomState {
    dGeomID geom;
    dBodyID body;
    int geom_class;
    int enabled;
    unsigned long category, collide;
    dReal size[3];             // radius; box lengths; capsule radius and length
    dReal position[3];         // for geoms on no body
    dMatrix3 rotation;
    dGeomID inner;             // a transform's joint sphere
    dReal inner_radius;
    dReal inner_position[3];
    dMatrix3 inner_rotation;
};

struct JointState {
    dJointID joint;
    dBodyID a, b;
    dVector3 anchor, axis;
    dReal lo, hi;
    dReal params[kHingeParamCount];
    dJointFeedback* feedback;
};

struct BuiltWorld {
    bool valid = false;
    int num_players = 0;
    int players_created = 0;
    WorldDef def{};
    BodyDef bodies[MAX_PLAYER_SLOTS][NUM_BODIES + 1]{};
    JointDef joints[MAX_PLAYER_SLOTS][NUM_JOINTS + 1]{};
    std::vector<BodyState> body_states;
    std::vector<GeomState> geom_states[2];   // per space, in the space's own order
    std::vector<JointState> joint_states;    // in the order they were attached
    std::vector<PlayerRecord> players;
    std::vector<GeomInfo> infos;
    std::vector<Stance> stances;
    std::vector<EnvObject> objects, ghost_objects;
    std::vector<EnvJoint> env_joints, ghost_env_joints;
    std::vector<HingeFrame> hinge_frames;
};

BuiltWorld last;

// Element by element: the many small comparisons are cheaper so than as library calls under the
// sanitizers that the tests and fuzzers run with.
template <class T>
bool same(const T* a, const T* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

bool same_bytes(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

bool same_mass(const dMass& a, const dMass& b)
{
    return a.mass == b.mass && same(a.c, b.c, 4) && same(a.I, b.I, 12);
}


// The definition as far as it shapes the world; the objects' received states are not part of it.
bool same_definition(const WorldDef& def, int num_players)
{
    if (!last.valid || num_players != last.num_players || def.ground_friction != last.def.ground_friction ||
        def.surface_set != last.def.surface_set)
        return false;
    for (int slot = 0; slot < MAX_PLAYER_SLOTS; ++slot) {
        if (def.body_defs[slot] == nullptr || def.joint_defs[slot] == nullptr) return false;
        if (!same_bytes(def.body_defs[slot], last.bodies[slot], sizeof last.bodies[slot])) return false;
        if (!same_bytes(def.joint_defs[slot], last.joints[slot], sizeof last.joints[slot])) return false;
    }
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        EnvObjectDef a = def.env_objects[i], b = last.def.env_objects[i];
        for (EnvObjectDef* o : {&a, &b}) {
            std::memset(o->rx_position, 0, sizeof o->rx_position);
            std::memset(o->rx_orientation, 0, sizeof o->rx_orientation);
            std::memset(o->rx_angular_velocity, 0, sizeof o->rx_angular_velocity);
            std::memset(o->rx_linear_velocity, 0, sizeof o->rx_linear_velocity);
        }
        if (!same_bytes(&a, &b, sizeof a)) return false;
    }
    return same_bytes(def.env_joints, last.def.env_joints, sizeof def.env_joints);
}

// Every body the world holds, in the order the build made them.
std::vector<dBodyID> all_bodies()
{
    std::vector<dBodyID> bodies;
    for (int slot = 0; slot < get_players_created(); ++slot)
        for (dBodyID b : get_player(slot)->body)
            if (b != nullptr) bodies.push_back(b);
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i)
        for (EnvObject* o : {get_env_object(i), get_env_object_copy(i)})
            if (o != nullptr && o->body != nullptr) bodies.push_back(o->body);
    for (int i = 0; i < NUM_BLOOD_DROPS; ++i)
        if (dBodyID b = get_blood_body(i)) bodies.push_back(b);
    return bodies;
}

// Every hinge, in the order the build attached them: each fighter's twenty, then the objects' hinges.
std::vector<dJointID> all_hinges()
{
    std::vector<dJointID> hinges;
    for (int slot = 0; slot < get_players_created(); ++slot)
        for (dJointID j : get_player(slot)->hinge)
            if (j != nullptr) hinges.push_back(j);
    for (int i = 0; i < MAX_ENV_JOINTS; ++i)
        for (EnvJoint* j : {get_env_joint(i), get_env_joint_copy(i)})
            if (j != nullptr && j->hinge != nullptr) hinges.push_back(j->hinge);
    return hinges;
}

void read_size(dGeomID geom, int geom_class, dReal size[3])
{
    size[0] = size[1] = size[2] = 0;
    if (geom_class == dSphereClass) {
        size[0] = dGeomSphereGetRadius(geom);
    } else if (geom_class == dBoxClass) {
        dVector3 lengths;
        dGeomBoxGetLengths(geom, lengths);
        for (int k = 0; k < 3; ++k) size[k] = lengths[k];
    } else if (geom_class == dCapsuleClass) {
        dGeomCapsuleGetParams(geom, &size[0], &size[1]);
    }
}

void write_size(dGeomID geom, int geom_class, const dReal size[3])
{
    if (geom_class == dSphereClass) dGeomSphereSetRadius(geom, size[0]);
    else if (geom_class == dBoxClass) dGeomBoxSetLengths(geom, size[0], size[1], size[2]);
    else if (geom_class == dCapsuleClass) dGeomCapsuleSetParams(geom, size[0], size[1]);
}

bool placeable(int geom_class) { return geom_class != dPlaneClass; }

GeomState read_geom(dGeomID geom)
{
    GeomState s{};
    s.geom = geom;
    s.geom_class = dGeomGetClass(geom);
    s.body = placeable(s.geom_class) ? dGeomGetBody(geom) : nullptr;
    s.enabled = dGeomIsEnabled(geom);
    s.category = dGeomGetCategoryBits(geom);
    s.collide = dGeomGetCollideBits(geom);
    read_size(geom, s.geom_class, s.size);
    if (placeable(s.geom_class) && s.body == nullptr) {
        std::memcpy(s.position, dGeomGetPosition(geom), sizeof s.position);
        std::memcpy(s.rotation, dGeomGetRotation(geom), sizeof s.rotation);
    }
    if (s.geom_class == dGeomTransformClass) {
        s.inner = dGeomTransformGetGeom(geom);
        if (s.inner != nullptr) {
            s.inner_radius = dGeomGetClass(s.inner) == dSphereClass ? dGeomSphereGetRadius(s.inner) : 0;
            std::memcpy(s.inner_position, dGeomGetPosition(s.inner), sizeof s.inner_position);
            std::memcpy(s.inner_rotation, dGeomGetRotation(s.inner), sizeof s.inner_rotation);
        }
    }
    return s;
}

// Only what differs is written: a world that kept most of its built state costs little to put back.
void write_geom(const GeomState& s)
{
    if (placeable(s.geom_class) && dGeomGetBody(s.geom) != s.body) dGeomSetBody(s.geom, s.body);
    dReal size[3];
    read_size(s.geom, s.geom_class, size);
    if (!same(size, s.size, 3)) write_size(s.geom, s.geom_class, s.size);
    if (placeable(s.geom_class) && s.body == nullptr) {
        if (!same(dGeomGetPosition(s.geom), s.position, 3))
            dGeomSetPosition(s.geom, s.position[0], s.position[1], s.position[2]);
        if (!same(dGeomGetRotation(s.geom), s.rotation, 12)) dGeomSetRotation(s.geom, s.rotation);
    }
    if (s.inner != nullptr) {
        if (s.inner_radius > 0 && dGeomSphereGetRadius(s.inner) != s.inner_radius)
            dGeomSphereSetRadius(s.inner, s.inner_radius);
        if (!same(dGeomGetPosition(s.inner), s.inner_position, 3))
            dGeomSetPosition(s.inner, s.inner_position[0], s.inner_position[1], s.inner_position[2]);
        if (!same(dGeomGetRotation(s.inner), s.inner_rotation, 12)) dGeomSetRotation(s.inner, s.inner_rotation);
    }
    if (dGeomGetCategoryBits(s.geom) != s.category) dGeomSetCategoryBits(s.geom, s.category);
    if (dGeomGetCollideBits(s.geom) != s.collide) dGeomSetCollideBits(s.geom, s.collide);
    if (dGeomIsEnabled(s.geom) != s.enabled) s.enabled ? dGeomEnable(s.geom) : dGeomDisable(s.geom);
}

void write_body(const BodyState& s)
{
    dBodyID b = s.body;
    if (!same(dBodyGetPosition(b), s.position, 3)) dBodySetPosition(b, s.position[0], s.position[1], s.position[2]);
    if (!same(dBodyGetQuaternion(b), s.orientation, 4)) dBodySetQuaternion(b, s.orientation);
    const dReal zero[3] = {0, 0, 0};
    if (!same(dBodyGetLinearVel(b), zero, 3)) dBodySetLinearVel(b, 0, 0, 0);
    if (!same(dBodyGetAngularVel(b), zero, 3)) dBodySetAngularVel(b, 0, 0, 0);
    if (!same(dBodyGetForce(b), zero, 3)) dBodySetForce(b, 0, 0, 0);
    if (!same(dBodyGetTorque(b), zero, 3)) dBodySetTorque(b, 0, 0, 0);
    dMass mass;
    dBodyGetMass(b, &mass);
    if (!same_mass(mass, s.mass)) dBodySetMass(b, &s.mass);
    if (dBodyIsEnabled(b) != s.enabled) s.enabled ? dBodyEnable(b) : dBodyDisable(b);
}

// The geom's place and bounds marked as changed, nothing else: set again to what it is.
void mark_moved(const GeomState& s)
{
    if (s.geom_class == dPlaneClass) {
        dVector4 plane;
        dGeomPlaneGetParams(s.geom, plane);
        dGeomPlaneSetParams(s.geom, plane[0], plane[1], plane[2], plane[3]);
    } else if (s.body != nullptr) {
        dGeomSetBody(s.geom, s.body);
    } else {
        const dReal* at = dGeomGetPosition(s.geom);
        dGeomSetPosition(s.geom, at[0], at[1], at[2]);
    }
}

std::vector<dJointID> joints_of(dBodyID body)
{
    std::vector<dJointID> joints;
    for (int i = 0; i < dBodyGetNumJoints(body); ++i) joints.push_back(dBodyGetJoint(body, i));
    return joints;
}

bool joints_as_listed(dBodyID body, const std::vector<dJointID>& joints)
{
    if (dBodyGetNumJoints(body) != static_cast<int>(joints.size())) return false;
    for (std::size_t i = 0; i < joints.size(); ++i)
        if (dBodyGetJoint(body, static_cast<int>(i)) != joints[i]) return false;
    return true;
}

JointState read_hinge(dJointID joint)
{
    JointState s{};
    s.joint = joint;
    s.a = dJointGetBody(joint, 0);
    s.b = dJointGetBody(joint, 1);
    dJointGetHingeAnchor(joint, s.anchor);
    dJointGetHingeAxis(joint, s.axis);
    s.lo = dJointGetHingeParam(joint, dParamLoStop);
    s.hi = dJointGetHingeParam(joint, dParamHiStop);
    for (int k = 0; k < kHingeParamCount; ++k) s.params[k] = dJointGetHingeParam(joint, kHingeParams[k]);
    s.feedback = dJointGetFeedback(joint);
    return s;
}

void write_hinge(const JointState& s, bool attach)
{
    if (attach) dJointAttach(s.joint, s.a, s.b);
    // With the bodies back where they were built, the built axis and anchor give the built zero angle.
    dVector3 axis, anchor;
    dJointGetHingeAxis(s.joint, axis);
    dJointGetHingeAnchor(s.joint, anchor);
    if (attach || !same(axis, s.axis, 3)) dJointSetHingeAxis(s.joint, s.axis[0], s.axis[1], s.axis[2]);
    if (attach || !same(anchor, s.anchor, 3)) dJointSetHingeAnchor(s.joint, s.anchor[0], s.anchor[1], s.anchor[2]);
    bool params_same = dJointGetHingeParam(s.joint, dParamLoStop) == s.lo && dJointGetHingeParam(s.joint, dParamHiStop) == s.hi;
    for (int k = 0; k < kHingeParamCount && params_same; ++k)
        params_same = dJointGetHingeParam(s.joint, kHingeParams[k]) == s.params[k];
    if (params_same && dJointGetFeedback(s.joint) == s.feedback) return;
    dJointSetHingeParam(s.joint, dParamLoStop, -dInfinity);
    dJointSetHingeParam(s.joint, dParamHiStop, dInfinity);
    dJointSetHingeParam(s.joint, dParamHiStop, s.hi);
    dJointSetHingeParam(s.joint, dParamLoStop, s.lo);
    for (int k = 0; k < kHingeParamCount; ++k) dJointSetHingeParam(s.joint, kHingeParams[k], s.params[k]);
    dJointSetFeedback(s.joint, s.feedback);
}

template <class T, class Get>
std::vector<T> copy_records(int count, Get get)
{
    std::vector<T> out;
    for (int i = 0; i < count; ++i) out.push_back(*get(i));
    return out;
}

}  // namespace

void remember_built_world(const WorldDef& def)
{
    last = BuiltWorld{};
    last.num_players = get_world()->num_players;
    last.players_created = get_players_created();
    last.def = def;
    for (int slot = 0; slot < MAX_PLAYER_SLOTS; ++slot) {
        if (def.body_defs[slot] == nullptr || def.joint_defs[slot] == nullptr) return;
        std::memcpy(last.bodies[slot], def.body_defs[slot], sizeof last.bodies[slot]);
        std::memcpy(last.joints[slot], def.joint_defs[slot], sizeof last.joints[slot]);
    }
    for (dBodyID body : all_bodies()) {
        BodyState s{};
        s.body = body;
        std::memcpy(s.position, dBodyGetPosition(body), sizeof s.position);
        std::memcpy(s.orientation, dBodyGetQuaternion(body), sizeof s.orientation);
        dBodyGetMass(body, &s.mass);
        s.enabled = dBodyIsEnabled(body);
        s.joints = joints_of(body);
        last.body_states.push_back(s);
    }
    const dSpaceID spaces[2] = {get_player_space(), get_ghost_space()};
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < dSpaceGetNumGeoms(spaces[k]); ++i) last.geom_states[k].push_back(read_geom(dSpaceGetGeom(spaces[k], i)));
    for (dJointID hinge : all_hinges()) last.joint_states.push_back(read_hinge(hinge));
    last.players = copy_records<PlayerRecord>(NUM_SLOTS, get_player);
    last.infos = copy_records<GeomInfo>(get_geom_info_count(), get_geom_info);
    last.stances = copy_records<Stance>(NUM_STANCES, get_stance);
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        last.objects.push_back(get_env_object(i) ? *get_env_object(i) : EnvObject{});
        last.ghost_objects.push_back(get_env_object_copy(i) ? *get_env_object_copy(i) : EnvObject{});
    }
    for (int i = 0; i < MAX_ENV_JOINTS; ++i) {
        last.env_joints.push_back(get_env_joint(i) ? *get_env_joint(i) : EnvJoint{});
        last.ghost_env_joints.push_back(get_env_joint_copy(i) ? *get_env_joint_copy(i) : EnvJoint{});
    }
    for (int slot = 0; slot < NUM_SLOTS; ++slot)
        for (int j = 0; j < NUM_JOINTS; ++j) last.hinge_frames.push_back(hinge_frame(slot, j));
    last.valid = true;
}

void forget_built_world() { last = BuiltWorld{}; }

bool rebuild_in_place(const WorldDef& def)
{
    if (!world_exists() || !same_definition(def, get_world()->num_players) ||
        get_players_created() != last.players_created)
        return false;
    // What the match added: grips and contacts go. When a hinge came off and on again (a torn limb put
    // back) its bodies list their joints in another order: then every hinge comes off and is attached
    // again in the order of the build, so every body lists its joints as in a new world.
    destroy_all_grip_joints();
    dJointGroupEmpty(get_contact_group());
    bool joints_in_order = true;
    for (const BodyState& s : last.body_states)
        if (!s.joints.empty() || dBodyGetNumJoints(s.body) != 0) joints_in_order = joints_in_order && joints_as_listed(s.body, s.joints);
    if (!joints_in_order)
        for (const JointState& s : last.joint_states) dJointAttach(s.joint, nullptr, nullptr);
    for (const BodyState& s : last.body_states) write_body(s);
    // The geoms in each space's built order, every one waiting for its bounds as in a new world, so the
    // collision meets its pairs in the order a new world would. A space keeps the geoms that moved ahead of
    // the others and computes bounds from its head up to the first geom that did not move: testing one small
    // geom outside the world against the space brings every geom's bounds up to date (and meets no pair),
    // and then each geom, moved once more from the last to the first, goes to the head in turn, which
    // leaves the built order with every geom moved.
    const dSpaceID spaces[2] = {get_player_space(), get_ghost_space()};
    dGeomID probe = dCreateSphere(nullptr, 0.001);
    dGeomSetPosition(probe, 0, 0, -1000);
    for (int k = 0; k < 2; ++k) {
        const std::vector<GeomState>& geoms = last.geom_states[k];
        for (const GeomState& s : geoms) write_geom(s);
        dSpaceCollide2(reinterpret_cast<dGeomID>(spaces[k]), probe, nullptr, [](void*, dGeomID, dGeomID) {});
        for (auto s = geoms.rbegin(); s != geoms.rend(); ++s) mark_moved(*s);
    }
    dGeomDestroy(probe);
    for (const JointState& s : last.joint_states) write_hinge(s, !joints_in_order);
    for (int slot = 0; slot < NUM_SLOTS; ++slot) *get_player(slot) = last.players[static_cast<std::size_t>(slot)];
    clear_geom_infos();
    for (const GeomInfo& info : last.infos) *append_geom_info() = info;
    for (int i = 0; i < NUM_STANCES; ++i) *get_stance(i) = last.stances[static_cast<std::size_t>(i)];
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        if (EnvObject* o = get_env_object(i)) *o = last.objects[static_cast<std::size_t>(i)];
        if (EnvObject* o = get_env_object_copy(i)) *o = last.ghost_objects[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < MAX_ENV_JOINTS; ++i) {
        if (EnvJoint* j = get_env_joint(i)) *j = last.env_joints[static_cast<std::size_t>(i)];
        if (EnvJoint* j = get_env_joint_copy(i)) *j = last.ghost_env_joints[static_cast<std::size_t>(i)];
    }
    std::size_t frame = 0;
    for (int slot = 0; slot < NUM_SLOTS; ++slot)
        for (int j = 0; j < NUM_JOINTS; ++j) hinge_frame(slot, j) = last.hinge_frames[frame++];
    dWorldID world = get_physics_world();
    dWorldSetCFM(world, 0.2);
    dWorldSetERP(world, 0.1);
    const float* g = get_match_rules()->gravity;
    dWorldSetGravity(world, g[0], g[1], g[2]);
    clear_impacts();
    return true;
}
