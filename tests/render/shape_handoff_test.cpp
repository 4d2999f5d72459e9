#include <gtest/gtest.h>

#include <vector>

#include "render/shape_queue.h"
#include "render/shapes.h"
#include "render/texture.h"

namespace {

struct Captured {
    int calls = 0;
    float turned[9], unturned[9], half[3], radius;
    int flags, type;
};
Captured captured;

class ShapeHandoff : public testing::Test {
protected:
    void SetUp() override
    {
        captured = Captured{};
        shape_queue.queue_box = [](const float*, const float*, const float* half, const float*, const float*, int type,
                                   Texture*, Texture*) {
            ++captured.calls;
            for (int i = 0; i < 3; ++i) captured.half[i] = half[i];
            captured.type = type;
        };
        shape_queue.queue_sphere = [](const float*, const float*, const float*, const float*, float radius, int type,
                                      Texture*, Texture*) {
            ++captured.calls;
            captured.radius = radius;
            captured.type = type;
        };
        shape_queue.queue_mesh_object = [](const float* turned, const float* unturned, const float*, const float*,
                                           const float*, float radius, int flags, Texture*, Texture*) {
            ++captured.calls;
            for (int i = 0; i < 9; ++i) captured.turned[i] = turned[i], captured.unturned[i] = unturned[i];
            captured.radius = radius;
            captured.flags = flags;
        };
        shader_path_active = true;
    }
    void TearDown() override
    {
        shader_path_active = false;
        shape_queue = ShapeQueueHooks{};
    }
};

const float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
const float kZero[3] = {0, 0, 0};

void expect_matrix(const float* got, std::vector<float> want)
{
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], want[static_cast<std::size_t>(i)], 1e-6f) << "element " << i;
}

TEST_F(ShapeHandoff, ShapesGoToTheQueueWithHalfSides)
{
    const float sides[3] = {2, 4, 6};
    draw_body_box(kZero, kZero, kZero, kIdentity, sides, SHAPE_PLAIN, nullptr, nullptr);
    EXPECT_EQ(captured.calls, 1);
    EXPECT_EQ(captured.half[2], 3.0f);
    draw_body_sphere(kZero, kZero, kZero, kIdentity, 0.5f, SHAPE_SHADOW, nullptr, nullptr);
    EXPECT_EQ(captured.calls, 2);
    EXPECT_EQ(captured.radius, 0.5f);
    EXPECT_EQ(captured.type, SHAPE_SHADOW);
    draw_body_capsule(kZero, kZero, kZero, kIdentity, 1, 1, SHAPE_PLAIN, nullptr, nullptr);  // no hook: dropped
    EXPECT_EQ(captured.calls, 2);
}

// The joint's turn by its axis: bx turns about x, cy about y by (cy + 1) * 90, dz about x by -dz * 90.
struct TurnCase {
    float bx, cy, dz;
    std::vector<float> turned;
};
const TurnCase kTurns[] = {
    {0, 0, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {1, 0, 0, {1, 0, 0, 0, 0, -1, 0, 1, 0}},
    {0, -1, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {0, 1, 0, {-1, 0, 0, 0, 1, 0, 0, 0, -1}},
    {0, 0, 1, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
};

TEST_F(ShapeHandoff, JointsGoAsTurnedMeshesWithTheirFlags)
{
    for (const TurnCase& c : kTurns) {
        draw_joint(kZero, kIdentity, 0.3f, c.bx, c.cy, c.dz, SHAPE_JOINT_DISC, nullptr, nullptr);
        expect_matrix(captured.turned, c.turned);
        expect_matrix(captured.unturned, {1, 0, 0, 0, 1, 0, 0, 0, 1});
        EXPECT_EQ(captured.radius, 0.3f);
        EXPECT_EQ(captured.flags, 257);
    }
    Texture texture, bump;
    texture.loaded = true;
    EXPECT_EQ(joint_mesh_flags(&texture, nullptr), 265);
    EXPECT_EQ(joint_mesh_flags(nullptr, &texture), 265);
    bump.loaded = true;
    EXPECT_EQ(joint_mesh_flags(&texture, &bump), 264);
    EXPECT_EQ(joint_mesh_flags(&bump, nullptr) & 8, 8);
}

}  // namespace
