// The actions that create, move, change and remove particles.
#include <cmath>

#include "particles/papi_action_support.h"
#include "particles/papi_random.h"

namespace PAPI {

namespace {

// Removes every particle for which dies(p) holds; the index is examined again after a removal, since
// the last particle now stands there.
template <typename Dies>
void remove_where(ParticleGroup& group, Dies dies)
{
    for (std::size_t i = 0; i < group.size();) {
        if (dies(group.list[i]))
            group.remove(i);
        else
            ++i;
    }
}

// How many particles one run of a source adds: the whole part of rate x dt, one more by chance for the
// fraction, no more than the room left. A rate from a file can be anything: a count beyond any int
// fills the room without a cast that would overflow.
std::size_t births_this_step(float rate, float dt, std::size_t room)
{
    const float q = rate * dt;
    if (!(q > 0.0f)) return 0;
    if (!(q < 2147483648.0f)) return room;
    std::size_t n = static_cast<std::size_t>(q);
    if (pRandomFraction() < q - static_cast<float>(n)) ++n;
    return n < room ? n : room;
}

}  // namespace

PASource::PASource(float particle_rate, const pDomain& position_, const BirthSettings& settings)
    : rate(particle_rate), position(position_.copy()), birth(settings)
{
}

void PASource::Execute(ParticleGroup& group, std::size_t first, std::size_t end)
{
    require_whole_group(group, first, end);
    const std::size_t room = group.full() ? 0 : static_cast<std::size_t>(group.max_particles) - group.size();
    const std::size_t n = births_this_step(rate, dt, room);
    for (std::size_t i = 0; i < n; ++i) group.add(birth.birth(*position));
}

PAKillOld::PAKillOld(float age_limit_, bool kill_younger_) : age_limit(age_limit_), kill_younger(kill_younger_) {}

void PAKillOld::Execute(ParticleGroup& group, std::size_t first, std::size_t end)
{
    require_whole_group(group, first, end);
    remove_where(group, [this](const Particle& p) { return (age_limit > p.age) == kill_younger; });
}

PASink::PASink(bool kill_inside_, const pDomain& region_) : kill_inside(kill_inside_), region(region_.copy()) {}

void PASink::Execute(ParticleGroup& group, std::size_t first, std::size_t end)
{
    require_whole_group(group, first, end);
    remove_where(group, [this](const Particle& p) { return region->contains(p.pos) == kill_inside; });
}

PAMove::PAMove(bool move_velocity_, bool move_rotation_) : move_velocity(move_velocity_), move_rotation(move_rotation_)
{
}

void PAMove::Execute(ParticleGroup& group, std::size_t first, std::size_t end)
{
    end = range_end(group, end);
    for (std::size_t i = first; i < end; ++i) {
        Particle& p = group.list[i];
        p.age += dt;
        if (move_velocity) p.pos += p.vel * dt;
    }
}

PARandomDisplace::PARandomDisplace(const pDomain& displacement_) : displacement(displacement_.copy()) {}

void PARandomDisplace::Execute(ParticleGroup& group, std::size_t first, std::size_t end)
{
    end = range_end(group, end);
    for (std::size_t i = first; i < end; ++i) group.list[i].pos += displacement->random_point() * dt;
}

PATargetColor::PATargetColor(const pVec& color_, float alpha_, float scale_) : color(color_), alpha(alpha_), scale(scale_)
{
}

void PATargetColor::Execute(ParticleGroup& group, std::size_t first, std::size_t end)
{
    const float t = scale * dt;
    end = range_end(group, end);
    for (std::size_t i = first; i < end; ++i) {
        Particle& p = group.list[i];
        p.color += (color - p.color) * t;
        p.alpha += (alpha - p.alpha) * t;
    }
}

PATargetSize::PATargetSize(const pVec& size_, const pVec& scale_) : size(size_), scale(scale_) {}

void PATargetSize::Execute(ParticleGroup& group, std::size_t first, std::size_t end)
{
    const pVec t = scale * dt;
    end = range_end(group, end);
    for (std::size_t i = first; i < end; ++i) {
        Particle& p = group.list[i];
        p.size += component_product(size - p.size, t);
    }
}

}  // namespace PAPI
