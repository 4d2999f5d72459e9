/*
 * Drives ParticleEngine through its own calls: make groups, choose the current one, set the birth
 * state and step time, then run actions on it. Actions use whatever group, birth state and step
 * are in force when they are called, so the order of calls is part of what is tested. Results are
 * read back through the count, the copied arrays or the particles themselves. Tests of random
 * births seed std::rand and either replay the draws or allow a statistical tolerance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "particles/papi_engine.h"
#include "particles/papi_random.h"

using namespace PAPI;

namespace {

// A context with one current group, as the flames make them.
struct Context {
    // GenParticleGroups returns the id of the first new group, which is passed straight on to
    // CurrentGroup.
    explicit Context(int max = 10000) { engine.CurrentGroup(engine.GenParticleGroups(1, max)); }
    ParticleEngine engine;
};

TEST(Engine, MisuseThrowsTheGroupErrorsWithTheirTexts)
{
    struct Case {
        const char* name;
        std::function<void(ParticleEngine&)> call;
        const char* text;
    };
    // The numbers at the end of the first texts are fixed parts of the messages, not the ids
    // passed in: ids 1 and -1 both report 3.
    const Case cases[] = {
        {"negative count", [](ParticleEngine& e) { e.GenParticleGroups(-1, 10); }, "Invalid particle group number 0"},
        {"id past the list", [](ParticleEngine& e) { e.CurrentGroup(1); }, "Invalid particle group number 3"},
        {"negative id", [](ParticleEngine& e) { e.CurrentGroup(-1); }, "Invalid particle group number 3"},
        {"count without group", [](ParticleEngine& e) { e.GetGroupCount(); }, "GetGroupCount: Invalid particle group number"},
        {"copy without group", [](ParticleEngine& e) { e.GetParticles(0, 1, nullptr); }, "GetParticles: Invalid pgroup_id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEngine engine;
        // A group exists, so id 1 is the first one past the list, and the calls without a group
        // fail because none was selected, not because none was made.
        engine.GenParticleGroups(1, 10);  // one group, not yet current
        try {
            c.call(engine);
            ADD_FAILURE() << "no throw";
        } catch (const PErrParticleGroup& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

// Ids run on from earlier calls: two groups take 0 and 1, so the next call returns 2. Births go to
// the current group alone, which leaves group 0 empty.
TEST(Engine, GroupsAreAppendedAndAddressedById)
{
    ParticleEngine engine;
    EXPECT_EQ(engine.GenParticleGroups(2, 5), 0);
    EXPECT_EQ(engine.GenParticleGroups(1, 7), 2);
    engine.CurrentGroup(2);
    engine.Source(3, PDPoint(pVec(1, 1, 1)));
    EXPECT_EQ(engine.GetGroupCount(), 3);
    engine.CurrentGroup(0);
    EXPECT_EQ(engine.GetGroupCount(), 0);
}

TEST(Engine, GetParticlesCutsTheCountToWhatExists)
{
    Context c;
    c.engine.SetBirthColor(pVec(0.1f, 0.2f, 0.3f), 0.4f);
    c.engine.SetBirthSize(pVec(5, 6, 7));
    c.engine.SetBirthVelocity(pVec(-1, -2, -3));
    c.engine.SetBirthAge(9.0f);
    c.engine.Source(30, PDPoint(pVec(1, 2, 3)));
    ASSERT_EQ(c.engine.GetGroupCount(), 30);
    // Room for 50 particles: three floats each for position, velocity and size, four for colour
    // with alpha, one for age.
    std::vector<float> pos(150), col(200), vel(150), size(150), age(50);
    EXPECT_EQ(c.engine.GetParticles(0, 50, pos.data(), col.data(), vel.data(), size.data(), age.data()), 30);
    // The last of the 30 particles has index 29, so its position starts at 29 x 3 = 87 and its
    // colour at 29 x 4 = 116.
    EXPECT_EQ(std::vector<float>(pos.begin() + 87, pos.begin() + 90), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(std::vector<float>(col.begin() + 116, col.begin() + 120), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(std::vector<float>(vel.begin(), vel.begin() + 3), (std::vector<float>{-1, -2, -3}));
    EXPECT_EQ(std::vector<float>(size.begin() + 3, size.begin() + 6), (std::vector<float>{5, 6, 7}));
    EXPECT_FLOAT_EQ(age[29], 9.0f);
    // Starting at 25 leaves 5 of the 30; a start at the end or below 0 copies nothing and returns
    // 0 instead of throwing.
    EXPECT_EQ(c.engine.GetParticles(25, 50, pos.data()), 5);
    EXPECT_EQ(c.engine.GetParticles(30, 5, pos.data()), 0);
    EXPECT_EQ(c.engine.GetParticles(-1, 5, pos.data()), 0);
    EXPECT_EQ(c.engine.GetParticles(0, 30, nullptr), 30);  // every array may be absent
}

TEST(Engine, SourceBirthsFollowRateTimesStep)
{
    struct Case {
        float rate, dt;
        int max, before, want;
    };
    // Births are rate x dt, cut to the room left: 10 x 0.5 gives 5, and 1e30 with 10 of 50 places
    // taken gives 40. Negative rates and NaN give none. Huge and infinite rates have to be limited
    // before they become an int, as that conversion would be undefined.
    const Case cases[] = {
        {10, 0.5f, 100, 0, 5},     {4, 1, 100, 0, 4},         {7, 1, 4, 0, 4},    {7, 1, 10, 10, 0},
        {0, 1, 100, 0, 0},         {-5, 1, 100, 0, 0},        {NAN, 1, 100, 0, 0}, {1e30f, 1, 50, 10, 40},
        {INFINITY, 1, 20, 0, 20},  {3, 0, 100, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << k.rate << " dt " << k.dt << " max " << k.max);
        Context c(k.max);
        // Fills the group at the default step of 1, so it must come before SetStepTime or the
        // starting count would change.
        c.engine.Source(static_cast<float>(k.before), PDPoint(pVec()));
        ASSERT_EQ(c.engine.GetGroupCount(), k.before);
        c.engine.SetStepTime(k.dt);
        c.engine.Source(k.rate, PDPoint(pVec()));
        EXPECT_EQ(c.engine.GetGroupCount(), k.before + k.want);
    }
}

TEST(Engine, AFractionalRateAddsOneMoreInItsShareOfRuns)
{
    std::srand(2024);
    int threes = 0;
    const int runs = 2000;
    for (int run = 0; run < runs; ++run) {
        // A fresh engine for each run makes the count the result of a single Source call.
        Context c(100);
        c.engine.Source(2.5f, PDPoint(pVec()));
        const int n = c.engine.GetGroupCount();
        ASSERT_TRUE(n == 2 || n == 3) << n;
        threes += n == 3;
    }
    // A rate of 2.5 means two births and a third with probability 0.5. Over 2000 runs the share
    // varies by about 0.011, so 0.05 leaves ample room.
    EXPECT_NEAR(threes / static_cast<double>(runs), 0.5, 0.05);
}

// The birth state is copied into the particle when it is made, so the first particle keeps its
// velocity after the setting changes.
TEST(Engine, ANewParticleTakesTheSourceStateOfTheMomentItIsMade)
{
    Context c;
    c.engine.SetBirthVelocity(pVec(0, 0, 1));
    c.engine.Source(1, PDBox(pVec(0, 0, 0), pVec(1, 1, 1)));
    c.engine.SetBirthVelocity(pVec(0, 0, 2));  // later settings change only later births
    c.engine.Source(1, PDPoint(pVec(5, 5, 5)));
    const auto particles = c.engine.CurrentParticles();
    ASSERT_EQ(particles.size(), 2u);
    EXPECT_EQ(particles[0].vel, pVec(0, 0, 1));
    EXPECT_TRUE(PDBox(pVec(0, 0, 0), pVec(1, 1, 1)).contains(particles[0].pos));
    EXPECT_EQ(particles[1].vel, pVec(0, 0, 2));
    EXPECT_EQ(particles[1].pos, pVec(5, 5, 5));
    // The defaults: size and colour (1, 1, 1), alpha 1, age 0.
    EXPECT_EQ(particles[0].size, pVec(1, 1, 1));
    EXPECT_EQ(particles[0].color, pVec(1, 1, 1));
    EXPECT_EQ(particles[0].alpha, 1.0f);
    EXPECT_EQ(particles[0].age, 0.0f);
}

TEST(Engine, SigmaZeroGivesTheExactAgeAndStillDrawsTheNormalNumber)
{
    // Returns the number that std::rand gives right after one birth, which reveals how many
    // numbers the birth used up.
    auto next_rand_after_birth = [](float sigma) {
        std::srand(11);
        Context c;
        c.engine.SetBirthAge(4.5f, sigma);
        c.engine.Source(1, PDPoint(pVec()));
        EXPECT_EQ(c.engine.GetGroupCount(), 1);
        if (sigma == 0.0f) {
            EXPECT_EQ(c.engine.CurrentParticles()[0].age, 4.5f);
        }
        return std::rand();
    };
    // Skipping the draw when sigma is 0 would shift the later random numbers of a seeded run, so
    // both calls must leave the generator in the same place.
    EXPECT_EQ(next_rand_after_birth(0.0f), next_rand_after_birth(3.0f));
}

TEST(Engine, BirthAgesAreNormalAroundTheStartingAge)
{
    std::srand(8);
    Context c;
    c.engine.SetBirthAge(10.0f, 2.0f);
    // Exactly fills the default capacity of Context, so no birth is cut off.
    c.engine.Source(10000, PDPoint(pVec()));
    double sum = 0, sum2 = 0;
    for (const Particle& p : c.engine.CurrentParticles()) {
        sum += p.age;
        sum2 += p.age * p.age;
    }
    const double n = c.engine.GetGroupCount();
    const double mean = sum / n;
    EXPECT_NEAR(mean, 10.0, 0.1);
    // The variance is the mean of the squares minus the square of the mean.
    EXPECT_NEAR(std::sqrt(sum2 / n - mean * mean), 2.0, 0.1);
}

TEST(Engine, TheNormalNumberIsTheSeededPolarDraw)
{
    std::srand(31);
    double u, s;
    // Repeats the polar method: pairs outside the unit circle are rejected, and so is s = 0, whose
    // logarithm is not finite. Rejected pairs use up numbers too, and u must be drawn before v,
    // for the replay to match.
    do {
        u = std::rand() * 2.0 / RAND_MAX - 1;
        const double v = std::rand() * 2.0 / RAND_MAX - 1;
        s = u * u + v * v;
    } while (s <= 0 || s > 1);
    std::srand(31);
    EXPECT_FLOAT_EQ(pNormalRandom(), static_cast<float>(u * std::sqrt(-2 * std::log(s) / s)));
    // With RAND_MAX the fractions really span [0, 1] and the signed values [-1, 1].
    float lo = 1, hi = 0;
    // With 10000 draws it is practically impossible to miss the lowest or highest hundredth of the
    // range.
    for (int i = 0; i < 10000; ++i) {
        const float f = pRandomFraction();
        lo = std::min(lo, f);
        hi = std::max(hi, f);
        ASSERT_GE(pRandomSigned(), -1.0f);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

TEST(Engine, TheStepTimeInForceWhenAnActionRunsIsTheOneThatCounts)
{
    Context c;
    c.engine.SetBirthVelocity(pVec(1, 0, 0));
    c.engine.Source(1, PDPoint(pVec()));
    // Set after the birth: at a step of 0.5, a rate of 1 would make a particle only in some runs.
    c.engine.SetStepTime(0.5f);
    c.engine.Move();
    c.engine.SetStepTime(2.0f);
    // The steps add up to 0.5 + 2 = 2.5, which is both the age and, at speed 1, the distance.
    c.engine.Move();
    const Particle& p = c.engine.CurrentParticles()[0];
    EXPECT_FLOAT_EQ(p.age, 2.5f);
    EXPECT_FLOAT_EQ(p.pos.x, 2.5f);
}

TEST(Engine, AFullGroupTakesNoNewParticlesAndDeathsMakeRoom)
{
    Context c(10);
    c.engine.Source(10, PDPoint(pVec(0, 0, 1)));
    // These five are dropped without an error, and the group stays at its maximum.
    c.engine.Source(5, PDPoint(pVec(0, 0, 1)));
    EXPECT_EQ(c.engine.GetGroupCount(), 10);
    c.engine.KillOld(0.5f);  // all are of age 0: none dies yet
    EXPECT_EQ(c.engine.GetGroupCount(), 10);
    // One step of 1 takes every age from 0 to 1, past the limit of 0.5, so the next call empties
    // the group and frees its places.
    c.engine.Move();
    c.engine.KillOld(0.5f);
    EXPECT_EQ(c.engine.GetGroupCount(), 0);
    c.engine.Source(3, PDPoint(pVec()));
    EXPECT_EQ(c.engine.GetGroupCount(), 3);
}

// Actions need a selected group, and even Source does not create one by itself.
TEST(Engine, ActionsWithoutACurrentGroupThrow)
{
    ParticleEngine engine;
    EXPECT_THROW(engine.Move(), PErrParticleGroup);
    EXPECT_THROW(engine.Source(1, PDPoint(pVec())), PErrParticleGroup);
}

}  // namespace
