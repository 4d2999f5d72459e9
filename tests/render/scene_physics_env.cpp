/*
 * Starts the physics engine before the first test and stops it after the last, through a global
 * environment that googletest owns and deletes.
 */
#include "scene_physics_env.h"

#include <gtest/gtest.h>

#include "match/world/physics.h"

namespace {
struct PhysicsEnvironment : testing::Environment {
    void SetUp() override { physics_start(); }
    void TearDown() override { physics_stop(); }
};
// Registered before main runs the tests.
testing::Environment* const physics_environment = testing::AddGlobalTestEnvironment(new PhysicsEnvironment);
}  // namespace

bool scene_physics_started() { return physics_started(); }
