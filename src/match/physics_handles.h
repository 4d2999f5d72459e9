#pragma once
// The match's physics handles, written by the world builder, read through the accessors in players.h.
#include <ode/ode.h>
#include "match/players.h"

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
void set_players_created(int n);
