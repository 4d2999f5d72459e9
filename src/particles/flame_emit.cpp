/*
 * Turns one flame's settings into a frame of particle engine calls. emit_flame screens the
 * settings, then run_flame_frame sets the birth state, emits from a shape around the chosen body,
 * applies the optional forces and finally moves and expires particles. One FlameJitter serves the
 * whole frame, so size, colour and velocity shift together instead of independently.
 */
#include "particles/flame_emit.h"

#include <cstdio>

#include "particles/papi_random.h"

using PAPI::pVec;

namespace {

float held(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

pVec body_position(const FlameFighter& fighter, int body)
{
    const float* p = fighter.bodies[body].pos;
    return {p[0], p[1], p[2]};
}

// r has rows of four, and the fourth entry of each (3, 7, 11) is skipped, so only the rotation
// applies.
pVec rotated(const float r[12], const pVec& u)
{
    return {r[0] * u.x + r[1] * u.y + r[2] * u.z, r[4] * u.x + r[5] * u.y + r[6] * u.z,
            r[8] * u.x + r[9] * u.y + r[10] * u.z};
}

// Steps 2 to 21 of a slot's frame, in their fixed order; every call runs at once on the current group.
void run_flame_frame(PAPI::ParticleEngine& e, const FlameSettings& s, const FlameFighter& fighter,
                     const FlameJitter& j)
{
    const float* v = s.value;
    const std::int32_t* r = s.raw;
    // The body part is used as an index unchecked, which is why emit_flame runs
    // check_flame_for_emitter first.
    const FlameBody& body = fighter.bodies[r[FLAME_BODYPART]];
    const pVec position(body.pos[0], body.pos[1], body.pos[2]);

    e.SetStepTime(v[FLAME_TIMESTEP]);
    const float size = jitter_scalar(j, v[FLAME_SIZE], v[FLAME_SIZE_RANDOM], 0.0f, 1.0f);
    e.SetBirthSize(pVec(size));
    const float target_size = v[FLAME_TARGET_SIZE];
    // This acts on the particles already in the group. It runs before Source, so those born this
    // frame keep their birth size until the next one.
    e.TargetSize(jitter_vec3(j, target_size, target_size, target_size, v[FLAME_TARGET_SIZE_RANDOM], 0.0f, 1.0f),
                 pVec(v[FLAME_TARGET_SIZE_SCALE]));
    pVec velocity = jitter_vec3(j, v[FLAME_VELOCITY_X], v[FLAME_VELOCITY_Y], v[FLAME_VELOCITY_Z],
                                v[FLAME_VELOCITY_RANDOM], -10.0f, 10.0f);
    // Rotation follows the jitter and its limits, so the spread turns with the body and a rotated
    // component can pass 10.
    if (r[FLAME_ROTATABLE] != 0) velocity = rotated(body.rot, velocity);
    e.SetBirthVelocity(velocity);
    e.SetBirthColor(jitter_vec3(j, v[FLAME_COLOR_R], v[FLAME_COLOR_G], v[FLAME_COLOR_B], v[FLAME_COLOR_RANDOM], 0.0f, 1.0f),
                    v[FLAME_COLOR_A]);
    e.TargetColor(jitter_vec3(j, v[FLAME_TARGET_COLOR_R], v[FLAME_TARGET_COLOR_G], v[FLAME_TARGET_COLOR_B],
                              v[FLAME_TARGET_COLOR_RANDOM], 0.0f, 1.0f),
                  v[FLAME_TARGET_COLOR_A], v[FLAME_TARGET_COLOR_SCALE]);
    e.SetBirthAge(v[FLAME_AGE_START], v[FLAME_AGE_SIGMA]);
    // Source uses the birth size, velocity, colour and age set above, so those calls must stay
    // ahead of it. The temporary domain lives until the call returns.
    e.Source(v[FLAME_EMIT_AMOUNT], *flame_emission_domain(body, v[FLAME_EMIT_SCALE]));
    // Switches are tested on the raw integers, while the engine receives the float values.
    if (r[FLAME_GRAVITATE] != 0)
        e.Gravitate(v[FLAME_GRAVITATE_MAGNITUDE], v[FLAME_GRAVITATE_EPSILON], v[FLAME_GRAVITATE_MAX_RADIUS]);
    if (r[FLAME_DAMPING] != 100) e.Damping(pVec(v[FLAME_DAMPING]), 0.0f, 1e16f);
    if (r[FLAME_FOLLOW] != 0) e.Follow(v[FLAME_FOLLOW_MAGNITUDE], v[FLAME_FOLLOW_EPSILON], 1e16f);
    // Below the floor a particle dies.
    if (r[FLAME_SINK] != 0) e.Sink(false, PAPI::PDPlane(pVec(0.0f, 0.0f, 0.0f), pVec(0.0f, 0.0f, 1.0f)));
    // true kills what is inside the sphere, where the floor's false kills what is outside the
    // plane's half-space.
    if (r[FLAME_SINK_BODY] != 0)
        e.Sink(true, PAPI::PDSphere(body_position(fighter, r[FLAME_SINK_BODY_BODYPART]), v[FLAME_SINK_BODY_RADIUS], 0.0f));
    if (r[FLAME_ORBIT] != 0)
        e.OrbitPoint(body_position(fighter, r[FLAME_ORBIT_BODYPART]), v[FLAME_ORBIT_MAGNITUDE], v[FLAME_ORBIT_EPSILON],
                     1e16f);
    if (r[FLAME_GRAVITY_X] != 0 || r[FLAME_GRAVITY_Y] != 0 || r[FLAME_GRAVITY_Z] != 0)
        e.Gravity(pVec(v[FLAME_GRAVITY_X], v[FLAME_GRAVITY_Y], v[FLAME_GRAVITY_Z]));
    const pVec displace = jitter_vec3(j, v[FLAME_RANDOM_DISPLACE_X], v[FLAME_RANDOM_DISPLACE_Y],
                                      v[FLAME_RANDOM_DISPLACE_Z], v[FLAME_RANDOM_DISPLACE_RANDOM], -1.0f, 1.0f);
    // Only the first corner carries jitter. Without it, 0.2 on x spans 0.2 to -0.2.
    e.RandomDisplace(PAPI::PDBox(displace, pVec(-v[FLAME_RANDOM_DISPLACE_X], -v[FLAME_RANDOM_DISPLACE_Y],
                                                -v[FLAME_RANDOM_DISPLACE_Z])));
    // Move comes after the forces so that it uses the velocities they changed. It also advances
    // the ages that KillOld tests next.
    e.Move(true, false);
    e.KillOld(v[FLAME_AGE_LIMIT], false);
}

}  // namespace

FlameJitter draw_flame_jitter()
{
    FlameJitter j;
    // Separate statements fix the order of the draws as x, y, z.
    j.x = PAPI::pRandomSigned();
    j.y = PAPI::pRandomSigned();
    j.z = PAPI::pRandomSigned();
    return j;
}

float jitter_scalar(const FlameJitter& jitter, float base, float spread, float lo, float hi)
{
    // The limits hold only when there is a spread. Base 0.9, spread 0.5 and jitter 0.6 make 1.2,
    // held to 1 within 0 to 1; with spread 0 a base of 1.2 would pass unchanged.
    return spread == 0.0f ? base : held(base + spread * jitter.x, lo, hi);
}

pVec jitter_vec3(const FlameJitter& jitter, float x, float y, float z, float spread, float lo, float hi)
{
    if (spread == 0.0f) return {x, y, z};
    return {held(x + spread * jitter.x, lo, hi), held(y + spread * jitter.y, lo, hi), held(z + spread * jitter.z, lo, hi)};
}

std::unique_ptr<PAPI::pDomain> flame_emission_domain(const FlameBody& body, float emit_scale)
{
    const pVec p(body.pos[0], body.pos[1], body.pos[2]);
    switch (body.shape) {
    case FLAME_SHAPE_SPHERE: {
        const float radius = body.radius * emit_scale;
        // Equal outer and inner radii make a shell, so particles start on the surface and not
        // inside the sphere.
        return std::make_unique<PAPI::PDSphere>(p, radius, radius);
    }
    case FLAME_SHAPE_BOX: {
        // Axis-aligned: the body's rotation is not applied.
        const pVec h = pVec(body.lengths[0], body.lengths[1], body.lengths[2]) * (0.5f * emit_scale);
        return std::make_unique<PAPI::PDBox>(p - h, p + h);
    }
    // Any other shape emits from the body's centre, and emit_scale has no effect.
    default: return std::make_unique<PAPI::PDPoint>(p);
    }
}

int emit_flame(PAPI::ParticleEngine& engine, const FlameSettings& settings, const FlameFighter& fighter,
               const FlameJitter& jitter)
{
    if (settings.raw[FLAME_AGE_LIMIT] == 0 || settings.raw[FLAME_EMIT_AMOUNT] == 0) return 0;
    // Numbers from a file or a peer that the emitter cannot run leave the slot idle.
    if (check_flame_for_emitter(settings) != 0) return 0;
    // An engine error ends the frame partway: calls already made keep their effect, the error is
    // printed and the result is still 1.
    try {
        run_flame_frame(engine, settings, fighter, jitter);
    } catch (const PAPI::PError_t& e) {
        std::fprintf(stderr, "emit_flame: %s\n", e.what());
    }
    return 1;
}
