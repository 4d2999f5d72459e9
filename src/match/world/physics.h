#pragma once
// The physics engine is started once per process and stopped once at exit. Its error, debug and
// message reports go to the error stream; `physics_complaints` counts them so tests can fail on them.

int physics_start();   // 0 on success; a second call does nothing
void physics_stop();
bool physics_started();
int physics_complaints();
void physics_reset_complaints();

// Value checks before anything reaches the engine: finite and positive, within a sane bound.
bool physics_size_ok(double v);      // lengths and radii: 1e-4 .. 1e3
bool physics_mass_ok(double v);      // masses and densities: 1e-6 .. 1e6
bool physics_finite(const double* v, int n);
// Positions and velocities from outside: finite and within 10000 (the collision hash needs sane cells).
bool physics_in_world(const double* v, int n);
