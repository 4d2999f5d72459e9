#pragma once
// Builder details shared by the files that rebuild or repair fighters.
#include <ode/ode.h>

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
