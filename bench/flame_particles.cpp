// One flame context of 10,000 particles stepped through the flames' action order (births, the forces,
// sinks, displacement, move, kill), paired with its floor: a bare loop over the same particle array that
// only moves each particle by its velocity.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "particles/papi_engine.h"
#include "particles/papi_random.h"

namespace {

using namespace PAPI;

constexpr int kParticles = 10000;
// 100 births a frame living 100 frames keep the group at its maximum once it has filled.
constexpr float kRate = 100.0f;
constexpr float kAgeLimit = 100.0f;

float jitter(float base, float spread, float j, float lo, float hi)
{
    const float v = base + spread * j;
    return v < lo ? lo : (v > hi ? hi : v);
}

// The flame order with every optional step switched on except the pairwise Gravitate (see its own case).
void flame_frame(ParticleEngine& e, bool gravitate)
{
    const pVec body(0.0f, 0.0f, 3.0f);
    const float jx = pRandomSigned(), jy = pRandomSigned(), jz = pRandomSigned();
    e.SetStepTime(1.0f);
    const float s = jitter(0.15f, 0.02f, jx, 0, 1);
    e.SetBirthSize(pVec(s));
    e.TargetSize(pVec(jitter(0.0f, 0.01f, jx, 0, 1), jitter(0.0f, 0.01f, jy, 0, 1), jitter(0.0f, 0.01f, jz, 0, 1)),
                 pVec(0.05f));
    e.SetBirthVelocity(pVec(jitter(0, 0.01f, jx, -10, 10), jitter(0, 0.01f, jy, -10, 10), jitter(0.01f, 0.01f, jz, -10, 10)));
    e.SetBirthColor(pVec(jitter(0.08f, 0.1f, jx, 0, 1), jitter(0.3f, 0.1f, jy, 0, 1), jitter(0.8f, 0.1f, jz, 0, 1)), 1.0f);
    e.TargetColor(pVec(0.04f, 0.47f, 1.0f), 1.0f, 0.04f);
    e.SetBirthAge(0.0f, 0.5f);
    e.Source(kRate, PDSphere(body, 0.2f, 0.2f));
    if (gravitate) e.Gravitate(1e-6f, 1e-4f, 1.0f);
    e.Damping(pVec(0.99f), 0.0f, 1e16f);
    e.Follow(1e-7f, 1e-4f, 1e16f);
    e.Sink(false, PDPlane(pVec(0, 0, 0), pVec(0, 0, 1)));
    e.Sink(true, PDSphere(pVec(5, 5, 5), 0.01f, 0.0f));
    e.OrbitPoint(body, 1e-6f, 1e-3f, 1e16f);
    e.Gravity(pVec(0.0f, 0.0f, 2.7e-5f));
    e.RandomDisplace(PDBox(pVec(jitter(0.01f, 0.005f, jx, -1, 1), jitter(0.01f, 0.005f, jy, -1, 1),
                                jitter(0.01f, 0.005f, jz, -1, 1)),
                           pVec(-0.01f)));
    e.Move(true, false);
    e.KillOld(kAgeLimit, false);
}

// A context whose group has filled to its steady state, seeded so every run sees the same particles.
struct FilledFlame {
    FilledFlame()
    {
        std::srand(1);
        engine.CurrentGroup(engine.GenParticleGroups(1, kParticles));
        for (int frame = 0; frame < 110; ++frame) flame_frame(engine, false);
    }
    void report(benchmark::State& state)
    {
        state.counters["particles"] = engine.GetGroupCount();
        state.SetItemsProcessed(state.iterations() * engine.GetGroupCount());
    }
    ParticleEngine engine;
};

void BM_FlameActionOrder(benchmark::State& state)
{
    FilledFlame flame;
    for (auto _ : state) flame_frame(flame.engine, false);
    flame.report(state);
}
BENCHMARK(BM_FlameActionOrder);

void BM_BareMoveLoop(benchmark::State& state)
{
    FilledFlame flame;
    const float dt = 1.0f;
    for (auto _ : state) {
        for (Particle& p : flame.engine.CurrentParticles()) p.pos += p.vel * dt;
        benchmark::ClobberMemory();
    }
    flame.report(state);
}
BENCHMARK(BM_BareMoveLoop);

// A flame with gravitate on: every pair of the full group, once per frame.
void BM_FlameActionOrderGravitate(benchmark::State& state)
{
    FilledFlame flame;
    for (auto _ : state) flame_frame(flame.engine, true);
    flame.report(state);
}
BENCHMARK(BM_FlameActionOrderGravitate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
