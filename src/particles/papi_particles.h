#pragma once
// Particles, their groups and the attributes new particles are born with.
#include <cstddef>
#include <memory>
#include <vector>

#include "particles/papi_domains.h"
#include "particles/papi_vector.h"

namespace PAPI {

struct Particle {
    pVec pos;    // world units
    pVec vel;    // world units per time unit
    pVec color;  // red, green, blue, normally 0..1
    float alpha = 1.0f;
    float age = 0.0f;  // time units since birth, counted up by Move
    pVec size;         // the flame drawing uses x as the half-width of its quad
};

// The particles of one group in one array, reserved to the maximum so births never reallocate.
// Order is not kept: a removed particle's place takes the last one.
struct ParticleGroup {
    explicit ParticleGroup(int max);

    std::size_t size() const { return list.size(); }
    bool full() const { return list.size() >= static_cast<std::size_t>(max_particles); }
    void add(const Particle& p);  // nothing when the group is full
    void remove(std::size_t i);   // the last particle moves to i

    std::vector<Particle> list;
    int max_particles;
};

// What particles are born with from now on: one domain per attribute, asked for a point at each birth.
struct BirthSettings {
    BirthSettings();
    BirthSettings(const BirthSettings& other);
    BirthSettings& operator=(const BirthSettings& other);
    BirthSettings(BirthSettings&&) = default;
    BirthSettings& operator=(BirthSettings&&) = default;
    ~BirthSettings() = default;

    // A new particle at a random point of where, with this state's attributes.
    Particle birth(const pDomain& where) const;

    std::unique_ptr<pDomain> velocity;  // default the point (0, 0, 0)
    std::unique_ptr<pDomain> size;      // default (1, 1, 1)
    std::unique_ptr<pDomain> color;     // default (1, 1, 1)
    std::unique_ptr<pDomain> alpha;     // the x of its point is the alpha; default (1, 1, 1)
    float age = 0.0f;
    float age_sigma = 0.0f;
};

}  // namespace PAPI
