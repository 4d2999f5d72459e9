// The fighters on the real physics world: motors, grips, the turn cycle, repeatability.
#include <gtest/gtest.h>
#include <cmath>
#include "match/joint_states.h"
#include "match/match_step.h"
#include "match/world_build.h"
#include "match_fixture.h"

namespace {

double head_drop_after_turns(int state, int turns) {
    start_test_match();
    double start = body_z(0, BODY_HEAD);
    for (int t = 0; t < turns; ++t) {
        set_every_joint(0, state);
        set_every_joint(1, state);
        run_test_turn();
    }
    return start - body_z(0, BODY_HEAD);
}

TEST(FighterPhysics, HoldStandsWhileRelaxFalls) {
    double hold = head_drop_after_turns(JS_HOLD, 10);
    double relax = head_drop_after_turns(JS_RELAX, 10);
    printf("head drop hold %f relax %f\n", hold, relax);
    EXPECT_LT(hold, 0.1);
    EXPECT_GT(relax, 0.5);
}

}  // namespace
