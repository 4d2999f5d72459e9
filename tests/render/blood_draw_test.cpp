#include <GL/glew.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

#include "match/world/players.h"
#include "render/blood_drops.h"
#include "render/camera_world.h"
#include "render/host.h"
#include "render/scene_frame.h"
#include "scene_match_fixture.h"

namespace {
bool blood_red(Rgb c) { return c.r > 90 && c.g < 60 && c.b < 90; }
}  // namespace

TEST(BloodDraw, LiveDropsShowAsSpotsInTheBloodColour)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    render_host()->blood_colour_of_player = [](int) { return 0; };
    // Ten big drops in a row in front of the camera, away from the fighters.
    const double dir[3] = {0, 0, 0};
    for (int i = 0; i < 10; ++i) {
        double at[3] = {-3.0 + 0.1 * i, -3.0, 1.0};
        emit_blood_drop(0, 21, at, dir, 0.0, 3.0);
    }
    auto view = [] {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        set_projection_fov(50.0f);
        glLoadIdentity();
        gluLookAt(-2.5, -5.0, 1.0, -2.5, -3.0, 1.0, 0.0, 0.0, 1.0);
        set_scene_light();
    };
    view();
    draw_blood_drops();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    int shown = count_pixels(0, 0, scene_test_width, scene_test_height, blood_red);
    EXPECT_GT(shown, 200);
    // After a reset no drop is alive and nothing is drawn.
    reset_blood_drops();
    view();
    draw_blood_drops();
    EXPECT_EQ(count_pixels(0, 0, scene_test_width, scene_test_height, blood_red), 0);
}
