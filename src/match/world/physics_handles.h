#pragma once
// The match's physics handles, written by the world builder, read through the accessors in players.h.
#include <ode/ode.h>

constexpr int NUM_BLOOD_DROPS = 256;

struct PhysicsHandles {
    dWorldID world;
    dSpaceID space;        // player space
    dSpaceID ghost_space;
    dJointGroupID contact_group;
    dGeomID ground[2];
    dGeomID pick_ray;
    dBodyID blood_body[NUM_BLOOD_DROPS];
    dGeomID blood_geom[NUM_BLOOD_DROPS];
};

PhysicsHandles& physics_handles();
// Puts `to` where `from` is, moving as it moves, with the same pending force and torque: how the
// ghost copies of fighters and objects start a preview.
void copy_body_state(dBodyID from, dBodyID to);
void set_players_created(int n);
