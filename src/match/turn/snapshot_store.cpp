/*
 * Copies what a frame looks like from the live ODE world into one slot per frame number, and puts
 * a slot back on request. The slots live in one heap array that must be allocated first; until
 * then recording does nothing and restoring fails. Recording marks its slot valid, and restoring
 * accepts only marked slots. No velocities are stored, so a restored frame can be shown but not
 * simulated onward from the same motion.
 */
#include "match/turn/snapshot_store.h"

#include <cmath>
#include <cstring>
#include <new>

#include <ode/ode.h>

#include "match/host.h"
#include "match/world/env_objects.h"
#include "match/world/impact_markers.h"
#include "match/world/players.h"
#include "match/world/world_build.h"

int snapshot_playback = 0;

namespace {

FrameSnapshot* store = nullptr;
// Slots at and above this frame were never written since the last clear, which stops there: a match start
// zeroes what the last match used, not all 2,048 slots (32 MB) every time.
int written_frames = 0;

bool in_range(int frame) { return frame >= 0 && frame < kSnapshotFrames; }

// A missing geom leaves the slot's pose as it was, which is all zero after a clear. The rotation
// keeps double precision while the position is narrowed to float.
void take_pose(dGeomID geom, SnapshotPose& pose)
{
    if (geom == nullptr) return;
    dReal pos[3], rot[12];
    geom_world_pose(geom, pos, rot);
    for (int k = 0; k < 12; ++k) pose.rotation[k] = rot[k];
    for (int k = 0; k < 3; ++k) pose.position[k] = static_cast<float>(pos[k]);
}

// In ODE, placing a geom that is attached to a body moves the body too, so writing a fighter's
// body geoms also carries along whatever else hangs on those bodies.
void put_pose(dGeomID geom, const SnapshotPose& pose)
{
    if (geom == nullptr) return;
    dGeomSetPosition(geom, pose.position[0], pose.position[1], pose.position[2]);
    dMatrix3 R;
    for (int k = 0; k < 12; ++k) R[k] = pose.rotation[k];
    dGeomSetRotation(geom, R);
}

// ODE's box length calls are valid only for box geoms, so both recording and restoring ask this
// first.
bool box_hand(const PlayerRecord& p, int body)
{
    return p.body_geom[body] != nullptr && dGeomGetClass(p.body_geom[body]) == dBoxClass;
}

}  // namespace

int alloc_frame_history()
{
    if (store != nullptr) return 0;
    store = new (std::nothrow) FrameSnapshot[kSnapshotFrames];
    if (store == nullptr) return 1;
    // The new array is uninitialised, so the mark is raised to the full count to make this first
    // clear cover every slot.
    written_frames = kSnapshotFrames;
    clear_frame_snapshots();
    return 0;
}

void free_frame_history()
{
    delete[] store;
    // The null pointer turns later record, restore and clear calls into harmless no-ops and lets
    // the store be allocated again.
    store = nullptr;
}

void clear_frame_snapshots()
{
    // If frames 0 to 499 were recorded, written_frames is 500 and just those 500 slots are zeroed.
    if (store != nullptr) std::memset(static_cast<void*>(store), 0, sizeof(FrameSnapshot) * written_frames);
    written_frames = 0;
    snapshot_playback = 0;
}

const FrameSnapshot* get_frame_snapshot(int frame) { return store != nullptr && in_range(frame) ? &store[frame] : nullptr; }

void record_frame_snapshot(int frame)
{
    if (store == nullptr || !in_range(frame)) return;
    // The mark only grows: recording frame 120 after frame 300 leaves it at 301, so the next clear
    // still reaches slot 300.
    if (frame + 1 > written_frames) written_frames = frame + 1;
    FrameSnapshot& s = store[frame];
    s.valid = 1;
    for (int i = 0; i < 2 && i < get_players_created(); ++i) {
        const PlayerRecord& p = *get_player(i);
        s.injury[i] = p.injury;
        s.dq_start_frame[i] = p.dq_start_frame;
        s.dq_last_frame[i] = p.dq_last_frame;
        s.dq_frames[i] = p.dq_frames;
        get_impact_marker_values(i, s.impact_marker[i].values);
        for (int j = 0; j < 20; ++j) {
            take_pose(p.joint_geom[j], s.joint_pose[i][j]);
            // part_hit holds the 21 bodies at 0 to 20 and the 20 joints after them at 21 to 40,
            // which fills the slot's 41 entries.
            s.part_hit[i][21 + j] = p.part_hit[21 + j];
            s.broken[i][j] = p.joint_state_rec[j].broken;
        }
        for (int b = 0; b < 21; ++b) {
            take_pose(p.body_geom[b], s.body_pose[i][b]);
            s.part_hit[i][b] = p.part_hit[b];
        }
        for (int h = 0; h < 2; ++h) {
            const int body = 11 + h;
            if (!box_hand(p, body)) continue;
            dVector3 sides;
            dGeomBoxGetLengths(p.body_geom[body], sides);
            for (int k = 0; k < 3; ++k) s.hand_sides[i][h][k] = sides[k];
            // A hinge anchor can be read only from a hinge joint, so the type is checked before
            // the call.
            if (p.grip_joint[body] != nullptr && dJointGetType(p.grip_joint[body]) == dJointTypeHinge) {
                dVector3 anchor;
                dJointGetHingeAnchor(p.grip_joint[body], anchor);
                for (int k = 0; k < 3; ++k) s.grip[i][h].anchor[k] = anchor[k];
                s.grip[i][h].present = 1;
            }
        }
    }
    for (int d = 0; d < kSnapshotBlood; ++d) {
        dGeomID geom = get_blood_geom(d);
        if (geom != nullptr) {
            const dReal* pos = dGeomGetPosition(geom);
            for (int k = 0; k < 3; ++k) s.blood[d].position[k] = static_cast<float>(pos[k]);
        }
        s.blood[d].life = match_host()->blood_life(d);
    }
    for (int e = 0; e < 16; ++e) {
        EnvObject* obj = get_env_object(e);
        if (obj != nullptr && obj->geom != nullptr && obj->visible) take_pose(obj->geom, s.env_pose[e]);
    }
}

int restore_frame_snapshot(int frame)
{
    // All refusals come before the first write, so a return of 1 leaves the world untouched.
    if (store == nullptr || !in_range(frame) || store[frame].valid == 0) return 1;
    const FrameSnapshot& s = store[frame];
    for (int i = 0; i < 2 && i < get_players_created(); ++i) {
        PlayerRecord& p = *get_player(i);
        p.injury = s.injury[i];
        p.dq_start_frame = s.dq_start_frame[i];
        p.dq_last_frame = s.dq_last_frame[i];
        p.dq_frames = s.dq_frames[i];
        set_impact_marker_values(i, s.impact_marker[i].values);
        for (int j = 0; j < 20; ++j) {
            // A sphere still on its body follows the body; only a torn-off one is placed by itself.
            if (p.joint_geom[j] != nullptr && dGeomGetBody(p.joint_geom[j]) == nullptr)
                put_pose(p.joint_geom[j], s.joint_pose[i][j]);
            p.joint_state_rec[j].broken = s.broken[i][j];
            p.part_hit[21 + j] = s.part_hit[i][21 + j];
        }
        for (int b = 0; b < 21; ++b) {
            put_pose(p.body_geom[b], s.body_pose[i][b]);
            p.part_hit[b] = s.part_hit[i][b];
        }
        for (int h = 0; h < 2; ++h) {
            const int body = 11 + h;
            const double* sides = s.hand_sides[i][h];
            // The sides are zero when the hand had no box geom at recording after a clear. ODE
            // requires positive box lengths, so such a hand keeps its present size.
            if (box_hand(p, body) && sides[0] > 0 && sides[1] > 0 && sides[2] > 0)
                dGeomBoxSetLengths(p.body_geom[body], sides[0], sides[1], sides[2]);
        }
    }
    for (int d = 0; d < kSnapshotBlood; ++d) {
        dGeomID geom = get_blood_geom(d);
        if (geom != nullptr) dGeomSetPosition(geom, s.blood[d].position[0], s.blood[d].position[1], s.blood[d].position[2]);
        // The life is set for each index, even one without a geom, matching how it was recorded.
        match_host()->set_blood_life(d, s.blood[d].life);
    }
    for (int e = 0; e < 16; ++e) {
        EnvObject* obj = get_env_object(e);
        if (obj != nullptr && obj->geom != nullptr && obj->visible) put_pose(obj->geom, s.env_pose[e]);
    }
    return 0;
}

int frame_snapshot_valid(int frame) { return store != nullptr && in_range(frame) ? store[frame].valid : 0; }

int first_snapshot_valid() { return frame_snapshot_valid(0); }
