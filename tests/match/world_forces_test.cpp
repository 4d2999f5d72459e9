// Forces on the fighters before a step: velocity limits, constant forces every frame, periodic thrust.
#include <gtest/gtest.h>
#include <cmath>
#include "match/turn/match_step.h"
#include "match/world/world_build.h"
#include "match/world/world_def.h"
#include "match_fixture.h"

namespace {

// The expected forces are worked out from the mass the physics library holds, so the tests don't
// depend on the size of a body.
double body_mass(dBodyID body) {
    dMass m;
    dBodyGetMass(body, &m);
    return m.mass;
}

// Forces and torques add up in a body until the next step. Emptying them first means that what a
// test reads afterwards comes from the call it makes.
void clear_forces() {
    for (int slot = 0; slot < get_players_created(); ++slot) {
        PlayerRecord* p = get_player(slot);
        for (int b = 0; b < NUM_BODIES; ++b) {
            dBodySetForce(p->body[b], 0, 0, 0);
            dBodySetTorque(p->body[b], 0, 0, 0);
        }
    }
}

TEST(VelocityLimits, AFastSpinIsClampedAndLosesItsTorque) {
    start_test_match();
    clear_forces();
    dBodyID head = get_player(0)->body[BODY_HEAD];
    dBodySetAngularVel(head, 151, -200, 3);
    dBodySetTorque(head, 5, 5, 5);
    // Each axis is clamped by itself to 150 either way: 151 becomes 150, -200 becomes -150 and 3
    // stays. The torque is dropped on all three axes, even on the one whose spin was within the
    // limit.
    limit_velocities();
    const dReal* w = dBodyGetAngularVel(head);
    EXPECT_DOUBLE_EQ(w[0], 150);
    EXPECT_DOUBLE_EQ(w[1], -150);
    EXPECT_DOUBLE_EQ(w[2], 3);
    const dReal* t = dBodyGetTorque(head);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[1], 0);
    EXPECT_EQ(t[2], 0);
}

TEST(VelocityLimits, AFastBodyIsDampedAsIfItMovedAtTen) {
    start_test_match();
    clear_forces();
    dBodyID chest = get_player(0)->body[BODY_CHEST];
    // Without spin the angular limit has nothing to do, and only the damping of the linear speed
    // is seen.
    dBodySetAngularVel(chest, 0, 0, 0);
    dBodySetLinearVel(chest, 120, -130, 50);
    limit_velocities();
    const double m = body_mass(chest);
    const dReal* v = dBodyGetLinearVel(chest);
    EXPECT_DOUBLE_EQ(v[0], 120) << "the velocity itself is left alone";
    const dReal* f = dBodyGetForce(chest);
    // The damping is -0.001 times mass times speed on each axis. The speeds 120 and -130 count as
    // 10 and -10, while 50 is taken as it is, so the slower axis gets the stronger force.
    EXPECT_NEAR(f[0], -0.001 * m * 10, 1e-12);
    EXPECT_NEAR(f[1], 0.001 * m * 10, 1e-12);
    EXPECT_NEAR(f[2], -0.001 * m * 50, 1e-12);
}

double chest_rise_with_lift(bool lift) {
    start_test_match();
    // Both fighters hold every joint, so the runs with and without lift differ only in the added
    // force.
    set_every_joint(0, JS_HOLD);
    set_every_joint(1, JS_HOLD);
    if (lift) {
        // Ten times its weight upwards on every body of both fighters.
        BodyDef* defs = get_world_def()->body_defs[0];
        for (int b = 0; b < NUM_BODIES; ++b)
            defs[b].force[2] = (float)(10 * 9.82 * body_mass(get_player(0)->body[b]));
    }
    // The rise is measured from the chest's own starting height, so the result is a distance and
    // not a position.
    double start = body_z(0, BODY_CHEST);
    run_test_turn();
    return body_z(0, BODY_CHEST) - start;
}

TEST(ConstantForces, ActOnEveryFrameNotOnlyTheFirst) {
    double without = chest_rise_with_lift(false);
    double with = chest_rise_with_lift(true);
    // Once only, the push would lift the chest by about two centimetres; every frame, far more.
    EXPECT_GT(with - without, 0.1) << "without " << without << " with " << with;
}

TEST(Thrust, PushesOnlyOnFramesThatAreAMultipleOfItsPeriod) {
    start_test_match();
    get_world()->ghost_mode = 0;
    BodyDef* defs = get_world_def()->body_defs[0];
    defs[BODY_HEAD].thrust_frames = 5;
    defs[BODY_HEAD].thrust[0] = 0;
    defs[BODY_HEAD].thrust[1] = 0;
    defs[BODY_HEAD].thrust[2] = 42;
    dBodyID head = get_player(0)->body[BODY_HEAD];
    // Pairs of a frame and whether a push is expected. With a period of 5, frames 10 and 0 push
    // and 11 and 7 do not; frame 0 counts as a multiple.
    const int cases[][2] = {{10, 1}, {11, 0}, {0, 1}, {7, 0}};
    for (const auto& c : cases) {
        // No step runs between the cases, so without this the 42 from frame 10 would still be on
        // the head at frame 11.
        clear_forces();
        apply_thrust(c[0]);
        EXPECT_EQ(dBodyGetForce(head)[2], c[1] ? 42 : 0) << "frame " << c[0];
    }
}

}  // namespace
