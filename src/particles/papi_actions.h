#pragma once
// Actions: one rule applied to the particles of a group over one time step. The context call of the
// same name (ParticleEngine) builds one and runs it at once on the whole current group.
#include <cstddef>
#include <memory>

#include "particles/papi_domains.h"
#include "particles/papi_particles.h"
#include "particles/papi_vector.h"

namespace PAPI {

// A squared radius at or above this means "unlimited": the radius test is skipped.
constexpr float P_UNLIMITED_RADIUS2 = 1e16f;

class PActionBase {
public:
    virtual ~PActionBase() = default;
    // Runs over particles first .. end - 1 of the group (end is cut to the group's size).
    virtual void Execute(ParticleGroup& group, std::size_t first, std::size_t end) = 0;

    float dt = 1.0f;  // set by the state before each run
};

// Creates rate x dt particles (the fraction by chance) at random points of the position domain, with the
// birth settings in force when the action was built. Whole group only.
class PASource final : public PActionBase {
public:
    PASource(float particle_rate, const pDomain& position, const BirthSettings& settings);
    void Execute(ParticleGroup& group, std::size_t first, std::size_t end) override;

    float rate;
    std::unique_ptr<pDomain> position;
    BirthSettings birth;
};

// v = f v axis by axis, f = 1 - (1 - damping) dt, for particles whose speed lies in [low, high].
class PADamping final : public PActionBase {
public:
    PADamping(const pVec& damping_vector, float low_speed, float high_speed);
    void Execute(ParticleGroup& group, std::size_t first, std::size_t end) override;

    pVec damping;
    float low_speed2, high_speed2;
};

// Each particle but the last is pulled towards the next one in the group. Whole group only.
class PAFollow final : public PActionBase {
public:
    PAFollow(float magnitude, float epsilon, float max_radius);
    void Execute(ParticleGroup& group, std::size_t first, std::size_t end) override;

    float magnitude, epsilon, max_radius;
};

// Every pair of particles attracts; quadratic in the group's size. Whole group only.
class PAGravitate final : public PActionBase {
public:
    PAGravitate(float magnitude, float epsilon, float max_radius);
    void Execute(ParticleGroup& group, std::size_t first, std::size_t end) override;

    float magnitude, epsilon, max_radius;
};

// v += dt acceleration.
class PAGravity final : public PActionBase {
public:
    explicit PAGravity(const pVec& acceleration);
    void Execute(ParticleGroup& group, std::size_t first, std::size_t end) override;

    pVec acceleration;
};

// A particle dies when (age_limit > age) equals kill_younger. Whole group only.
class PAKillOld final : public PActionBase {
public:
    PAKillOld(float age_limit, bool kill_younger);
    void Execute(ParticleGroup& group, std::size_t first, std::size_t end) override;

    float age_limit;
    bool kill_younger;
};

// age += dt; p += dt v when move_velocity. Particles carry no orientation, so the rotation flag has
// nothing to turn; it is kept for the call's shape (the flames always pass false).
class PAMove final : public PActionBase {
public:
    PAMove(bool move_velocity, bool move_rotation);
    void Execute(ParticleGroup& group, std::size_t first, std::size_t end) override;

    bool move_velocity, move_rotation;
};

// Every particle (within the radius) is pulled towards the centre.
class PAOrbitPoint final : public PActionBase {
public:
    PAOrbitPoint(const pVec& centre, float magnitude, float epsilon, float max_radius);
    void Execute(ParticleGroup& group, std::size_t first, std::size_t end) override;

    pVec centre;
    float magnitude, epsilon, max_radius;
};

// p += dt x (a new random point of the domain), one point per particle.
class PARandomDisplace final : public PActionBase {
public:
    explicit PARandomDisplace(const pDomain& displacement);
    void Execute(ParticleGroup& group, std::size_t first, std::size_t end) override;

    std::unique_ptr<pDomain> displacement;
};

// A particle dies when the domain's inside test of its position equals kill_inside. Whole group only.
class PASink final : public PActionBase {
public:
    PASink(bool kill_inside, const pDomain& region);
    void Execute(ParticleGroup& group, std::size_t first, std::size_t end) override;

    bool kill_inside;
    std::unique_ptr<pDomain> region;
};

// Colour and alpha move towards the given ones by scale x dt of the difference.
class PATargetColor final : public PActionBase {
public:
    PATargetColor(const pVec& color, float alpha, float scale);
    void Execute(ParticleGroup& group, std::size_t first, std::size_t end) override;

    pVec color;
    float alpha, scale;
};

// Size moves towards the given one, axis a by scale_a x dt of the difference.
class PATargetSize final : public PActionBase {
public:
    PATargetSize(const pVec& size, const pVec& scale);
    void Execute(ParticleGroup& group, std::size_t first, std::size_t end) override;

    pVec size, scale;
};

}  // namespace PAPI
