#pragma once
// The match history: one entry whenever a player changed something at the start of a frame (or a full entry
// on request), each with the complete physical state of both fighters and of the movable objects, so that a
// replay can both re-issue the inputs and correct the state.

constexpr int kHistorySize = 256;
constexpr int kHistoryPlayers = 2;
constexpr int kHistoryBodies = 21;
constexpr int kHistoryJoints = 20;
constexpr int kHistoryEnvObjects = 16;
constexpr int kHistoryEmoteSize = 80;   // 32 characters used

// What an entry holds for a player.
constexpr int HIST_ORIENTATION = 0x1;
constexpr int HIST_LINEAR_VELOCITY = 0x2;
constexpr int HIST_ANGULAR_VELOCITY = 0x4;
constexpr int HIST_POSITION = 0x8;
constexpr int HIST_DISMEMBER = 0x10;
constexpr int HIST_HINGE_VELOCITY = 0x40;
constexpr int HIST_HINGE_FMAX = 0x80;
constexpr int HIST_FRACTURE = 0x100;
constexpr int HIST_EMOTE = 0x200;
constexpr int HIST_BODY_STATE = HIST_ORIENTATION | HIST_LINEAR_VELOCITY | HIST_ANGULAR_VELOCITY | HIST_POSITION;

struct HistoryEntry {
    int frame;
    double orientation[kHistoryPlayers][kHistoryBodies][4];   // w, x, y, z
    double position[kHistoryPlayers][kHistoryBodies][3];
    double angular_velocity[kHistoryPlayers][kHistoryBodies][3];
    double linear_velocity[kHistoryPlayers][kHistoryBodies][3];
    double hinge_fmax[kHistoryPlayers][kHistoryJoints];
    double hinge_velocity[kHistoryPlayers][kHistoryJoints];
    int joint_state[kHistoryPlayers][kHistoryJoints];   // requests of the frame, 0 none
    int breaks[kHistoryPlayers][kHistoryJoints];        // 1 dismembered, 2 fractured since the last entry
    float injury[kHistoryPlayers];
    float score[kHistoryPlayers];
    int item_count[kHistoryPlayers];
    int flags[kHistoryPlayers];
    int grip_right[kHistoryPlayers];   // body 11
    int grip_left[kHistoryPlayers];    // body 12
    char emote_text[kHistoryPlayers][kHistoryEmoteSize];
    double env_position[kHistoryEnvObjects][3];
    double env_orientation[kHistoryEnvObjects][4];
    double env_angular_velocity[kHistoryEnvObjects][3];
    double env_linear_velocity[kHistoryEnvObjects][3];
    int env_recorded;
};

HistoryEntry* get_history_entry(int i);   // null out of range

// Fills `entry` from the running match; the number of recorded items (0: the caller does not keep it).
int record_frame(int full, HistoryEntry* entry);
// 1 when the store is full; otherwise records into entry `history_index` and keeps it when anything was recorded.
int store_history_frame(int full);
// 1 when the next entry to play is not for `frame` (or none is left); otherwise plays it and moves on.
int apply_history_frame(int frame);
// The same without moving on: a paused replay shows the entry of its frame (the poses and the coming turn's
// requests), and the step plays it again when the replay runs on.
int restore_history_frame(int frame);
// One player's part of an entry with its hinge values (the server's full state); `replay_index` stays.
void apply_history_frame_player(int player, const HistoryEntry* entry);
void clear_history(int a);   // entries a..255 cleared; history_index = replay_index = a
void reset_history();        // the whole store; replay_mode, indexes and match_frame 0
