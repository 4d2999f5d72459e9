/*
 * Runs particle actions against one selected group. A caller creates groups, selects one by id,
 * sets the step time and birth attributes, then issues actions, which reach the group through
 * DispatchAction. Settings stay in force until they are set again. Creating groups does not select
 * one, so work on the current group throws until CurrentGroup has been called.
 */
#include "particles/papi_engine.h"

#include <cstddef>

namespace PAPI {

ParticleGroup& ParticleEngineState::current_group(const char* message)
{
    // The range is checked while current is still signed, so the starting value -1 is refused
    // instead of becoming a huge index.
    if (current < 0 || current >= static_cast<int>(groups.size())) throw PErrParticleGroup(message);
    return groups[static_cast<std::size_t>(current)];
}

namespace {
void put3(float* out, const pVec& v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
}  // namespace

ParticleEngine::ParticleEngine() : state_(std::make_unique<ParticleEngineState>()) {}
ParticleEngine::~ParticleEngine() = default;

// With 2 groups present, a count of 3 creates ids 2, 3 and 4 and returns 2. A count of 0 returns
// the id that the next group would get.
int ParticleEngine::GenParticleGroups(int count, int max_particles)
{
    if (count < 0 || max_particles < 0) throw PErrParticleGroup("Invalid particle group number 0");
    const int first = static_cast<int>(state_->groups.size());
    state_->groups.reserve(state_->groups.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) state_->groups.emplace_back(max_particles);
    return first;
}

void ParticleEngine::CurrentGroup(int id)
{
    if (id < 0 || id >= static_cast<int>(state_->groups.size())) throw PErrParticleGroup("Invalid particle group number 3");
    state_->current = id;
}

int ParticleEngine::GetGroupCount()
{
    return static_cast<int>(state_->current_group("GetGroupCount: Invalid particle group number").size());
}

int ParticleEngine::GetParticles(int first, int count, float* positions, float* colours, float* velocities,
                                 float* sizes, float* ages)
{
    const ParticleGroup& group = state_->current_group("GetParticles: Invalid pgroup_id");
    const int have = static_cast<int>(group.size());
    if (first < 0 || count <= 0 || first >= have) return 0;
    // Subtracting avoids an overflow of first + count. With 10 particles, first 8 and count 5 copy
    // 2.
    if (count > have - first) count = have - first;
    for (int i = 0; i < count; ++i) {
        const Particle& p = group.list[static_cast<std::size_t>(first + i)];
        if (positions) put3(positions + 3 * i, p.pos);
        if (colours) {
            put3(colours + 4 * i, p.color);
            colours[4 * i + 3] = p.alpha;
        }
        if (velocities) put3(velocities + 3 * i, p.vel);
        if (sizes) put3(sizes + 3 * i, p.size);
        if (ages) ages[i] = p.age;
    }
    return count;
}

// The span views the group's own array and its length is fixed here, so take a new one after
// Source, KillOld or Sink has changed the number of particles.
std::span<Particle> ParticleEngine::CurrentParticles()
{
    ParticleGroup& group = state_->current_group("GetParticles: Invalid pgroup_id");
    return {group.list.data(), group.list.size()};
}

void ParticleEngine::SetStepTime(float dt) { state_->dt = dt; }
void ParticleEngine::SetBirthSize(const pVec& size) { state_->birth.size = std::make_unique<PDPoint>(size); }
void ParticleEngine::SetBirthVelocity(const pVec& velocity)
{
    state_->birth.velocity = std::make_unique<PDPoint>(velocity);
}
void ParticleEngine::SetBirthColor(const pVec& color, float alpha)
{
    state_->birth.color = std::make_unique<PDPoint>(color);
    // A birth takes its alpha from the x of this point; y and z are filled only because a domain
    // yields three values.
    state_->birth.alpha = std::make_unique<PDPoint>(pVec(alpha));
}
void ParticleEngine::SetBirthAge(float age, float sigma)
{
    state_->birth.age = age;
    state_->birth.age_sigma = sigma;
}

// The group is looked up first, so without a current one this throws before the action is touched.
// The action's own dt is overwritten, and the full range is passed because Source, KillOld and
// Sink require the whole group.
void ParticleEngine::DispatchAction(PActionBase& action)
{
    ParticleGroup& group = state_->current_group("DispatchAction: Invalid particle group number");
    action.dt = state_->dt;
    action.Execute(group, 0, group.size());
}

// Each call builds its action on the stack; it is destroyed when the call returns, after its one run.
void ParticleEngine::Source(float particle_rate, const pDomain& position)
{
    PASource a(particle_rate, position, state_->birth);
    DispatchAction(a);
}
void ParticleEngine::Damping(const pVec& damping, float low_speed, float high_speed)
{
    PADamping a(damping, low_speed, high_speed);
    DispatchAction(a);
}
void ParticleEngine::Follow(float magnitude, float epsilon, float max_radius)
{
    PAFollow a(magnitude, epsilon, max_radius);
    DispatchAction(a);
}
void ParticleEngine::Gravitate(float magnitude, float epsilon, float max_radius)
{
    PAGravitate a(magnitude, epsilon, max_radius);
    DispatchAction(a);
}
void ParticleEngine::Gravity(const pVec& acceleration)
{
    PAGravity a(acceleration);
    DispatchAction(a);
}
// By default ages at or above the limit are removed, with kill_younger those below it; an age
// equal to the limit counts as old.
void ParticleEngine::KillOld(float age_limit, bool kill_younger)
{
    PAKillOld a(age_limit, kill_younger);
    DispatchAction(a);
}
// Ages grow by the step time even when move_velocity is false, and KillOld judges by those ages.
void ParticleEngine::Move(bool move_velocity, bool move_rotation)
{
    PAMove a(move_velocity, move_rotation);
    DispatchAction(a);
}
void ParticleEngine::OrbitPoint(const pVec& centre, float magnitude, float epsilon, float max_radius)
{
    PAOrbitPoint a(centre, magnitude, epsilon, max_radius);
    DispatchAction(a);
}
void ParticleEngine::RandomDisplace(const pDomain& displacement)
{
    PARandomDisplace a(displacement);
    DispatchAction(a);
}
void ParticleEngine::Sink(bool kill_inside, const pDomain& region)
{
    PASink a(kill_inside, region);
    DispatchAction(a);
}
// Each run closes the fraction scale * dt of the gap: with scale 0.1 and step time 1, a channel at
// 0.5 aiming for 1.0 becomes 0.55.
void ParticleEngine::TargetColor(const pVec& color, float alpha, float scale)
{
    PATargetColor a(color, alpha, scale);
    DispatchAction(a);
}
void ParticleEngine::TargetSize(const pVec& size, const pVec& scale)
{
    PATargetSize a(size, scale);
    DispatchAction(a);
}

}  // namespace PAPI
