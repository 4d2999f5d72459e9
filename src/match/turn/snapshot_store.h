#pragma once
// Frame snapshots: the drawable state of every simulated frame (fighter geoms, hand sizes and grip points,
// objects, blood drops, damage marks and breaks, injuries and disqualification counters), so a finished
// server match can be shown again exactly as it was seen, without simulating.

constexpr int kSnapshotFrames = 2048;
constexpr int kSnapshotBlood = 256;

struct SnapshotPose {
    double rotation[12];   // the physics engine's 3x4 rotation matrix
    float position[3];
};

struct SnapshotGrip {
    double anchor[3];
    unsigned char present;   // 1 once the hand held a grip joint in that frame
};

// The ground-impact marker of a player as the match flow keeps it; the replay code only stores and restores it.
struct SnapshotMarker {
    float values[8];
};

struct FrameSnapshot {
    int valid;
    float injury[2];
    SnapshotMarker impact_marker[2];
    int dq_start_frame[2];
    int dq_last_frame[2];
    int dq_frames[2];
    double hand_sides[2][2][3];   // hands 11 and 12, when their geom is a box
    SnapshotGrip grip[2][2];
    SnapshotPose body_pose[2][21];
    SnapshotPose joint_pose[2][20];
    SnapshotPose env_pose[16];
    struct {
        float position[3];
        int life;
    } blood[kSnapshotBlood];
    float part_hit[2][41];
    int broken[2][20];
};

// 1 while a finished server match is shown from the store.
extern int snapshot_playback;

int alloc_frame_history();   // 0, or 1 when the store cannot be allocated
void free_frame_history();
void clear_frame_snapshots();   // every slot zero; snapshot_playback 0
void record_frame_snapshot(int frame);    // frames 2,048 and above are not stored
int restore_frame_snapshot(int frame);    // 1 for a frame out of range or without a valid slot
int frame_snapshot_valid(int frame);      // 0 out of range
int first_snapshot_valid();
const FrameSnapshot* get_frame_snapshot(int frame);   // null out of range or before allocation
