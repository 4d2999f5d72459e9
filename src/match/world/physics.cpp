/*
 * Starts and stops the ODE engine for the process, and holds the numeric checks that values pass
 * before they are handed to it. physics_start hooks the engine's reports and memory requests to
 * the functions here, then initialises the library and this thread's data; the `started` flag
 * makes repeated starts and stops harmless. Reports go through one function that prints and counts
 * them. The checks keep no state and can be called whether or not the engine runs.
 */
#include "match/world/physics.h"
#include "match/world/physics_handles.h"
#include <ode/ode.h>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

bool started = false;
int complaints = 0;

// Shared by the three handlers below, so a plain message raises the count just as an error does.
// The flush puts the line out even if the process ends right afterwards.
void report(const char* kind, int errnum, const char* msg, va_list ap) {
    ++complaints;
    fprintf(stderr, "physics %s %i: ", kind, errnum);
    vfprintf(stderr, msg, ap);
    fputc('\n', stderr);
    fflush(stderr);
}

void on_error(int errnum, const char* msg, va_list ap) { report("error", errnum, msg, ap); }
void on_debug(int errnum, const char* msg, va_list ap) { report("debug", errnum, msg, ap); }
void on_message(int errnum, const char* msg, va_list ap) { report("message", errnum, msg, ap); }

// The program's own allocator for the engine, installed once before it starts. Running out of
// memory inside a step cannot be recovered: it ends the program with a line that says so.
void* engine_alloc(dsizeint size) {
    // malloc(0) may return null, which would be mistaken for running out of memory, so at least
    // one byte is asked for.
    void* p = malloc(size ? size : 1);
    if (!p) {
        fprintf(stderr, "physics out of memory (%zu bytes)\n", (size_t)size);
        abort();
    }
    return p;
}
void* engine_realloc(void* ptr, dsizeint, dsizeint new_size) {
    void* p = realloc(ptr, new_size ? new_size : 1);
    if (!p) {
        fprintf(stderr, "physics out of memory (%zu bytes)\n", (size_t)new_size);
        abort();
    }
    return p;
}
void engine_free(void* ptr, dsizeint) { free(ptr); }

}  // namespace

// The handlers go in before dInitODE2, so that memory taken during start-up already comes from the
// allocator that will later free it.
int physics_start() {
    if (started) return 0;
    dSetErrorHandler(on_error);
    dSetDebugHandler(on_debug);
    dSetMessageHandler(on_message);
    dSetAllocHandler(engine_alloc);
    dSetReallocHandler(engine_realloc);
    dSetFreeHandler(engine_free);
    if (!dInitODE2(0)) {
        fprintf(stderr, "physics_start dInitODE2 failed\n");
        return 1;
    }
    if (!dAllocateODEDataForThread(dAllocateMaskAll)) {
        fprintf(stderr, "physics_start dAllocateODEDataForThread failed\n");
        // Undoes the initialisation; `started` is still false, so a later call can try again from
        // the beginning.
        dCloseODE();
        return 1;
    }
    started = true;
    return 0;
}

void physics_stop() {
    if (!started) return;
    dCloseODE();
    started = false;
}

bool physics_started() { return started; }

// Overwrites the pending force and torque of `to` instead of adding to them. Mass, joints and the
// enabled flag of `to` are left alone.
void copy_body_state(dBodyID from, dBodyID to) {
    const dReal* force = dBodyGetForce(from);
    const dReal* torque = dBodyGetTorque(from);
    const dReal* position = dBodyGetPosition(from);
    const dReal* linear = dBodyGetLinearVel(from);
    const dReal* angular = dBodyGetAngularVel(from);
    dBodySetForce(to, force[0], force[1], force[2]);
    dBodySetTorque(to, torque[0], torque[1], torque[2]);
    dBodySetPosition(to, position[0], position[1], position[2]);
    dBodySetLinearVel(to, linear[0], linear[1], linear[2]);
    dBodySetAngularVel(to, angular[0], angular[1], angular[2]);
    dBodySetQuaternion(to, dBodyGetQuaternion(from));
}
int physics_complaints() { return complaints; }
void physics_reset_complaints() { complaints = 0; }

bool physics_in_range(double v, PhysicsRange range) {
    // Definitions hold floats: a value written as a range's end may come back a rounding step beyond it.
    const double slack_low = std::fabs(range.low) * 1e-6, slack_high = std::fabs(range.high) * 1e-6;
    // The slack scales with each end: for kPartSize the low end gives way by 1e-8, enough for 0.01
    // stored as a float, which is about 2e-10 too small. An end at 0 has no slack.
    return std::isfinite(v) && v >= range.low - slack_low && v <= range.high + slack_high;
}

bool physics_all_in_range(const double* v, int n, PhysicsRange range) {
    for (int i = 0; i < n; ++i)
        if (!physics_in_range(v[i], range)) return false;
    return true;
}

double physics_clamp(double v, PhysicsRange range) {
    // Infinity does not go to the nearer end: like NaN it becomes 0 if the range holds 0, else the
    // end closest to 0. So kForce gives 0 and kPartSize gives 0.01.
    if (!std::isfinite(v)) return range.low > 0 ? range.low : (range.high < 0 ? range.high : 0.0);
    return std::fmax(range.low, std::fmin(range.high, v));
}

bool physics_size_ok(double v) { return physics_in_range(v, kPartSize); }
bool physics_mass_ok(double v) { return std::isfinite(v) && v >= 1e-9 && v <= 1e6; }

bool physics_finite(const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

bool physics_in_world(const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > 1e4) return false;
    return true;
}
