// The GLSL path in the scene frame (Mesa's software GL under Xvfb): it starts with its capability line,
// a default match is drawn with lit fighters on a floor darkened where they stand, the mirror images
// appear below the floor only with the option reflection, a transparent object is drawn only by the
// ghost passes, and video-mode changes rebuild the path without a GL error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "match/world/players.h"
#include "render/shader/capability_line.h"
#include "render/shader/draw_queue.h"
#include "render/shader/shader_renderer.h"
#include "render/shader/shader_roles.h"
#include "render/shapes.h"
#include "render/world_look.h"
#include "effects_gl_fixture.h"
#include "shader_scene_fixture.h"
#include "shell/base/program_options.h"

namespace {

using ShaderFrame = ShaderScene;

int difference(Rgb a, Rgb b)
{
    const int dr = std::abs(a.r - b.r), dg = std::abs(a.g - b.g), db = std::abs(a.b - b.b);
    return std::max(dr, std::max(dg, db));
}

int brightness(Rgb c) { return c.r + c.g + c.b; }

std::string file_text(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int count_of(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A world point of player p's body b, moved by (dx, dy, dz), on the window.
void point_on_screen(int p, int b, double dx, double dy, double dz, bool mirrored, int& x, int& y)
{
    const dReal* at = dBodyGetPosition(get_player(p)->body[b]);
    const double point[3] = {at[0] + dx, at[1] + dy, (mirrored ? -at[2] : at[2]) + dz};
    world_to_window(point, x, y);
}

TEST_F(ShaderFrame, StartsAndQueuesItsCapabilityLineOnce)
{
    SKIP_WITHOUT_SHADER_PATH();
    EXPECT_TRUE(shader_path_active);
    EXPECT_EQ(capability_line.rfind("STAT_GRF 0;ZK3.9-beta5,llvmpipe", 0), 0u) << capability_line;
    ASSERT_GE(capability_line.size(), 9u);
    EXPECT_EQ(capability_line.substr(capability_line.size() - 9), ",SUCCESS\n") << capability_line;
    testing::internal::CaptureStderr();
    restart_graphics();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Fluid blood supported (level 4 of 4)\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Buffer 1 is dimensions 2048 2048\n"), std::string::npos) << printed;
    EXPECT_EQ(count_of(file_text(kCapabilityFile), capability_line), 1) << "a second start stores nothing";
    EXPECT_TRUE(shader_renderer_ready());
}

TEST_F(ShaderFrame, FightersAreLitByTheirPrograms)
{
    SKIP_WITHOUT_SHADER_PATH();
    draw_scene_frame();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Around player 0's breast its team colour, red, lit.
    int x = 0, y = 0;
    point_on_screen(0, 1, 0, 0, 0, false, x, y);
    const int red = count_pixels(x - 30, y - 30, x + 30, y + 30,
                                 [](Rgb c) { return c.r > 90 && c.r > c.g + 50 && c.r > c.b + 50; });
    EXPECT_GT(red, 300);
    // The white head is lit per pixel: its top, turned to the light, brighter than its underside.
    int tx = 0, ty = 0, ux = 0, uy = 0;
    point_on_screen(0, 0, 0, 0, 0.12, false, tx, ty);
    point_on_screen(0, 0, 0, 0, -0.12, false, ux, uy);
    EXPECT_GT(brightness(median_patch(tx, ty)), brightness(median_patch(ux, uy)) + 30);
}

TEST_F(ShaderFrame, TheFloorIsDarkenedWhereTheFightersStandOnlyWithSoftShadows)
{
    SKIP_WITHOUT_SHADER_PATH();
    option_table[OPT_REFLECTION].value = 0;  // the floor alone, without the mirror images
    // Beside player 0's left foot, and far from both fighters.
    int light[2][2] = {};
    for (int softshadow : {0, 1}) {
        option_table[OPT_SOFTSHADOW].value = softshadow;
        restart_graphics();
        ASSERT_TRUE(shader_renderer_ready());
        draw_scene_frame();
        const dReal* foot = dBodyGetPosition(get_player(0)->body[20]);
        const double points[2][3] = {{foot[0] + 0.25, foot[1], 0.0}, {-6.0, -2.0, 0.0}};
        for (int i = 0; i < 2; ++i) {
            int x = 0, y = 0;
            world_to_window(points[i], x, y);
            light[softshadow][i] = brightness(median_patch(x, y));
        }
    }
    EXPECT_LT(light[1][0], light[0][0] - 60) << "the occluders darken the floor by the foot";
    EXPECT_NEAR(light[1][1], light[0][1], 8) << "but not far away";
}

TEST_F(ShaderFrame, MirrorImagesAppearBelowTheFloorOnlyWithReflection)
{
    SKIP_WITHOUT_SHADER_PATH();
    // The mirror image of player 0's right shin lies where its point mirrored in the floor is seen.
    option_table[OPT_REFLECTION].value = 1;
    draw_scene_frame();
    int x = 0, y = 0;
    point_on_screen(0, 18, 0, 0, 0, true, x, y);
    const Rgb with = median_patch(x, y);
    option_table[OPT_REFLECTION].value = 0;
    draw_scene_frame();
    const Rgb without = median_patch(x, y);
    EXPECT_GT(difference(with, without), 15) << with.r << " " << with.g << " " << with.b << " / " << without.r << " "
                                             << without.g << " " << without.b;
    // Without reflection the spot is plain floor: as bright as the floor beside the image.
    int sx = 0, sy = 0;
    point_on_screen(0, 18, -1.0, 0, 0, true, sx, sy);
    EXPECT_LT(difference(without, median_patch(sx, sy)), 20);
}

// A sphere with an occluder sphere (registered only, not drawn) close to its right side.
void sphere_beside_an_occluder()
{
    const float white[4] = {1, 1, 1, 1};
    ShaderScene::queue_test_sphere(0, 0, 1, 0.5f, white);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, at[3] = {0.85f, 0, 1}, zero[3] = {0, 0, 0};
    queue_sphere(identity, at, zero, zero, 0.4f, QUEUE_OCCLUDER, nullptr, nullptr);
}

TEST_F(ShaderFrame, AmbientOcclusionDarkensAnObjectByItsNearestOccluders)
{
    SKIP_WITHOUT_SHADER_PATH();
    const double eye[3] = {0, -4, 1.5}, target[3] = {0, 0, 1};
    const double facing[3] = {0.4, -0.25, 1.0}, away[3] = {-0.4, -0.25, 1.0};
    int light[2][2] = {};  // [occlusion][facing the occluder, turned away]
    for (int occlusion : {0, 1}) {
        option_table[OPT_AMBIENTOCCLUSION].value = occlusion;
        restart_graphics();
        ASSERT_EQ(option_table[OPT_AMBIENTOCCLUSION].value, occlusion);
        draw_own_scene(eye, target, sphere_beside_an_occluder);
        for (int side = 0; side < 2; ++side) {
            int x = 0, y = 0;
            world_to_window(side == 0 ? facing : away, x, y);
            light[occlusion][side] = brightness(median_patch(x, y));
        }
    }
    EXPECT_LT(light[1][0], light[0][0] - 30) << "the side by the occluder is darker";
    EXPECT_NEAR(light[1][1], light[0][1], 12) << "the far side hardly";
}

// The ghost role replaced by a program of the test's own that paints half-transparent blue: what shows
// at a red transparent sphere tells which passes drew it.
constexpr const char* kGhostVertex = R"(
uniform vec4 konstant;
void main() { gl_Position = gl_ModelViewProjectionMatrix * (gl_TextureMatrix[0] * gl_Vertex); }
)";
constexpr const char* kGhostFragment = "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 0.5); }\n";

TEST_F(ShaderFrame, ATransparentObjectIsDrawnOnlyByTheGhostPasses)
{
    SKIP_WITHOUT_SHADER_PATH();
    std::string error;
    const GLuint ghost = build_test_program(kGhostVertex, kGhostFragment, error);
    ASSERT_NE(ghost, 0u) << error;
    const GLuint real_ghost = shader_roles.ghost;
    shader_roles.ghost = ghost;
    world_look.sky_on = 0;
    for (float& c : world_look.background_color) c = 0.0f;
    const double eye[3] = {0, -4, 2}, target[3] = {0, 0, 2};
    draw_own_scene(eye, target, [] {
        const float red_ghost[4] = {1.0f, 0.0f, 0.0f, 0.6f};
        queue_test_sphere(0, 0, 2, 0.5f, red_ghost);
    });
    const double centre[3] = {0, 0, 2};
    int x = 0, y = 0;
    world_to_window(centre, x, y);
    const Rgb seen = median_patch(x, y);
    shader_roles.ghost = real_ghost;
    glDeleteProgram(ghost);
    EXPECT_GT(seen.b, 100) << "the ghost pass drew it";
    EXPECT_LT(seen.r, 30) << "no lit red sphere under the ghost";
}

TEST_F(ShaderFrame, TenVideoModeChangesRebuildThePathWithoutAGlError)
{
    SKIP_WITHOUT_SHADER_PATH();
    const int sizes[2][2] = {{800, 600}, {scene_test_width, scene_test_height}};
    for (int change = 0; change < 10; ++change) {
        const int* size = sizes[change % 2];
        ASSERT_EQ(reset_scene_video_mode(size[0], size[1]), 0);
        ASSERT_EQ(ensure_scene_graphics(), 0);
        ASSERT_TRUE(shader_renderer_ready()) << "change " << change;
        draw_scene_frame();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "change " << change;
    }
    int x = 0, y = 0;
    point_on_screen(0, 1, 0, 0, 0, false, x, y);
    EXPECT_GT(median_patch(x, y).r, 90) << "still drawn after the last change";
}

}  // namespace
