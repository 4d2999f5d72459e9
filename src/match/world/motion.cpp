/*
 * Sets gravity and body forces and limits how fast bodies move. Constant forces and thrust both
 * use dBodySetForce, which replaces the force gathered so far instead of adding to it, so the
 * order of these calls decides which force a body carries into the step. The velocity limits work
 * on the bodies' current motion and either clamp a spin or damp the body.
 */
#include "match/world/motion.h"

#include <initializer_list>

#include "match/world/env_objects.h"
#include "match/world/match_rules.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "match/world/world_build.h"

namespace {

constexpr double MAX_SPIN = 150.0;
constexpr double FAST = 100.0;
constexpr double FAST_COUNTS_AS = 10.0;

}  // namespace

void apply_constant_forces() {
    int created = get_players_created();
    for (int slot = 0; slot < created; ++slot) {
        PlayerRecord* p = get_player(slot);
        if (!p->body[0]) continue;
        for (int b = 0; b < NUM_BODIES; ++b) {
            const BodyDef* def = player_body_def(slot, b);
            if (!def || (def->force[0] == 0 && def->force[1] == 0 && def->force[2] == 0)) continue;
            // The y force is mirrored between the two sides: a rule value of 5 pushes even slots
            // by -5 and odd slots by 5.
            double fy = slot % 2 == 1 ? def->force[1] : -def->force[1];
            dBodySetForce(p->body[b], physics_clamp(def->force[0], kForce), physics_clamp(fy, kForce),
                          physics_clamp(def->force[2], kForce));
        }
    }
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        if (EnvObject* o = get_env_object(i)) o->apply_constant_force();
    }
}

void apply_world_forces() {
    const float* g = get_match_rules()->gravity;
    if (get_physics_world()) dWorldSetGravity(get_physics_world(), g[0], g[1], g[2]);
    apply_constant_forces();
}

void apply_thrust(int frame) {
    WorldState* w = get_world();
    bool ghost = w->ghost_mode != 0;
    for (int i = 0; i < w->num_players; ++i) {
        // In ghost mode the thrust goes to the copies, whose slots follow the real players: with
        // two players, slots 2 and 3.
        int slot = ghost ? w->num_players + i : i;
        PlayerRecord* p = get_player(slot);
        if (!p || !p->body[0]) continue;
        for (int b = 0; b < NUM_BODIES; ++b) {
            const BodyDef* def = player_body_def(slot, b);
            // Thrust fires on multiples of thrust_frames, so a value of 10 acts on frames 0, 10
            // and 20. Testing for zero or less first keeps the modulo from dividing by zero.
            if (!def || def->thrust_frames <= 0 || frame % def->thrust_frames != 0) continue;
            dBodySetForce(p->body[b], physics_clamp(def->thrust[0], kForce), physics_clamp(def->thrust[1], kForce),
                          physics_clamp(def->thrust[2], kForce));
        }
    }
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        EnvObject* o = ghost ? get_env_object_copy(i) : get_env_object(i);
        if (o) o->apply_thrust(frame);
    }
}

namespace {

// A spin beyond the limit is clamped; otherwise the body is damped, fast motion counting as slow.
void limit_body(dBodyID body) {
    const dReal* v = dBodyGetLinearVel(body);
    const dReal* w = dBodyGetAngularVel(body);
    dReal cw[3];
    bool clamped = false;
    for (int k = 0; k < 3; ++k) {
        cw[k] = w[k];
        if (cw[k] > MAX_SPIN) cw[k] = MAX_SPIN, clamped = true;
        if (cw[k] < -MAX_SPIN) cw[k] = -MAX_SPIN, clamped = true;
    }
    // One axis over the limit is enough to drop the gathered torque, which would otherwise speed
    // the spin up again, and to skip damping for this call.
    if (clamped) {
        dBodySetTorque(body, 0, 0, 0);
        dBodySetAngularVel(body, cw[0], cw[1], cw[2]);
        return;
    }
    dReal cv[3];
    // Each axis is judged alone: a velocity of (150, -3, 0) is passed to the damping as (10, -3,
    // 0). The body's real velocity is not changed here.
    for (int k = 0; k < 3; ++k) cv[k] = v[k] > FAST ? FAST_COUNTS_AS : v[k] < -FAST ? -FAST_COUNTS_AS : v[k];
    damp_body_default(body, cv, cw);
}

}  // namespace

void limit_velocities() {
    int created = get_players_created();
    for (int slot = 0; slot < created; ++slot) {
        PlayerRecord* p = get_player(slot);
        if (p->disabled || !p->body[0]) continue;
        for (int b = 0; b < NUM_BODIES; ++b) limit_body(p->body[b]);
    }
    // Objects moving in this step are held to the fighters' limits too.
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i) {
        for (EnvObject* o : {get_env_object(i), get_env_object_copy(i)})
            if (o && o->body && dBodyIsEnabled(o->body)) limit_body(o->body);
    }
}
