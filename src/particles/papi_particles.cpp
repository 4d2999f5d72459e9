/*
 * Stores particles in a bounded array and creates new ones from a set of attribute domains. A
 * group reserves its storage up front, drops additions once full and fills the gap of a removed
 * particle with the last one. Birth settings own their domains, so copying them clones each
 * domain, which must not be null.
 */
#include "particles/papi_particles.h"

#include "particles/papi_random.h"

namespace PAPI {

// A negative maximum becomes 0, which makes a group that is full from the start.
ParticleGroup::ParticleGroup(int max) : max_particles(max < 0 ? 0 : max)
{
    list.reserve(static_cast<std::size_t>(max_particles));
}

void ParticleGroup::add(const Particle& p)
{
    if (!full()) list.push_back(p);
}

void ParticleGroup::remove(std::size_t i)
{
    if (i >= list.size()) return;
    if (i + 1 != list.size()) list[i] = list.back();
    list.pop_back();
}

BirthSettings::BirthSettings()
    : velocity(std::make_unique<PDPoint>(pVec(0.0f))),
      size(std::make_unique<PDPoint>(pVec(1.0f))),
      color(std::make_unique<PDPoint>(pVec(1.0f))),
      alpha(std::make_unique<PDPoint>(pVec(1.0f)))
{
}

BirthSettings::BirthSettings(const BirthSettings& other)
    : velocity(other.velocity->copy()),
      size(other.size->copy()),
      color(other.color->copy()),
      alpha(other.alpha->copy()),
      age(other.age),
      age_sigma(other.age_sigma)
{
}

BirthSettings& BirthSettings::operator=(const BirthSettings& other)
{
    // The temporary selects the move assignment, so this does not call itself, and a clone that
    // throws leaves the old settings intact.
    if (this != &other) *this = BirthSettings(other);
    return *this;
}

// The order of these draws decides which random numbers each attribute gets, so reordering them
// changes seeded runs.
Particle BirthSettings::birth(const pDomain& where) const
{
    Particle p;
    p.pos = where.random_point();
    p.vel = velocity->random_point();
    p.size = size->random_point();
    p.color = color->random_point();
    p.alpha = alpha->random_point().x;
    // The normal number is drawn even with sigma 0, so the random sequence does not depend on it.
    p.age = age + age_sigma * pNormalRandom();
    return p;
}

}  // namespace PAPI
