// One frame of a flame slot on its particle context, with the generator seeded so runs repeat.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "particles/flame_emit.h"
#include "particles/papi_errors.h"

using PAPI::Particle;
using PAPI::ParticleEngine;
using PAPI::pVec;

namespace {

// A fighter whose 21 bodies stand in a row along x at height 1, unturned; body 0 a sphere of radius 0.2,
// body 1 a box, the rest capsules (points for the emitter).
FlameFighter row_of_bodies()
{
    FlameFighter f{};
    for (int b = 0; b < FLAME_BODY_COUNT; ++b) {
        FlameBody& body = f.bodies[b];
        body.pos[0] = static_cast<float>(b);
        body.pos[2] = 1.0f;
        body.rot[0] = body.rot[5] = body.rot[10] = 1.0f;
        body.shape = FLAME_SHAPE_POINT;
    }
    f.bodies[0].shape = FLAME_SHAPE_SPHERE;
    f.bodies[0].radius = 0.2f;
    f.bodies[1].shape = FLAME_SHAPE_BOX;
    f.bodies[1].lengths[0] = 0.4f;
    f.bodies[1].lengths[1] = 0.2f;
    f.bodies[1].lengths[2] = 0.6f;
    return f;
}

// A flame with every optional step off, a time step of 1, births at the given rate and age limit.
FlameSettings plain_flame(float emit_amount_raw, float age_limit = 25)
{
    FlameSettings s{};
    for (int i = 0; i < FLAME_PARAM_COUNT; ++i) set_flame_param(s, i, 0.0f);
    set_flame_param(s, FLAME_TIMESTEP, 100);
    set_flame_param(s, FLAME_DAMPING, 100);
    set_flame_param(s, FLAME_AGE_LIMIT, age_limit);
    set_flame_param(s, FLAME_EMIT_AMOUNT, emit_amount_raw);
    set_flame_param(s, FLAME_EMIT_SCALE, 0);  // scale 1
    set_flame_param(s, FLAME_COLOR_A, 255);
    return s;
}

struct Context {
    Context() { engine.CurrentGroup(engine.GenParticleGroups(1, 10000)); }
    ParticleEngine engine;
    std::span<Particle> particles() { return engine.CurrentParticles(); }
};

constexpr FlameJitter kNoJitter = {0.0f, 0.0f, 0.0f};

TEST(FlameJitter, SpreadZeroKeepsTheBaseElseEachAxisTakesItsOwnJitterWithinLimits)
{
    const FlameJitter j = {0.5f, -1.0f, 1.0f};
    EXPECT_FLOAT_EQ(jitter_scalar(j, 3.0f, 0.0f, 0.0f, 1.0f), 3.0f);  // not held without spread
    EXPECT_FLOAT_EQ(jitter_scalar(j, 0.2f, 0.2f, 0.0f, 1.0f), 0.3f);
    EXPECT_FLOAT_EQ(jitter_scalar(j, 0.9f, 0.4f, 0.0f, 1.0f), 1.0f);
    const pVec v = jitter_vec3(j, 0.5f, 0.5f, 0.5f, 0.2f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.3f);
    EXPECT_FLOAT_EQ(v.z, 0.7f);
    const pVec held = jitter_vec3(j, 0.0f, 0.0f, 0.0f, 20.0f, -10.0f, 10.0f);
    EXPECT_FLOAT_EQ(held.x, 10.0f);
    EXPECT_FLOAT_EQ(held.y, -10.0f);
    const pVec kept = jitter_vec3(j, 5.0f, -5.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(kept.x, 5.0f);
    EXPECT_FLOAT_EQ(kept.y, -5.0f);
    std::srand(7);
    for (int i = 0; i < 1000; ++i) {
        const FlameJitter d = draw_flame_jitter();
        ASSERT_TRUE(d.x >= -1.0f && d.x <= 1.0f && d.y >= -1.0f && d.y <= 1.0f && d.z >= -1.0f && d.z <= 1.0f);
    }
}

TEST(FlameEmission, TheBodysCollisionShapeGivesTheDomain)
{
    const FlameFighter f = row_of_bodies();
    std::srand(3);
    // A sphere: a shell at the radius times the emission scale.
    auto sphere = flame_emission_domain(f.bodies[0], 1.5f);
    for (int i = 0; i < 200; ++i) {
        const pVec p = sphere->random_point();
        EXPECT_NEAR((p - pVec(0, 0, 1)).length(), 0.3f, 1e-5f);
    }
    // A box: half the side lengths times the scale around the centre, the body's turn not applied.
    auto box = flame_emission_domain(f.bodies[1], 2.0f);
    for (int i = 0; i < 200; ++i) {
        const pVec p = box->random_point();
        EXPECT_LE(std::fabs(p.x - 1.0f), 0.4f + 1e-6f);
        EXPECT_LE(std::fabs(p.y), 0.2f + 1e-6f);
        EXPECT_LE(std::fabs(p.z - 1.0f), 0.6f + 1e-6f);
    }
    EXPECT_TRUE(box->contains(pVec(1.39f, 0.19f, 1.59f)));
    EXPECT_FALSE(box->contains(pVec(1.41f, 0.0f, 1.0f)));
    // Anything else: the centre point.
    auto point = flame_emission_domain(f.bodies[5], 3.0f);
    EXPECT_TRUE(point->random_point() == pVec(5, 0, 1));
}

TEST(FlameEmission, IdleSlotsNeitherEmitNorMoveTheirParticles)
{
    const FlameFighter f = row_of_bodies();
    Context c;
    std::srand(1);
    FlameSettings s = plain_flame(100);
    set_flame_param(s, FLAME_VELOCITY_Z, 100);  // 0.1 up a frame
    ASSERT_EQ(emit_flame(c.engine, s, f, kNoJitter), 1);
    const std::size_t born = c.particles().size();
    ASSERT_GT(born, 0u);
    const float z = c.particles()[0].pos.z, age = c.particles()[0].age;
    for (auto [param, value] : {std::pair{FLAME_EMIT_AMOUNT, 0.0f}, std::pair{FLAME_AGE_LIMIT, 0.0f}}) {
        FlameSettings idle = s;
        set_flame_param(idle, param, value);
        EXPECT_EQ(emit_flame(c.engine, idle, f, kNoJitter), 0);
        EXPECT_EQ(c.particles().size(), born);
        EXPECT_FLOAT_EQ(c.particles()[0].pos.z, z);
        EXPECT_FLOAT_EQ(c.particles()[0].age, age);
    }
}

TEST(FlameEmission, NumbersTheEmitterCannotRunLeaveTheSlotIdle)
{
    const FlameFighter f = row_of_bodies();
    struct Bad {
        int param;
        float value;
        int switch_param;
    };
    for (const Bad& bad : {Bad{FLAME_BODYPART, 21, -1}, Bad{FLAME_BODYPART, -1, -1}, Bad{FLAME_EMIT_SCALE, -150, -1},
                           Bad{FLAME_ORBIT_BODYPART, 40, FLAME_ORBIT}, Bad{FLAME_SINK_BODY_RADIUS, -50, FLAME_SINK_BODY},
                           Bad{FLAME_SINK_BODY_BODYPART, 99, FLAME_SINK_BODY}, Bad{FLAME_SIZE, NAN, -1}}) {
        SCOPED_TRACE(bad.param);
        Context c;
        FlameSettings s = plain_flame(100);
        set_flame_param(s, bad.param, bad.value);
        if (bad.switch_param >= 0) set_flame_param(s, bad.switch_param, 1);
        s.value[bad.param] = bad.param == FLAME_SIZE ? NAN : s.value[bad.param];
        EXPECT_NO_THROW(EXPECT_EQ(emit_flame(c.engine, s, f, kNoJitter), 0));
        EXPECT_TRUE(c.particles().empty());
    }
}

TEST(FlameEmission, BirthsComeFromTheBodyWithTheChosenColourSizeAndAge)
{
    const FlameFighter f = row_of_bodies();
    Context c;
    std::srand(11);
    FlameSettings s = plain_flame(100);  // 30 births a frame
    set_flame_param(s, FLAME_COLOR_R, 255);
    set_flame_param(s, FLAME_COLOR_G, 51);
    set_flame_param(s, FLAME_COLOR_B, 0);
    set_flame_param(s, FLAME_SIZE, 15);
    set_flame_param(s, FLAME_AGE_START, 3);
    ASSERT_EQ(emit_flame(c.engine, s, f, {0.7f, -0.3f, 0.9f}), 1);
    ASSERT_EQ(c.particles().size(), 30u);
    for (const Particle& p : c.particles()) {
        // Without a colour spread every particle has exactly the chosen colour; births age one step at once.
        EXPECT_FLOAT_EQ(p.color.x, 1.0f);
        EXPECT_FLOAT_EQ(p.color.y, 0.2f);
        EXPECT_FLOAT_EQ(p.color.z, 0.0f);
        EXPECT_FLOAT_EQ(p.alpha, 1.0f);
        EXPECT_FLOAT_EQ(p.size.x, 0.15f);
        EXPECT_FLOAT_EQ(p.age, 4.0f);
        EXPECT_NEAR((p.pos - pVec(0, 0, 1)).length(), 0.2f, 1e-5f);
    }
    // A colour spread moves red, green and blue by the spread times each axis's jitter, held to [0, 1], the same
    // for every particle of the frame.
    Context spread;
    set_flame_param(s, FLAME_COLOR_RANDOM, 51);  // 0.2
    ASSERT_EQ(emit_flame(spread.engine, s, f, {0.5f, -1.0f, 1.0f}), 1);
    for (const Particle& p : spread.particles()) {
        EXPECT_FLOAT_EQ(p.color.x, 1.0f);
        EXPECT_FLOAT_EQ(p.color.y, 0.0f);
        EXPECT_FLOAT_EQ(p.color.z, 0.2f);
    }
}

TEST(FlameEmission, MoveRunsBeforeKillOldSoAnAgeLimitOfOneStepEmptiesEveryFrame)
{
    const FlameFighter f = row_of_bodies();
    Context c;
    std::srand(5);
    EXPECT_EQ(emit_flame(c.engine, plain_flame(100, 1), f, kNoJitter), 1);
    EXPECT_TRUE(c.particles().empty());
    EXPECT_EQ(emit_flame(c.engine, plain_flame(100, 2), f, kNoJitter), 1);
    EXPECT_EQ(c.particles().size(), 30u);
}

TEST(FlameEmission, DampingOneHundredAddsNoDampingNinetyNineDampsByItsFactor)
{
    const FlameFighter f = row_of_bodies();
    for (auto [damping, factor] : {std::pair{100.0f, 1.0f}, std::pair{99.0f, 0.99f}}) {
        SCOPED_TRACE(damping);
        Context c;
        std::srand(2);
        FlameSettings s = plain_flame(100);
        set_flame_param(s, FLAME_DAMPING, damping);
        set_flame_param(s, FLAME_VELOCITY_X, 100);  // 0.1 along x
        emit_flame(c.engine, s, f, kNoJitter);
        ASSERT_FALSE(c.particles().empty());
        for (const Particle& p : c.particles()) EXPECT_NEAR(p.vel.x, 0.1f * factor, 1e-7f);
    }
}

TEST(FlameEmission, RotatableVelocityTurnsWithTheBody)
{
    FlameFighter f = row_of_bodies();
    // Body 5 turned a quarter about x: its own z axis points along -y.
    float* r = f.bodies[5].rot;
    r[0] = 1; r[1] = 0; r[2] = 0;
    r[4] = 0; r[5] = 0; r[6] = -1;
    r[8] = 0; r[9] = 1; r[10] = 0;
    for (int rotatable : {0, 1}) {
        Context c;
        std::srand(4);
        FlameSettings s = plain_flame(100);
        set_flame_param(s, FLAME_BODYPART, 5);
        set_flame_param(s, FLAME_VELOCITY_Z, 50);  // 0.05 along z
        set_flame_param(s, FLAME_ROTATABLE, rotatable);
        emit_flame(c.engine, s, f, kNoJitter);
        ASSERT_FALSE(c.particles().empty());
        const Particle& p = c.particles()[0];
        EXPECT_NEAR(p.vel.y, rotatable ? -0.05f : 0.0f, 1e-7f);
        EXPECT_NEAR(p.vel.z, rotatable ? 0.0f : 0.05f, 1e-7f);
        // From a capsule: the centre point, moved one step.
        EXPECT_NEAR(p.pos.x, 5.0f, 1e-6f);
        EXPECT_NEAR(p.pos.y, rotatable ? -0.05f : 0.0f, 1e-6f);
    }
}

TEST(FlameEmission, SinksOrbitAndGravityActInTheirOrder)
{
    FlameFighter f = row_of_bodies();
    // The floor sink: particles moving down through z = 0 die in the next frame's sink, before that frame's move.
    Context floor;
    std::srand(8);
    FlameSettings s = plain_flame(100);
    f.bodies[2].pos[2] = 0.05f;
    set_flame_param(s, FLAME_BODYPART, 2);
    set_flame_param(s, FLAME_VELOCITY_Z, -100);  // 0.1 down
    set_flame_param(s, FLAME_SINK, 1);
    emit_flame(floor.engine, s, f, kNoJitter);
    ASSERT_EQ(floor.particles().size(), 30u);
    EXPECT_NEAR(floor.particles()[0].pos.z, -0.05f, 1e-6f);
    set_flame_param(s, FLAME_EMIT_AMOUNT, 1);  // 0.003 a frame: a birth now and then
    emit_flame(floor.engine, s, f, kNoJitter);
    EXPECT_LE(floor.particles().size(), 1u);
    // A sink sphere around body 3 kills what is born inside it.
    Context sink;
    FlameSettings t = plain_flame(100);
    set_flame_param(t, FLAME_BODYPART, 3);
    set_flame_param(t, FLAME_SINK_BODY, 1);
    set_flame_param(t, FLAME_SINK_BODY_BODYPART, 3);
    set_flame_param(t, FLAME_SINK_BODY_RADIUS, 50);  // 0.125
    emit_flame(sink.engine, t, f, kNoJitter);
    EXPECT_TRUE(sink.particles().empty());
    // Orbit pulls towards body 6, gravity adds its acceleration.
    Context pulled;
    FlameSettings u = plain_flame(100);
    set_flame_param(u, FLAME_BODYPART, 4);
    set_flame_param(u, FLAME_ORBIT, 1);
    set_flame_param(u, FLAME_ORBIT_BODYPART, 6);
    set_flame_param(u, FLAME_ORBIT_MAGNITUDE, 100);  // 1
    set_flame_param(u, FLAME_GRAVITY_Z, 100);        // 0.1
    emit_flame(pulled.engine, u, f, kNoJitter);
    ASSERT_FALSE(pulled.particles().empty());
    const Particle& p = pulled.particles()[0];
    // d = (2, 0, 0), r = 2: v += d / (2 * 4) = 0.25 along x.
    EXPECT_NEAR(p.vel.x, 0.25f, 1e-6f);
    EXPECT_NEAR(p.vel.z, 0.1f, 1e-6f);
    EXPECT_NEAR(p.pos.x, 4.25f, 1e-6f);
}

TEST(FlameEmission, SeededRunsRepeat)
{
    const FlameFighter f = row_of_bodies();
    FlameSettings s{};
    default_flame_settings(s);
    set_flame_param(s, FLAME_COLOR_RANDOM, 40);
    set_flame_param(s, FLAME_RANDOM_DISPLACE_X, 50);
    set_flame_param(s, FLAME_GRAVITATE, 1);
    set_flame_param(s, FLAME_FOLLOW, 1);
    auto run = [&] {
        std::srand(99);
        Context c;
        for (int frame = 0; frame < 40; ++frame) emit_flame(c.engine, s, f, draw_flame_jitter());
        std::vector<float> out;
        for (const Particle& p : c.particles()) out.insert(out.end(), {p.pos.x, p.pos.y, p.pos.z, p.color.y, p.size.x});
        return out;
    };
    const std::vector<float> first = run();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

}  // namespace
