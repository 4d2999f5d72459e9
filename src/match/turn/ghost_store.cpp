// The ghost frames: computing the next one in the ghost space, and the pose store that lets a
// finished preview loop without simulating it again.
#include "match/turn/ghost_preview.h"

#include "match/world/contacts.h"
#include "match/world/env_objects.h"
#include "match/world/joint_states.h"
#include "match/world/motion.h"
#include "match/world/physics.h"
#include "match/world/physics_guard.h"
#include "match/world/players.h"
#include "match/world/world_build.h"

#include <vector>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // joint spheres live in geom transforms

int ghost_store_complete = 0;

namespace {

struct GhostPose {
    double rotation[12];  // the engine's 3x4 layout
    float position[3];
};

struct GhostPoseFrame {
    GhostPose bodies[MAX_PLAYERS][NUM_BODIES];
    GhostPose joints[MAX_PLAYERS][NUM_JOINTS];
    GhostPose objects[MAX_ENV_OBJECTS];
};

std::vector<GhostPoseFrame> store;  // grows to the preview length, never past kGhostStoreMaxFrames
int stored_frames = 0;              // frames 0..stored_frames-1 hold poses of the current preview

void read_pose(dGeomID geom, GhostPose& pose)
{
    dReal position[3];
    geom_world_pose(geom, position, pose.rotation);
    for (int k = 0; k < 3; ++k) pose.position[k] = static_cast<float>(position[k]);
}

// Puts a geom at a stored world pose. A geom held in a transform moves its transform so that the
// inner geom lands on the stored pose.
void write_pose(dGeomID geom, const GhostPose& pose)
{
    dGeomID target = geom;
    dMatrix3 rotation;
    for (int k = 0; k < 12; ++k) rotation[k] = pose.rotation[k];
    dReal x = pose.position[0], y = pose.position[1], z = pose.position[2];
    if (dGeomGetClass(geom) == dGeomTransformClass) {
        if (dGeomID inner = dGeomTransformGetGeom(geom)) {
            // outer = stored * inverse(inner local): the inner geom's local pose is kept.
            const dReal* ip = dGeomGetPosition(inner);
            const dReal* iR = dGeomGetRotation(inner);
            dMatrix3 outer;
            dMultiply2_333(outer, rotation, iR);
            dVector3 offset;
            dMultiply0_331(offset, outer, ip);
            x -= offset[0];
            y -= offset[1];
            z -= offset[2];
            for (int k = 0; k < 12; ++k) rotation[k] = outer[k];
        }
    }
    dGeomSetPosition(target, x, y, z);
    dGeomSetRotation(target, rotation);
}

template <typename Visit>
void for_each_stored_geom(GhostPoseFrame& frame, Visit visit)
{
    const int n = get_world()->num_players;
    for (int i = 0; i < MAX_PLAYERS && i < n; ++i) {
        PlayerRecord* g = get_player(n + i);
        if (g == nullptr || g->body[0] == nullptr) continue;
        for (int b = 0; b < NUM_BODIES; ++b) {
            if (g->body_geom[b] != nullptr) visit(g->body_geom[b], frame.bodies[i][b]);
        }
        for (int j = 0; j < NUM_JOINTS; ++j) {
            if (g->joint_geom[j] != nullptr) visit(g->joint_geom[j], frame.joints[i][j]);
        }
    }
    for (int o = 0; o < MAX_ENV_OBJECTS; ++o) {
        EnvObject* object = get_env_object_copy(o);
        if (object != nullptr && object->geom != nullptr && object->visible) visit(object->geom, frame.objects[o]);
    }
}

int store_capacity_for(int length)
{
    const int wanted = length > kGhostStoreMinFrames ? length : kGhostStoreMinFrames;
    return wanted < kGhostStoreMaxFrames ? wanted : kGhostStoreMaxFrames;
}

// The rules' constant forces act on every real frame, so they act on every ghost frame too.
void apply_ghost_constant_forces()
{
    const int n = get_world()->num_players;
    for (int i = 0; i < n && i < MAX_PLAYERS; ++i) {
        const int slot = n + i;
        PlayerRecord* g = get_player(slot);
        if (g == nullptr || g->body[0] == nullptr || g->disabled) continue;
        for (int b = 0; b < NUM_BODIES; ++b) {
            const BodyDef* def = player_body_def(slot, b);
            if (def == nullptr || (def->force[0] == 0 && def->force[1] == 0 && def->force[2] == 0)) continue;
            // The same sign as the real player's, whatever slot the copy sits in.
            const double fy = i % 2 == 1 ? def->force[1] : -def->force[1];
            dBodySetForce(g->body[b], physics_clamp(def->force[0], kForce), physics_clamp(fy, kForce),
                          physics_clamp(def->force[2], kForce));
        }
    }
    for (int o = 0; o < MAX_ENV_OBJECTS; ++o) {
        if (EnvObject* object = get_env_object_copy(o)) object->apply_constant_force();
    }
}

}  // namespace

void clear_ghost_store()
{
    stored_frames = 0;
    ghost_store_complete = 0;
}

int ghost_stored_frames()
{
    return stored_frames;
}

int snapshot_ghost_frame(int frame)
{
    const int length = get_world()->ghost_length;
    if (frame < 0 || frame >= store_capacity_for(length)) return 1;
    if (static_cast<int>(store.size()) <= frame) store.resize(static_cast<std::size_t>(store_capacity_for(length)));
    for_each_stored_geom(store[static_cast<std::size_t>(frame)], read_pose);
    // Frames are written in order from 0; a gap means the store no longer follows one preview.
    if (frame == stored_frames) ++stored_frames;
    if (frame == 0) stored_frames = 1;
    if (stored_frames >= length) ghost_store_complete = 1;
    return 0;
}

int restore_ghost_frame(int frame)
{
    if (frame < 0 || frame >= stored_frames) return 1;
    for_each_stored_geom(store[static_cast<std::size_t>(frame)], write_pose);
    return 0;
}

void step_ghost_frame()
{
    WorldState* w = get_world();
    const int position = static_cast<int>(w->ghost_position);
    snapshot_ghost_frame(position);
    apply_ghost_constant_forces();
    apply_thrust(w->match_frame + position);
    apply_pending_changes();
    limit_velocities();
    if (physics_state_sane(1)) {
        dSpaceCollide(get_ghost_space(), nullptr, collide_callback);
        dWorldStep(get_physics_world(), STEP_SIZE);
        dJointGroupEmpty(get_contact_group());
    }
    if (!physics_state_sane(1)) {
        // A preview the engine could only answer wildly shows nothing rather than end the program.
        settle_bodies(1);
        clear_ghost_store();
        end_ghost_preview();
        return;
    }
    w->ghost_position += 1;
    if (w->ghost_position >= static_cast<float>(w->ghost_length)) {
        refresh_ghost(0);  // start again from the players' current state
        // A preview longer than the store is simulated again each time round.
        ghost_store_complete = stored_frames >= w->ghost_length ? 1 : 0;
    }
}

void play_stored_ghost_frame()
{
    WorldState* w = get_world();
    if (w->ghost_position >= static_cast<float>(w->ghost_length - 1)) w->ghost_position = 0;
    restore_ghost_frame(static_cast<int>(w->ghost_position));
    w->ghost_position += 1;
}

void run_ghost_frame()
{
    if (ghost_store_complete && stored_frames >= get_world()->ghost_length) {
        play_stored_ghost_frame();
    } else {
        step_ghost_frame();
    }
}
