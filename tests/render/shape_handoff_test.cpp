// On the shader path the shape drawers draw nothing themselves: each shape goes to the draw-object queue
// with its half sides, radius, mode and, for joints, the turned and unturned rotations.
#include <gtest/gtest.h>

#include <vector>

#include "render/draw_colour.h"
#include "render/shader/draw_queue.h"
#include "render/shape_queue.h"
#include "render/shapes.h"
#include "render/texture.h"

namespace {

class ShapeHandoff : public testing::Test {
protected:
    void SetUp() override
    {
        clear_draw_queue();
        set_draw_colour(1, 1, 1, 1);
        shader_path_active = true;
    }
    void TearDown() override
    {
        shader_path_active = false;
        clear_draw_queue();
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
    ASSERT_EQ(draw_queue.object_count, 1);
    expect_matrix(draw_queue.objects[0].m, {1, 0, 0, 0, 2, 0, 0, 0, 3});
    EXPECT_EQ(draw_queue.objects[0].shape, DRAW_BOX);
    // A shadow registers an occluder of the sphere's radius and queues nothing.
    draw_body_sphere(kZero, kZero, kZero, kIdentity, 0.5f, SHAPE_SHADOW, nullptr, nullptr);
    EXPECT_EQ(draw_queue.object_count, 1);
    ASSERT_EQ(draw_queue.occluder_count, 1);
    EXPECT_EQ(draw_queue.occluders[0].r, 0.5f);
    draw_body_capsule(kZero, kZero, kZero, kIdentity, 1, 1, SHAPE_PLAIN, nullptr, nullptr);
    ASSERT_EQ(draw_queue.object_count, 2);
    EXPECT_EQ(draw_queue.objects[1].shape, DRAW_CAPSULE);
    // Modes the solids do not take are dropped.
    draw_body_sphere(kZero, kZero, kZero, kIdentity, 0.5f, SHAPE_FACING_DISC, nullptr, nullptr);
    EXPECT_EQ(draw_queue.object_count, 2);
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
        clear_draw_queue();
        draw_joint(kZero, kIdentity, 0.5f, c.bx, c.cy, c.dz, SHAPE_JOINT_DISC, nullptr, nullptr);
        ASSERT_EQ(draw_queue.object_count, 1);
        const DrawObject& o = draw_queue.objects[0];
        std::vector<float> scaled = c.turned;
        for (float& v : scaled) v *= 0.5f;  // the radius folded in
        expect_matrix(o.m, scaled);
        expect_matrix(o.ref, {1, 0, 0, 0, 1, 0, 0, 0, 1});
        EXPECT_EQ(o.radius, 0.5f);
        EXPECT_EQ(o.flags, 257u);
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
