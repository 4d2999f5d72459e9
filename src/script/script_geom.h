#pragma once
// The sizes of a physics geom as the script functions read and write them: a sphere's radius, a
// box's three lengths, a capsule's radius and length. Sizes reach these only after the caller
// checked them.
#include <ode/ode.h>

// How many of the three sizes the geom's shape uses: 1 sphere, 2 capsule, 3 box and anything else.
int geom_used_sides(dGeomID geom);
// The sizes by shape; the unused ones (and every one of another shape) 0.
void geom_sides(dGeomID geom, dReal out[3]);
void resize_geom(dGeomID geom, const double sides[3]);
// The rotation of three Euler angles in radians, as the physics engine builds it.
void euler_rotation(const double radians[3], dReal out[12]);
