/*
 * Holds the definition a world is built from, in two static instances: a default filled from the
 * built-in tables, and the one in use. The default is filled on first request and can be refilled
 * later, at the same address. Copying a WorldDef copies only its table pointers, so the copies go
 * on sharing the same rows.
 */
#include "match/world/world_def.h"
#include <cstring>

namespace {

// The default body and joint sets: copies of the built-in rows that every slot of the default world uses.
BodyDef default_bodies[NUM_BODIES + 1];
JointDef default_joints[NUM_JOINTS + 1];
WorldDef default_world;
WorldDef world_in_use;
bool default_ready = false;

}  // namespace

void env_object_def_defaults(EnvObjectDef& def) {
    // Clears the padding as well, which matters because the in-place rebuild compares these
    // structs byte by byte.
    memset(&def, 0, sizeof def);
    def.position[2] = 0.25;
    def.rx_position[2] = 0.25;
    def.shape = 1;
    def.sides[0] = def.sides[1] = def.sides[2] = 0.5;
    def.mass = 0.1;
    def.colour[1] = 1;
    def.colour[3] = 1;
    def.visible = 1;
    def.material = 1;
    def.bounce = 0.1;
    def.friction = 10000;
}

void env_joint_def_defaults(EnvJointDef& def) {
    memset(&def, 0, sizeof def);
    def.visible = 1;
}

void reset_default_world_def() {
    memcpy(default_bodies, BUILTIN_BODIES, sizeof default_bodies);
    memcpy(default_joints, BUILTIN_JOINTS, sizeof default_joints);
    memset(&default_world, 0, sizeof default_world);
    for (int i = 0; i < MAX_PLAYER_SLOTS; ++i) {
        // All four slots share one table, so an edit through slot 0's pointer shows in slot 3 too.
        default_world.body_defs[i] = default_bodies;
        default_world.joint_defs[i] = default_joints;
    }
    for (auto& obj : default_world.env_objects) env_object_def_defaults(obj);
    for (auto& joint : default_world.env_joints) env_joint_def_defaults(joint);
    for (auto& c : default_world.colour_block) c[0] = c[1] = c[2] = 1;
    default_world.ground_friction = 10000;
    default_ready = true;
}

WorldDef* get_default_world_def() {
    if (!default_ready) reset_default_world_def();
    return &default_world;
}

WorldDef* get_world_def() {
    if (!default_ready) {
        reset_default_world_def();
        world_in_use = default_world;
    }
    return &world_in_use;
}
