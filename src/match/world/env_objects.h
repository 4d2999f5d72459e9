/*
 * Pairs an ODE geom with an optional body to form a world object, and ties two such objects
 * together with a hinge. The same index reaches the player-space object through one getter and its
 * ghost counterpart through the other, so a caller has to pick the getter for the space it works
 * in, as make_grip_joint does by ghost_mode.
 */
#pragma once
// Mod-defined world objects and the hinges between them, each built in both collision spaces.
#include <ode/ode.h>
#include "match/world/players.h"

struct EnvObject {
    dSpaceID space;
    dWorldID world;
    double position[3];
    int shape;
    double sides[3];
    uint32_t category_bits, collide_bits;
    GeomInfo* info;
    double mass;
    float colour[4];
    int visible;
    int material;
    double rot[3];
    int flag;
    float force[3];
    int thrust_frames;
    float thrust[3];
    double friction;
    double bounce;
    dGeomID geom;
    // A hinge attached to a 0 body is tied to the static world, so a grip on a static object holds
    // the hand in place.
    dBodyID body;      // 0 when static
    dMass mass_record;

    int create(const EnvObjectDef& def, dSpaceID space, dWorldID world, uint32_t category,
               uint32_t collide, GeomInfo* info);
    void destroy();
    void reset(const EnvObjectDef& def);
    void set_mass(double m);
    void apply_constant_force();
    void apply_thrust(int frame);
    void clear_force();
};

struct EnvJoint {
    EnvJointDef def;
    dSpaceID space;
    dWorldID world;
    GeomInfo* info;
    dJointID hinge;

    int create(const EnvJointDef& def, EnvObject* a, EnvObject* b, dWorldID world, GeomInfo* info);
    void destroy();
    void reanchor();
};

int create_env_objects();
void destroy_env_objects();
void reset_env_objects();
void enable_env_objects();
void disable_env_objects();
void enable_ghost_env_objects();
void disable_ghost_env_objects();
void copy_env_to_ghost();
void apply_received_env_states();
EnvObject* get_env_object(int i);        // player space; null when none
EnvObject* get_env_object_copy(int i);   // ghost space
EnvJoint* get_env_joint(int i);
EnvJoint* get_env_joint_copy(int i);
