// The physics engine's start and its reports: once per process, every report a line on the error stream.
#include <gtest/gtest.h>
#include <ode/ode.h>
#include <cmath>
#include <limits>
#include <string>
#include "match/world/physics.h"

namespace {

// Nothing in this test starts the engine, so it relies on it already running. The first check is
// an assertion because a zero from physics_start() proves nothing about a repeated start unless
// one came before.
TEST(PhysicsEngine, AStartedEngineIgnoresASecondStart) {
    ASSERT_TRUE(physics_started());
    EXPECT_EQ(physics_start(), 0);
    EXPECT_TRUE(physics_started());
}

TEST(PhysicsEngine, ItsMessagesAreOneCountedLineOnTheErrorStream) {
    // Capture has to begin before dMessage, or the line goes to the real stream and err stays
    // empty.
    testing::internal::CaptureStderr();
    dMessage(7, "contact buffer %d full", 3);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "physics message 7: contact buffer 3 full\n");
    // The exact count holds only if no complaint was pending when the test began.
    EXPECT_EQ(physics_complaints(), 1);
    physics_reset_complaints();   // expected here; the listener fails any other test that complains
}

// Size and mass have separate expectations because their ranges differ: 1e-5 and 5e3 fail as sizes
// yet pass as masses, while 1e7 fails as both.
struct ValueCase {
    double value;
    bool size_ok, mass_ok;
};
class PhysicsValues : public testing::TestWithParam<ValueCase> {};

TEST_P(PhysicsValues, OnlyFinitePositiveSaneValuesPass) {
    const ValueCase& c = GetParam();
    EXPECT_EQ(physics_size_ok(c.value), c.size_ok) << c.value;
    EXPECT_EQ(physics_mass_ok(c.value), c.mass_ok) << c.value;
}

// Every ordered comparison with NaN is false, so a check that only rejects values below a minimum
// or above a maximum would let it through.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
INSTANTIATE_TEST_SUITE_P(Rows, PhysicsValues,
                         testing::Values(ValueCase{0.2, true, true}, ValueCase{0.0, false, false},
                                         ValueCase{-0.1, false, false}, ValueCase{kNan, false, false},
                                         ValueCase{kInf, false, false}, ValueCase{1e-5, false, true},
                                         ValueCase{5e3, false, true}, ValueCase{1e7, false, false}));

TEST(PhysicsEngine, PositionsFromOutsideMustBeFiniteAndNear) {
    const double near[3] = {1, -2, 9999};
    // Finite but too distant: it fails physics_in_world and passes physics_finite, which keeps the
    // two checks apart. The limit lies between 9999 and 10001.
    const double far[3] = {0, 0, 10001};
    const double broken[3] = {0, kNan, 0};
    EXPECT_TRUE(physics_in_world(near, 3));
    EXPECT_FALSE(physics_in_world(far, 3));
    EXPECT_FALSE(physics_in_world(broken, 3));
    EXPECT_TRUE(physics_finite(far, 3));
    EXPECT_FALSE(physics_finite(broken, 3));
}

}  // namespace
