/*
 * Runs single particle actions on small hand-made groups and compares the result with numbers
 * worked out by hand. at and group_of build the particles, run sets the time step and executes the
 * action over the whole group, and expect_vec compares vectors. Forces change velocities, while
 * movement, ageing and removal are separate actions, so each effect can be seen alone. The last
 * tests cover the range passed to Execute, which per-particle actions accept in part and
 * whole-group actions do not.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>

#include "particles/papi_actions.h"
#include "particles/papi_errors.h"

using namespace PAPI;

namespace {

// Fields not named here keep the defaults of Particle.
Particle at(const pVec& pos, const pVec& vel = pVec(), float age = 0.0f)
{
    Particle p;
    p.pos = pos;
    p.vel = vel;
    p.age = age;
    return p;
}

ParticleGroup group_of(std::initializer_list<Particle> particles, int max = 100)
{
    ParticleGroup g(max);
    for (const Particle& p : particles) g.add(p);
    return g;
}

// The step is stored in the action, so it has to be set before Execute; one action can be run
// again with another step. The full range is passed because some actions refuse less.
void run(PActionBase& action, ParticleGroup& group, float dt = 1.0f)
{
    action.dt = dt;
    action.Execute(group, 0, group.size());
}

void expect_vec(const pVec& got, const pVec& want, float tolerance = 1e-6f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(Actions, DampingScalesVelocitiesByTheStepsShareOfTheFactor)
{
    struct Case {
        float dt, factor;
    };
    for (const Case& c : {Case{1.0f, 0.9f}, Case{0.25f, 0.975f}, Case{0.0f, 1.0f}}) {
        ParticleGroup g = group_of({at({}, {1, -2, 4}), at({}, {0, 0, 0.5f})});
        PADamping damping(pVec(0.9f), 0.0f, 1e16f);
        run(damping, g, c.dt);
        expect_vec(g.list[0].vel, pVec(1, -2, 4) * c.factor);
        expect_vec(g.list[1].vel, pVec(0, 0, 0.5f) * c.factor);
    }
}

// The window is 1 to 5. The middle particle, at speed 2, is halved by the x factor; the last one
// would drop from 10 to 1 through the y factor if the upper limit were ignored.
TEST(Actions, DampingActsOnlyWithinItsSpeedWindowAndPerAxis)
{
    ParticleGroup g = group_of({at({}, {0.5f, 0, 0}), at({}, {2, 0, 0}), at({}, {0, 10, 0})});
    PADamping damping(pVec(0.5f, 0.1f, 0.5f), 1.0f, 5.0f);
    run(damping, g);
    expect_vec(g.list[0].vel, pVec(0.5f, 0, 0));  // slower than 1
    expect_vec(g.list[1].vel, pVec(1, 0, 0));
    expect_vec(g.list[2].vel, pVec(0, 10, 0));  // faster than 5
}

// The closest particles are 1 apart, so a radius of 0 leaves no pair to act on. A radius of 0 does
// not mean unlimited; a huge one such as 1e16 does that job.
TEST(Actions, GravitateWithRadiusZeroChangesNothing)
{
    ParticleGroup g = group_of({at({0, 0, 0}), at({2, 0, 0}), at({0, 1, 0})});
    PAGravitate gravitate(1.0f, 0.0f, 0.0f);
    run(gravitate, g);
    for (const Particle& p : g.list) expect_vec(p.vel, pVec());
}

TEST(Actions, GravitateWithAHugeRadiusPullsEveryPairTogether)
{
    ParticleGroup g = group_of({at({0, 0, 0}), at({2, 0, 0})});
    PAGravitate gravitate(1.0f, 0.0f, 1e16f);
    run(gravitate, g, 0.5f);
    // k = 0.5, d = (2, 0, 0), t = k / (2 x 4) = 1/16.
    expect_vec(g.list[0].vel, pVec(0.125f, 0, 0));
    expect_vec(g.list[1].vel, pVec(-0.125f, 0, 0));

    ParticleGroup three = group_of({at({0, 0, 0}), at({1, 0, 0}), at({0, 1, 0})});
    run(gravitate, three);
    EXPECT_GT(three.list[0].vel.x, 0);
    EXPECT_GT(three.list[0].vel.y, 0);
    EXPECT_LT(three.list[1].vel.x, 0);
    // This upward pull can come only from the third particle, so it shows that pairs without the
    // first one are handled too.
    EXPECT_GT(three.list[1].vel.y, 0);
    EXPECT_LT(three.list[2].vel.y, 0);
    // Momentum is kept: every pull has its counter-pull.
    expect_vec(three.list[0].vel + three.list[1].vel + three.list[2].vel, pVec(), 1e-6f);
}

// An epsilon of 1 softens the pull by being added to the squared distance. The third particle is
// at least 9 from the others, beyond the radius of 2.
TEST(Actions, GravitateRadiusLimitsWhichPairsAct)
{
    ParticleGroup g = group_of({at({0, 0, 0}), at({1, 0, 0}), at({10, 0, 0})});
    PAGravitate gravitate(1.0f, 1.0f, 2.0f);
    run(gravitate, g);
    expect_vec(g.list[0].vel, pVec(0.5f, 0, 0));  // 1 / (1 x (1 + 1))
    expect_vec(g.list[1].vel, pVec(-0.5f, 0, 0));
    expect_vec(g.list[2].vel, pVec());
}

// The pull goes one way, unlike gravitation: the middle particle is drawn to the last and not back
// to the first. List order thus decides who follows whom.
TEST(Actions, FollowPullsEachParticleTowardsTheNextOne)
{
    ParticleGroup g = group_of({at({0, 0, 0}), at({0, 0, 1}), at({0, 0, 3})});
    PAFollow follow(2.0f, 1.0f, 1e16f);
    run(follow, g);
    expect_vec(g.list[0].vel, pVec(0, 0, 1.0f));         // (0,0,1) x 2 / (1 x 2)
    expect_vec(g.list[1].vel, pVec(0, 0, 2 * 2 / 10.0f));  // (0,0,2) x 2 / (2 x 5)
    expect_vec(g.list[2].vel, pVec());                   // the last follows nobody
    // A lone particle has no successor and must stay untouched.
    ParticleGroup one = group_of({at({1, 1, 1})});
    run(follow, one);
    expect_vec(one.list[0].vel, pVec());
}

// Particles born at one point (a point emission domain) with epsilon 0 once turned every velocity into NaN.
TEST(Actions, CoincidentParticlesPullNothing)
{
    auto all_finite = [](const ParticleGroup& g) {
        for (const Particle& p : g.list)
            if (!std::isfinite(p.vel.x) || !std::isfinite(p.vel.y) || !std::isfinite(p.vel.z)) return false;
        return true;
    };
    // With distance and epsilon both 0 the divisor is 0, and 0 / 0 is NaN, so such pairs have to
    // be skipped. The orbit centre lies on the same spot for the same reason.
    ParticleGroup g = group_of({at({1, 2, 3}), at({1, 2, 3}), at({1, 2, 3})});
    PAFollow follow(1.0f, 0.0f, 1e16f);
    PAGravitate gravitate(1.0f, 0.0f, 1e16f);
    PAOrbitPoint orbit(pVec(1, 2, 3), 1.0f, 0.0f, 1e16f);
    run(follow, g);
    run(gravitate, g);
    run(orbit, g);
    EXPECT_TRUE(all_finite(g));
    for (const Particle& p : g.list) expect_vec(p.vel, pVec());
}

TEST(Actions, OrbitPointPullsTowardsTheCentreWithinItsRadius)
{
    ParticleGroup g = group_of({at({3, 0, 4}), at({0, 0, 1})});
    PAOrbitPoint orbit(pVec(0, 0, 0), 1.0f, 0.0f, 4.0f);
    run(orbit, g, 2.0f);
    expect_vec(g.list[0].vel, pVec());                 // 5 away, beyond the radius
    expect_vec(g.list[1].vel, pVec(0, 0, -2.0f));      // (0,0,-1) x 2 / (1 x 1)
    // An epsilon of 5 gives the divisor 5 x (25 + 5) = 150.
    PAOrbitPoint unlimited(pVec(0, 0, 0), 1.0f, 5.0f, 1e16f);
    ParticleGroup far = group_of({at({3, 0, 4})});
    run(unlimited, far);
    expect_vec(far.list[0].vel, pVec(-3, 0, -4) * (1.0f / (5 * 30)));
}

TEST(Actions, GravityAddsTheAccelerationTimesTheStep)
{
    ParticleGroup g = group_of({at({}, {1, 1, 1})});
    PAGravity gravity(pVec(0, 0, -10));
    run(gravity, g, 0.1f);
    expect_vec(g.list[0].vel, pVec(1, 1, 0));
}

TEST(Actions, KillOldRemovesTheOldOrTheYoung)
{
    // The ages test the limit itself: 25.0 dies at a limit of 25 and 24.9 lives. The first removal
    // moves the age 0 particle to the front, which is why it comes first afterwards.
    ParticleGroup g = group_of({at({0, 0, 0}, {}, 25.0f), at({1, 0, 0}, {}, 24.9f), at({2, 0, 0}, {}, 30.0f),
                                at({3, 0, 0}, {}, 0.0f)});
    PAKillOld old(25.0f, false);
    run(old, g);
    ASSERT_EQ(g.size(), 2u);
    // The dead one's place took the last particle, and that place was examined again.
    EXPECT_FLOAT_EQ(g.list[0].age, 0.0f);
    EXPECT_FLOAT_EQ(g.list[1].age, 24.9f);

    // The flag turns the test round: now age 0 dies, being below 10, and 24.9 stays.
    PAKillOld young(10.0f, true);
    run(young, g);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_FLOAT_EQ(g.list[0].age, 24.9f);
}

// With the first flag off the particle still ages but keeps its position.
TEST(Actions, MoveAgesAndMovesByTheVelocity)
{
    ParticleGroup g = group_of({at({1, 2, 3}, {2, 0, -4}, 1.0f)});
    PAMove move(true, false);
    run(move, g, 0.5f);
    expect_vec(g.list[0].pos, pVec(2, 2, 1));
    EXPECT_FLOAT_EQ(g.list[0].age, 1.5f);
    PAMove age_only(false, false);
    run(age_only, g, 0.5f);
    expect_vec(g.list[0].pos, pVec(2, 2, 1));
    EXPECT_FLOAT_EQ(g.list[0].age, 2.0f);
}

TEST(Actions, RandomDisplaceAddsOnePointOfTheDomainPerParticle)
{
    ParticleGroup g = group_of({at({0, 0, 0}), at({10, 0, 0})});
    const PDBox box(pVec(-1, -1, -1), pVec(1, 1, 1));
    // The same seed is used twice: first to learn which points the box will draw, then to let the
    // action draw them itself. This holds only while the action takes one point per particle, in
    // list order, and no other random numbers.
    std::srand(42);
    const pVec first = box.random_point();
    const pVec second = box.random_point();
    std::srand(42);
    PARandomDisplace displace(box);
    run(displace, g, 0.5f);
    expect_vec(g.list[0].pos, first * 0.5f);
    expect_vec(g.list[1].pos, pVec(10, 0, 0) + second * 0.5f);
}

TEST(Actions, SinkBelowTheFloorKillsOnlyWhatLiesUnderIt)
{
    ParticleGroup g = group_of({at({0, 0, -0.01f}), at({0, 0, 0}), at({0, 0, 2}), at({1, 1, -5})});
    // False kills what lies outside the domain. The plane counts itself as inside, so the particle
    // at height 0 survives.
    PASink sink(false, PDPlane(pVec(0, 0, 0), pVec(0, 0, 1)));
    run(sink, g);
    ASSERT_EQ(g.size(), 2u);
    for (const Particle& p : g.list) EXPECT_GE(p.pos.z, 0.0f);
}

TEST(Actions, SinkInsideASphereKillsWhatEntersIt)
{
    ParticleGroup g = group_of({at({0, 0, 0.5f}), at({0, 0, 1.5f}), at({0.2f, 0, 0})});
    // True kills what lies inside; an inner radius of 0 makes the sphere solid.
    PASink sink(true, PDSphere(pVec(0, 0, 0), 1.0f, 0.0f));
    run(sink, g);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_FLOAT_EQ(g.list[0].pos.z, 1.5f);
}

TEST(Actions, TargetColorAndSizeMoveTowardsTheirTargets)
{
    Particle p = at({});
    p.color = pVec(0, 1, 0.5f);
    p.alpha = 1.0f;
    p.size = pVec(1, 1, 1);
    ParticleGroup g = group_of({p});
    // The share moved is scale x dt = 0.25 x 2 = 0.5, so each component goes halfway to its
    // target, and alpha goes from 1 to 0.5.
    PATargetColor colour(pVec(1, 0, 0.5f), 0.0f, 0.25f);
    run(colour, g, 2.0f);
    expect_vec(g.list[0].color, pVec(0.5f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(g.list[0].alpha, 0.5f);
    // Sizes have a scale for each axis: 1 + (3 - 1) x 0.5 = 2 and 1 + (0 - 1) x 0.25 = 0.75.
    PATargetSize size(pVec(3, 0, 1), pVec(0.5f, 0.25f, 1.0f));
    run(size, g);
    expect_vec(g.list[0].size, pVec(2, 0.75f, 1));
}

TEST(Actions, RangeActionsTouchOnlyTheirRange)
{
    ParticleGroup g = group_of({at({}, {1, 0, 0}), at({}, {1, 0, 0}), at({}, {1, 0, 0})});
    PAGravity gravity(pVec(1, 0, 0));
    // Set by hand because run would cover the whole group. The end of the range is exclusive, so 1
    // to 2 touches a single particle.
    gravity.dt = 1.0f;
    gravity.Execute(g, 1, 2);
    EXPECT_FLOAT_EQ(g.list[0].vel.x, 1);
    EXPECT_FLOAT_EQ(g.list[1].vel.x, 2);
    EXPECT_FLOAT_EQ(g.list[2].vel.x, 1);
    gravity.Execute(g, 2, 99);  // the end is cut to the group
    EXPECT_FLOAT_EQ(g.list[2].vel.x, 2);
}

// These actions look at neighbours or change the number of particles, which a partial range would
// upset. The refusal has to come before any change.
TEST(Actions, WholeGroupActionsRefusePartOfAGroup)
{
    const PDPoint point(pVec(0, 0, 0));
    const BirthSettings birth;
    std::unique_ptr<PActionBase> actions[] = {
        std::make_unique<PASource>(1.0f, point, birth), std::make_unique<PAFollow>(1.0f, 0.0f, 1e16f),
        std::make_unique<PAGravitate>(1.0f, 0.0f, 1e16f), std::make_unique<PAKillOld>(1.0f, false),
        std::make_unique<PASink>(true, point)};
    for (auto& action : actions) {
        ParticleGroup g = group_of({at({}), at({}), at({})});
        try {
            action->Execute(g, 1, 3);
            // Reached only when Execute returns normally; catching by hand instead of with
            // EXPECT_THROW allows the text to be compared.
            ADD_FAILURE() << "no throw";
        } catch (const PErrInternalError& e) {
            EXPECT_STREQ(e.what(), "Can only be done on whole list");
        }
        // The sink's point coincides with the particles, so it would have killed some had it
        // started work.
        EXPECT_EQ(g.size(), 3u);
    }
}

}  // namespace
