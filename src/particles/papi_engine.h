#pragma once
// A particle context: the source state, the time step and the particle groups, one of them current.
// Every action call runs at once on the whole current group (immediate mode), so the order of the
// calls in a frame is the order in which their effects apply. Misuse throws the errors of papi_errors.h.
#include <memory>
#include <span>
#include <vector>

#include "particles/papi_actions.h"
#include "particles/papi_domains.h"
#include "particles/papi_errors.h"
#include "particles/papi_particles.h"
#include "particles/papi_vector.h"

namespace PAPI {

struct ParticleEngineState {
    BirthSettings birth;
    float dt = 1.0f;
    std::vector<ParticleGroup> groups;  // addressed by index, the group id
    int current = -1;                   // none at start

    ParticleGroup& current_group(const char* message);
};

class ParticleEngine {
public:
    ParticleEngine();
    ~ParticleEngine();
    ParticleEngine(const ParticleEngine&) = delete;
    ParticleEngine& operator=(const ParticleEngine&) = delete;

    // Groups.
    // Appends count empty groups of that maximum, storage reserved; the id of the first.
    int GenParticleGroups(int count = 1, int max_particles = 0);
    void CurrentGroup(int id);
    int GetGroupCount();  // particles in the current group
    // Copies particles first .. first + count - 1 of the current group (count cut to those that exist)
    // into the arrays given, any of which may be null: positions 3 floats each, colours 4 (with alpha),
    // velocities 3, sizes 3, ages 1. Returns the number copied.
    int GetParticles(int first, int count, float* positions, float* colours = nullptr, float* velocities = nullptr,
                     float* sizes = nullptr, float* ages = nullptr);
    // The current group's particles in place, for drawing and measuring without a copy.
    std::span<Particle> CurrentParticles();

    // Source state.
    void SetStepTime(float dt);
    void SetBirthSize(const pVec& size);
    void SetBirthVelocity(const pVec& velocity);
    void SetBirthColor(const pVec& color, float alpha = 1.0f);
    void SetBirthAge(float age, float sigma = 0.0f);

    // Actions, each built with copies of the domains given and run at once.
    void Source(float particle_rate, const pDomain& position);
    void Damping(const pVec& damping, float low_speed = 0.0f, float high_speed = 1e16f);
    void Follow(float magnitude = 1.0f, float epsilon = 0.0f, float max_radius = 1e16f);
    void Gravitate(float magnitude = 1.0f, float epsilon = 0.0f, float max_radius = 1e16f);
    void Gravity(const pVec& acceleration);
    void KillOld(float age_limit, bool kill_younger = false);
    void Move(bool move_velocity = true, bool move_rotation = false);
    void OrbitPoint(const pVec& centre, float magnitude = 1.0f, float epsilon = 0.0f, float max_radius = 1e16f);
    void RandomDisplace(const pDomain& displacement);
    void Sink(bool kill_inside, const pDomain& region);
    void TargetColor(const pVec& color, float alpha, float scale);
    void TargetSize(const pVec& size, const pVec& scale);

    // Tells the action the current time step and runs it once over the whole current group.
    void DispatchAction(PActionBase& action);

private:
    std::unique_ptr<ParticleEngineState> state_;
};

}  // namespace PAPI
