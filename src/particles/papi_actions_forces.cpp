// The actions that change velocities: damping, gravity and the three attractors.
#include "particles/papi_action_support.h"

namespace PAPI {

// The speed limits are squared once here so that Execute can compare squared lengths without a
// square root.
PADamping::PADamping(const pVec& damping_vector, float low_speed, float high_speed)
    : damping(damping_vector), low_speed2(low_speed * low_speed), high_speed2(high_speed * high_speed)
{
}

void PADamping::Execute(ParticleGroup& group, std::size_t first, std::size_t end)
{
    // The loss, not the factor, scales with the time step: damping 0.9 keeps 0.9 of the velocity
    // at dt 1 and 0.95 at dt 0.5.
    const pVec scale(1.0f - (1.0f - damping.x) * dt, 1.0f - (1.0f - damping.y) * dt, 1.0f - (1.0f - damping.z) * dt);
    end = range_end(group, end);
    for (std::size_t i = first; i < end; ++i) {
        Particle& p = group.list[i];
        const float v2 = p.vel.length2();
        if (v2 >= low_speed2 && v2 <= high_speed2) p.vel = component_product(p.vel, scale);
    }
}

PAFollow::PAFollow(float magnitude_, float epsilon_, float max_radius_)
    : magnitude(magnitude_), epsilon(epsilon_), max_radius(max_radius_)
{
}

// Follows the order of the list, so whatever reorders the group changes who chases whom. Only
// velocities change here, so each pull is computed from the positions the step began with.
void PAFollow::Execute(ParticleGroup& group, std::size_t first, std::size_t end)
{
    require_whole_group(group, first, end);
    const std::size_t n = group.size();
    if (n < 2) return;
    const float k = magnitude * dt;
    // A max_radius of 1e8 or more squares to the unlimited mark, and pull_towards then skips its
    // distance test.
    const float max_radius2 = max_radius * max_radius;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        Particle& p = group.list[i];
        pVec pull;
        // The added speed is k / (distance^2 + epsilon): with k 1, epsilon 0 and distance 2 it is
        // 0.25. pull has meaning only when the call returns true.
        if (pull_towards(group.list[i + 1].pos - p.pos, k, epsilon, max_radius2, pull)) p.vel += pull;
    }
}

PAGravitate::PAGravitate(float magnitude_, float epsilon_, float max_radius_)
    : magnitude(magnitude_), epsilon(epsilon_), max_radius(max_radius_)
{
}

void PAGravitate::Execute(ParticleGroup& group, std::size_t first, std::size_t end)
{
    require_whole_group(group, first, end);
    const std::size_t n = group.size();
    const float k = magnitude * dt;
    const float max_radius2 = max_radius * max_radius;
    for (std::size_t i = 0; i < n; ++i) {
        Particle& a = group.list[i];
        // Starting at i + 1 visits each pair once and never pairs a particle with itself; three
        // particles give (0,1), (0,2) and (1,2).
        for (std::size_t j = i + 1; j < n; ++j) {
            Particle& b = group.list[j];
            pVec pull;
            if (!pull_towards(b.pos - a.pos, k, epsilon, max_radius2, pull)) continue;
            // Equal and opposite changes leave the group's summed velocity as it was, apart from
            // rounding.
            a.vel += pull;
            b.vel -= pull;
        }
    }
}

PAGravity::PAGravity(const pVec& acceleration_) : acceleration(acceleration_) {}

void PAGravity::Execute(ParticleGroup& group, std::size_t first, std::size_t end)
{
    const pVec dv = acceleration * dt;
    end = range_end(group, end);
    for (std::size_t i = first; i < end; ++i) group.list[i].vel += dv;
}

PAOrbitPoint::PAOrbitPoint(const pVec& centre_, float magnitude_, float epsilon_, float max_radius_)
    : centre(centre_), magnitude(magnitude_), epsilon(epsilon_), max_radius(max_radius_)
{
}

// Each particle looks only at the centre, so a partial range is allowed here, unlike in the other
// two attractors. The pull points straight inwards; circling comes only from sideways velocity a
// particle already has. One exactly at the centre is left alone.
void PAOrbitPoint::Execute(ParticleGroup& group, std::size_t first, std::size_t end)
{
    const float k = magnitude * dt;
    const float max_radius2 = max_radius * max_radius;
    end = range_end(group, end);
    for (std::size_t i = first; i < end; ++i) {
        Particle& p = group.list[i];
        pVec pull;
        if (pull_towards(centre - p.pos, k, epsilon, max_radius2, pull)) p.vel += pull;
    }
}

}  // namespace PAPI
