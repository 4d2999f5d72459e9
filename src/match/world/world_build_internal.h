#pragma once
// Builder details shared by the files that rebuild or repair fighters.
#include <ode/ode.h>

#include "match/world/world_def.h"

// Where a hinge sits on its first body, so a torn-off limb can be put back where it belongs.
struct HingeFrame {
    int body_a, body_b;
    double local_anchor[3];   // in body_a's frame
    double local_axis[3];
    double rel_quaternion[4]; // body_b's orientation seen from body_a when built
    double rel_position[3];   // body_b's position in body_a's frame when built
};

HingeFrame& hinge_frame(int slot, int joint);
void remember_hinge_frame(int slot, int joint, const double axis[3]);
// Lower stop opened first, so a new pair is always accepted whatever the old pair was.
void set_hinge_stops(dJointID hinge, double lo, double hi);

// A world built again from the definition it was built from is put back as built, in place
// (world_rebuild.cpp): the same bodies, geoms and hinges in their built state and the engine's lists in
// their built order, so it steps exactly as a world made anew, at a fraction of the cost of making it.
// After a fresh build: what it was built from and every object's built state.
void remember_built_world(const WorldDef& def);
// After the world is destroyed: nothing to put back any more.
void forget_built_world();
// When the world in existence was built from a definition like def (the same tables, objects and player
// count), puts it back as built and returns true; false, and nothing changed, otherwise.
bool rebuild_in_place(const WorldDef& def);
