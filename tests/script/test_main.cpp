// Starts the physics engine once for every test and fails any test during which it complained.
#include <gtest/gtest.h>
#include "match/world/physics.h"

namespace {
class PhysicsComplaints : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { physics_reset_complaints(); }
    void OnTestEnd(const testing::TestInfo&) override {
        EXPECT_EQ(physics_complaints(), 0) << "the physics engine reported errors during this test";
    }
};
}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (physics_start() != 0) return 1;
    testing::UnitTest::GetInstance()->listeners().Append(new PhysicsComplaints);
    int result = RUN_ALL_TESTS();
    physics_stop();
    return result;
}
