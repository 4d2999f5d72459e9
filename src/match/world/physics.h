#pragma once
// The physics engine is started once per process and stopped once at exit. Its error, debug and
// message reports go to the error stream; `physics_complaints` counts them so tests can fail on them.

int physics_start();   // 0 on success; a second call does nothing
void physics_stop();
bool physics_started();
int physics_complaints();
void physics_reset_complaints();

// The ranges every value that a mod, a replay, a script or a server can set is held to before it
// reaches the engine: wide enough for any world a mod means, narrow enough that the solver always
// finds its step (a limb 20 units thick, a stop at 1e12 or an object of 1e-6 pushed by 1000 make the
// engine abort). Mods refuse a value outside its range with the file and line; what is built or
// applied later falls back to the built-in value or is held at the range's ends.
struct PhysicsRange {
    double low, high;
};
inline constexpr PhysicsRange kPartSize{0.01, 1.0};        // fighter body sizes and joint sphere radii
inline constexpr PhysicsRange kObjectSize{0.01, 20.0};     // environment object sizes
inline constexpr PhysicsRange kDensity{0.01, 100.0};       // fighter body densities
inline constexpr PhysicsRange kObjectMass{0.01, 1000.0};   // environment object masses
inline constexpr PhysicsRange kStop{-6.2831853, 6.2831853};  // hinge stops (a joint's range)
inline constexpr PhysicsRange kForce{-1000.0, 1000.0};     // each axis of a constant force or a thrust
inline constexpr PhysicsRange kStrength{-10000.0, 10000.0};  // a motor's force limit
inline constexpr PhysicsRange kVelocity{-1000.0, 1000.0};  // a motor's speed
inline constexpr PhysicsRange kCoordinate{-1000.0, 1000.0};  // positions in a world definition

bool physics_in_range(double v, PhysicsRange range);                  // finite and within
bool physics_all_in_range(const double* v, int n, PhysicsRange range);
double physics_clamp(double v, PhysicsRange range);                   // non-finite gives 0 (or the low end)

bool physics_size_ok(double v);      // a fighter part's size or radius (kPartSize)
bool physics_mass_ok(double v);      // a computed body mass the engine takes: 1e-9 .. 1e6
bool physics_finite(const double* v, int n);
// Positions and velocities from outside: finite and within 10000 (the collision hash needs sane cells).
bool physics_in_world(const double* v, int n);
