// The GLSL path's effects on scenes of the tests' own (Mesa's software GL under Xvfb): sun shadows on
// the floor and the sun pass on every object, a blood stain where a drop landed, fluid blood fed from
// the drops, depth of field, and the reflections of the ray-traced mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "match/world/players.h"
#include "render/blood_drops.h"
#include "render/shader/fluid_blood.h"
#include "render/shader/object_passes.h"
#include "render/shader/shader_renderer.h"
#include "render/shader/shader_roles.h"
#include "render/shader/stain_store.h"
#include "render/world_look.h"
#include "shader_scene_fixture.h"
#include "shell/base/program_options.h"

namespace {

int brightness(Rgb c) { return c.r + c.g + c.b; }

bool reddish(Rgb c) { return c.r > 60 && c.r > c.g + 40 && c.r > c.b + 40; }
// A trace of red over grey: a reflection seen through the object's own shading.
bool tinted_red(Rgb c) { return c.r > c.g + 12 && c.r > c.b + 12; }

int floor_light_at(double x, double y)
{
    const double point[3] = {x, y, 0.0};
    int wx = 0, wy = 0;
    world_to_window(point, wx, wy);
    return brightness(median_patch(wx, wy));
}

const float kWhite[4] = {1, 1, 1, 1};

class ShaderEffects : public ShaderScene {
protected:
    void SetUp() override
    {
        ShaderScene::SetUp();
        if (!shader_renderer_ready()) return;
        // A light grey floor lit by a grey ambient and sun, no mirror images.
        option_table[OPT_REFLECTION].value = 0;
        for (int k = 0; k < 3; ++k) {
            world_look.ambient_color[k] = 0.4f;
            world_look.sunshine_color[k] = 0.6f;
            world_look.floor_color[k] = 0.8f;
        }
        world_look.floor_color[3] = 1.0f;
        set_sun(1.0f, 0.0f, 1.0f);
    }
    static void set_sun(float x, float y, float z)
    {
        world_look.sun_light_dir[0] = x, world_look.sun_light_dir[1] = y, world_look.sun_light_dir[2] = z;
    }
};

// A sphere above the floor with the sun at 45 degrees from +x: its shadow falls round (-1, 0).
void one_sphere() { ShaderScene::queue_test_sphere(0, 0, 1, 0.5f, kWhite); }
void two_spheres()
{
    ShaderScene::queue_test_sphere(0, 0, 1, 0.5f, kWhite);
    ShaderScene::queue_test_sphere(0, 0.5f, 1, 0.5f, kWhite);
}
const double kFloorEye[3] = {0, -5, 3}, kFloorTarget[3] = {0, 0, 0.3};

TEST_F(ShaderEffects, ASphereShadowsTheFloorOnlyWithSharpShadow)
{
    SKIP_WITHOUT_SHADER_PATH();
    for (int sharp : {1, 0}) {
        world_look.sharp_shadow = static_cast<unsigned char>(sharp);
        draw_own_scene(kFloorEye, kFloorTarget, one_sphere);
        const int shadow = floor_light_at(-1.0, 0.0), lit = floor_light_at(1.6, 0.0);
        if (sharp)
            EXPECT_LT(shadow + 60, lit) << "under the sphere, against outside its shadow";
        else
            EXPECT_NEAR(shadow, lit, 9) << "no shadow without sharp_shadow";
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderEffects, OverlappingShadowsDarkenTheFloorOnce)
{
    SKIP_WITHOUT_SHADER_PATH();
    world_look.sharp_shadow = 1;
    draw_own_scene(kFloorEye, kFloorTarget, two_spheres);
    const int both = floor_light_at(-1.0, 0.25), one = floor_light_at(-1.0, -0.3), lit = floor_light_at(1.6, 0.25);
    EXPECT_LT(one + 60, lit);
    EXPECT_NEAR(both, one, 9) << "two shadows over one pixel take the sun's share once";
}

// Spheres and boxes in turn in a row under a sun from nearly straight above.
void sphere_box_row()
{
    const float half[3] = {0.25f, 0.25f, 0.25f};
    for (int i = 0; i < 5; ++i) {
        const float x = -1.6f + 0.8f * float(i);
        if (i % 2 == 0)
            ShaderScene::queue_test_sphere(x, 0, 1, 0.3f, kWhite);
        else
            ShaderScene::queue_test_box(x, 0, 1, half, kWhite);
    }
}

TEST_F(ShaderEffects, TheSunLightsEveryObjectNotOnlyTheFirst)
{
    SKIP_WITHOUT_SHADER_PATH();
    set_sun(0.0f, -0.2f, 1.0f);
    const double eye[3] = {0, -3, 3}, target[3] = {0, 0, 1};
    int ambient[5] = {}, sunlit[5] = {};
    for (int sharp : {0, 1}) {
        world_look.sharp_shadow = static_cast<unsigned char>(sharp);
        draw_own_scene(eye, target, sphere_box_row);
        for (int i = 0; i < 5; ++i) {
            // The part of each turned to the sun: a sphere's upper front, a box's top.
            const double x = -1.6 + 0.8 * i;
            const double sphere_top[3] = {x, -0.15, 1.25}, box_top[3] = {x, 0.0, 1.25};
            int wx = 0, wy = 0;
            world_to_window(i % 2 == 0 ? sphere_top : box_top, wx, wy);
            (sharp ? sunlit : ambient)[i] = brightness(median_patch(wx, wy));
        }
    }
    // Each object's own shadow volume leaves its sunlit side alone, and the sun pass finds every
    // object's id in the stencil.
    for (int i = 0; i < 5; ++i) EXPECT_GT(sunlit[i], ambient[i] + 90) << "object " << i;
}

TEST_F(ShaderEffects, ABloodDropLeavesAStainWhereItLanded)
{
    SKIP_WITHOUT_SHADER_PATH();
    ASSERT_EQ(option_table[OPT_BLOODSTAINS].value, 1);
    // A drop resting on the floor at (0.5, 0.3) reports its contact.
    const double at[3] = {0.5, 0.3, 0.02}, down[3] = {0, 0, -1};
    emit_blood_drop(0, 3, at, down, 0.0, 1.0);
    const int slot = blood_spawn_cursor() - 1;
    BloodBody* drop = get_blood_drop(slot);
    ASSERT_NE(drop, nullptr);
    drop->radius = 0.1f;
    dBodySetPosition(drop->body, at[0], at[1], at[2]);
    dBodySetLinearVel(drop->body, 0, 0, 0);
    blood_drop_hit(slot, 1.0);
    const double eye[3] = {0.5, -1.7, 1.6}, target[3] = {0.5, 0.3, 0};
    draw_own_scene(eye, target, [] {});
    const double stain[3] = {0.5, 0.3, 0}, clean[3] = {1.3, 0.3, 0};
    int sx = 0, sy = 0, cx = 0, cy = 0;
    world_to_window(stain, sx, sy);
    world_to_window(clean, cx, cy);
    const Rgb stained = median_patch(sx, sy);
    EXPECT_TRUE(reddish(stained)) << stained.r << " " << stained.g << " " << stained.b;
    EXPECT_FALSE(reddish(median_patch(cx, cy)));
    // The stain stays in later frames and goes with a clear.
    draw_own_scene(eye, target, [] {});
    EXPECT_TRUE(reddish(median_patch(sx, sy)));
    clear_blood_stains();
    draw_own_scene(eye, target, [] {});
    EXPECT_FALSE(reddish(median_patch(sx, sy)));
}

TEST_F(ShaderEffects, LiveDropsBecomeFluidBloodOnlyWithTheFluidOption)
{
    SKIP_WITHOUT_SHADER_PATH();
    ASSERT_NE(shader_roles.blood, 0u);
    const double dir[3] = {0, 0, 1};
    for (int i = 0; i < 5; ++i) {
        const double at[3] = {0.2 * i, 0.0, 1.0};
        emit_blood_drop(0, 3, at, dir, 1.0, 1.0);
    }
    int live = 0;
    for (int i = 0; i < blood_drop_count; ++i) live += get_blood_drop(i)->life > 0 ? 1 : 0;
    option_table[OPT_FLUID].value = 1;
    draw_scene_frame();
    EXPECT_EQ(fluid_blood.count, live);
    option_table[OPT_FLUID].value = 0;
    draw_scene_frame();
    EXPECT_EQ(fluid_blood.count, 0) << "drawn as spots instead";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Along a window row from x0 to x1 across an edge from a box (its inside at x_inside) to the black
// background: the pixels between 15 % and 85 % of the box's own brightness, the width of the edge.
int edge_width(int x0, int x1, int x_inside, int y)
{
    const int inside = brightness(median_patch(x_inside, y));
    int between = 0;
    for (int x = x0; x <= x1; ++x) {
        const int v = brightness(read_pixel(x, y));
        between += v > inside * 15 / 100 && v < inside * 85 / 100 ? 1 : 0;
    }
    return between;
}

// A thin box whose front lies at the focus depth (3.32 units from the eye) on the left and a big far box
// on the right, both lit grey against black.
void focus_scene()
{
    const float near_half[3] = {0.4f, 0.05f, 0.4f}, far_half[3] = {3.0f, 0.5f, 3.0f};
    ShaderScene::queue_test_box(-0.7f, -10.0f + 3.32f + 0.05f, 3.0f, near_half, kWhite);
    ShaderScene::queue_test_box(8.0f, 15.0f, 3.0f, far_half, kWhite);
}
const double kFocusEye[3] = {0, -10, 3}, kFocusTarget[3] = {0, 0, 3};

TEST_F(ShaderEffects, DepthOfFieldBlursAFarEdgeAndKeepsANearOneSharp)
{
    SKIP_WITHOUT_SHADER_PATH();
    world_look.sky_on = 0;
    for (int k = 0; k < 3; ++k) world_look.background_color[k] = world_look.floor_color[k] = 0.0f;
    int widths[2][2] = {};  // [dof][near, far]
    for (int dof : {0, 1}) {
        option_table[OPT_DEPTHOFFIELD].value = dof;
        restart_graphics();
        ASSERT_TRUE(shader_renderer_ready());
        draw_own_scene(kFocusEye, kFocusTarget, focus_scene);
        // The outer edges (no side face shows there): the near box's left one, the far box's right one.
        const double near_edge[3] = {-1.1, -6.6, 3.2}, far_edge[3] = {11.0, 14.5, 3.2};
        int nx = 0, ny = 0, fx = 0, fy = 0;
        world_to_window(near_edge, nx, ny);
        world_to_window(far_edge, fx, fy);
        widths[dof][0] = edge_width(nx - 12, nx + 12, nx + 20, ny);
        widths[dof][1] = edge_width(fx - 12, fx + 12, fx - 20, fy);
    }
    EXPECT_EQ(widths[0][1], 0) << "without depth of field both edges are sharp";
    EXPECT_EQ(widths[0][0], 0);
    EXPECT_GE(widths[1][1], 2) << "the far edge is blurred";
    EXPECT_EQ(widths[1][0], 0) << "the edge at the focus depth stays sharp";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A white sphere with a red box beside it, seen from the front.
void sphere_and_red_box()
{
    const float red[4] = {1, 0, 0, 1}, half[3] = {0.4f, 0.4f, 0.4f};
    ShaderScene::queue_test_sphere(0, 0, 1, 0.6f, kWhite);
    ShaderScene::queue_test_box(1.5f, 0.3f, 1, half, red);
}

TEST_F(ShaderEffects, ASphereShowsARedBoxBesideItInItsReflection)
{
    SKIP_WITHOUT_SHADER_PATH();
    const double eye[3] = {0, -4, 1.2}, target[3] = {0.3, 0, 1};
    int red[2] = {};
    for (int raytracing : {0, 1}) {
        option_table[OPT_RAYTRACING].value = raytracing;
        restart_graphics();
        ASSERT_TRUE(shader_renderer_ready());
        ASSERT_EQ(option_table[OPT_RAYTRACING].value, raytracing) << "every ray-traced program links";
        draw_own_scene(eye, target, sphere_and_red_box);
        // The right half of the sphere's disc, which faces the box.
        const double centre[3] = {0, 0, 1}, rim[3] = {0.55, 0, 1}, top[3] = {0, 0, 1.4};
        int cx = 0, cy = 0, rx = 0, ry = 0, tx = 0, ty = 0;
        world_to_window(centre, cx, cy);
        world_to_window(rim, rx, ry);
        world_to_window(top, tx, ty);
        red[raytracing] = count_pixels(cx + 2, ty, rx, cy + (cy - ty), tinted_red);
    }
    EXPECT_EQ(red[0], 0) << "a plain white sphere";
    EXPECT_GT(red[1], 20) << "the red box in the sphere's reflection";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
