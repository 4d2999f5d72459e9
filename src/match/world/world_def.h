#pragma once
// What a world is built from: per-slot body and joint tables, environment objects and their hinges.
#include "match/world/body_defs.h"

constexpr int MAX_ENV_OBJECTS = 16;
constexpr int MAX_ENV_JOINTS = 16;
constexpr int MAX_PLAYER_SLOTS = 4;

constexpr int ENV_FLAG_CRUSH_HARD = 2;
constexpr int ENV_FLAG_CRUSH_SOFT = 4;
constexpr int ENV_FLAG_STATIC = 8;
constexpr int ENV_FLAG_NO_GRIP = 16;

struct EnvObjectDef {
    unsigned char defined;
    int flag;
    double position[3];
    double rx_position[3];
    double rx_orientation[4];
    double rx_angular_velocity[3];
    double rx_linear_velocity[3];
    unsigned char shape;
    double sides[3];
    double mass;
    float colour[4];
    int visible;
    int material;
    double rot[3];
    float force[3];
    int thrust_frames;
    float thrust[3];
    double bounce;
    double friction;
};

struct EnvJointDef {
    int defined;
    int object_a, object_b;
    float anchor[3];
    float axis[3];
    float range_hi, range_lo;
    float strength;
    float velocity;
    int visible;
};

struct WorldDef {
    BodyDef* body_defs[MAX_PLAYER_SLOTS];   // slots 0..1 players, 2..3 their ghost copies
    JointDef* joint_defs[MAX_PLAYER_SLOTS];
    EnvObjectDef env_objects[MAX_ENV_OBJECTS];
    EnvJointDef env_joints[MAX_ENV_JOINTS];
    unsigned char env_changed;
    float colour_block[20][3];
    float ground_friction;
    int surface_set;
    int version;
    char message[256];
};

void env_object_def_defaults(EnvObjectDef& def);
void env_joint_def_defaults(EnvJointDef& def);

// The default world: every slot on the built-in tables (copied), ground friction 10000.
WorldDef* get_default_world_def();
void reset_default_world_def();
// The world in use (what the physics world was built from).
WorldDef* get_world_def();
