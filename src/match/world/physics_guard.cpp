/*
 * Checks the bodies of one side, match or ghost, for states the engine could not go on from, and
 * brings that side to rest on request. Both entry points use the same walk over fighters,
 * environment objects and, for the match side, blood drops, and differ only in the visitor they
 * pass. The check stops at the first bad body, while the settling visitor returns true each time
 * so that the walk reaches the end.
 */
#include "match/world/physics_guard.h"

#include <cmath>

#include <ode/ode.h>

#include "match/world/env_objects.h"
#include "match/world/physics_handles.h"
#include "match/world/players.h"

namespace {

// Far beyond anything a match reaches, far inside what the collision grid can hold.
constexpr double kReach = 1e6;

bool sane_values(const dReal* v, int n)
{
    // NaN compares false with everything, so the distance test alone would let it through.
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > kReach) return false;
    return true;
}

bool body_sane(dBodyID body)
{
    return sane_values(dBodyGetPosition(body), 3) && sane_values(dBodyGetQuaternion(body), 4) &&
           sane_values(dBodyGetLinearVel(body), 3) && sane_values(dBodyGetAngularVel(body), 3);
}

// Every body of one side, handed to visit; stops at the first for which it returns false.
template <class Visit>
bool for_each_body(int ghost_side, Visit visit)
{
    const WorldState* w = get_world();
    const int n = w->num_players;
    // Ghost fighters sit right behind the real ones: with two fighters the match side is slots 0
    // and 1, the ghost side 2 and 3.
    const int first = ghost_side ? n : 0;
    for (int slot = first; slot < first + n && slot < get_players_created(); ++slot) {
        PlayerRecord* p = get_player(slot);
        if (p == nullptr) continue;
        for (dBodyID body : p->body)
            if (body != nullptr && !visit(body)) return false;
    }
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        EnvObject* o = ghost_side ? get_env_object_copy(i) : get_env_object(i);
        if (o != nullptr && o->body != nullptr && !visit(o->body)) return false;
    }
    if (!ghost_side) {
        for (int i = 0; i < NUM_BLOOD_DROPS; ++i) {
            dBodyID body = get_blood_body(i);
            if (body != nullptr && !visit(body)) return false;
        }
    }
    return true;
}

}  // namespace

int physics_state_sane(int ghost_side)
{
    return for_each_body(ghost_side, [](dBodyID body) { return body_sane(body); }) ? 1 : 0;
}

void settle_bodies(int ghost_side)
{
    for_each_body(ghost_side, [](dBodyID body) {
        if (!body_sane(body)) {
            // ODE quaternions start with the real part, so this is no rotation.
            const dQuaternion level = {1, 0, 0, 0};
            dBodySetPosition(body, 0, 0, 0);
            dBodySetQuaternion(body, level);
        }
        dBodySetLinearVel(body, 0, 0, 0);
        dBodySetAngularVel(body, 0, 0, 0);
        // A force still pending would set the body moving again in the next step.
        dBodySetForce(body, 0, 0, 0);
        dBodySetTorque(body, 0, 0, 0);
        return true;
    });
}
