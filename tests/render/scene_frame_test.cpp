/*
 * Tests a frame's control flow, light, timing and screen choice by giving the renderer small
 * callbacks that count calls or return a chosen table row, then reading back counters, GL state or
 * pixels. The tests that draw or query GL skip without a display, while the timing and switch test
 * needs none. The frame rate option and the host slots are global, so they are put back
 * afterwards.
 */
#include "render/scene_frame.h"

#include <gtest/gtest.h>

#include "match/world/players.h"
#include "render/camera.h"
#include "render/host.h"
#include "scene_match_fixture.h"
#include "shell/base/program_options.h"

namespace {
int calls = 0;
int drawing_calls = 0;
void counting_frame(int)
{
    // A pass flagged as extra is counted here but not in drawing_calls, so at 30 the totals are 2
    // and 1.
    ++calls;
    if (!is_extra_step_pass())
        ++drawing_calls;
}

struct SceneFrameTest : ::testing::Test {
    int framerate = 0;
    void SetUp() override { framerate = option_table[OPT_FRAMERATE].value; }
    // Runs even when the test body skipped or failed an assertion, so a changed frame rate cannot
    // leak into later tests.
    void TearDown() override { option_table[OPT_FRAMERATE].value = framerate; }
};
}  // namespace

TEST_F(SceneFrameTest, FrameRateThirtyRunsTheCallbackTwiceAndDrawsOnce)
{
    SKIP_WITHOUT_WINDOW();
    struct Row { int framerate, calls, drawing; } rows[] = {{30, 2, 1}, {60, 1, 1}};
    for (const Row& r : rows) {
        option_table[OPT_FRAMERATE].value = r.framerate;
        calls = drawing_calls = 0;
        run_scene_frame(scene_test_width, scene_test_height, counting_frame, 0);
        EXPECT_EQ(calls, r.calls) << r.framerate;
        EXPECT_EQ(drawing_calls, r.drawing) << r.framerate;
        EXPECT_EQ(is_extra_step_pass(), 0);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(SceneFrameTest, SceneLightComesFromBehindTheViewer)
{
    SKIP_WITHOUT_WINDOW();
    float eye[3] = {0.0f, 0.0f, 0.0f};
    camera_set_eye(eye);
    set_scene_light();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // OpenGL multiplies a light position by the current modelview matrix when it is set; with the
    // identity loaded, the query returns the numbers as they were passed.
    glLoadIdentity();
    set_scene_light();
    GLfloat p[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, p);
    EXPECT_FLOAT_EQ(p[0], 5.0f);  // eye at the origin: n = (1, 0, 0)
    EXPECT_FLOAT_EQ(p[1], 0.4f);
    EXPECT_FLOAT_EQ(p[2], 1.0f);
    EXPECT_FLOAT_EQ(p[3], 0.0f);
    float far_eye[3] = {0.0f, 0.0f, 10.0f};
    camera_set_eye(far_eye);
    set_scene_light();
    glGetLightfv(GL_LIGHT0, GL_POSITION, p);
    // Moving the eye from the origin to z = 10 moves the large component from x to z: (5, 1)
    // becomes (1, 5).
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_FLOAT_EQ(p[2], 5.0f);
    glPopMatrix();
}

TEST(SceneFrame, FrameTimeClampsAndPauseSwitch)
{
    WorldState w = {};
    // A step of 1 to 200 ms is kept; a zero, negative or longer one becomes 200. Going from 100 to
    // 50 gives -50 and so 200, and last_tick still takes the new time.
    struct Row { int last, now, expect; } rows[] = {{100, 116, 16}, {100, 100, 200}, {100, 50, 200}, {0, 201, 200},
                                                    {0, 200, 200}, {0, 1, 1}};
    for (const Row& r : rows) {
        w.last_tick = r.last;
        update_frame_time(&w, r.now);
        EXPECT_EQ(w.frame_ms, r.expect) << r.last << " " << r.now;
        EXPECT_EQ(w.last_tick, r.now);
    }
    char prog[] = "zelkadon", pause[] = "-pause", notex[] = "-notex", full[] = "-full", other[] = "-Pause";
    char* with_pause[] = {prog, notex, pause};
    char* without[] = {prog, notex, full, other};
    char* first_only[] = {pause};
    EXPECT_EQ(render_options(3, with_pause), 1);
    EXPECT_EQ(render_options(4, without), 0);
    EXPECT_EQ(render_options(1, first_only), 0);  // the program name is not a switch
}

namespace {
int screen_draws = 0;
void count_screen() { ++screen_draws; }
const SceneScreen* screen_row = nullptr;
const SceneScreen* test_screen() { return screen_row; }
bool reddish(Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }
bool not_white(Rgb c) { return c.r < 200 || c.g < 200 || c.b < 200; }
}  // namespace

TEST(SceneDrawOrder, ScreensReplaceTheSceneOrTheHud)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    render_host()->current_scene_screen = test_screen;
    struct Row {
        SceneScreen screen;
        int draws;
        bool scene, hud;
    } rows[] = {
        {{10, 0, count_screen}, 1, false, false},  // the 2D screen alone
        {{10, 0, nullptr}, 0, false, false},       // nothing: the cleared picture
        {{15, 1, count_screen}, 1, true, false},   // over the scene, no HUD
        {{0, 1, nullptr}, 0, true, true},          // the match with its HUD
    };
    for (const Row& r : rows) {
        // test_screen hands out this pointer during the draw, so it must be set before
        // draw_scene_frame.
        screen_row = &r.screen;
        screen_draws = 0;
        draw_scene_frame();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(screen_draws, r.draws) << "action " << r.screen.action;
        // The fighters fill the middle of the window; the score sits at the top right in dark red.
        int middle = count_pixels(380, 150, 580, 400, not_white);
        EXPECT_EQ(middle > 2000, r.scene) << "action " << r.screen.action << " show3d " << r.screen.show3d;
        int score = count_pixels(scene_test_width - 80, 0, scene_test_width, 60, reddish);
        EXPECT_EQ(score > 50, r.hud) << "action " << r.screen.action;
    }
    // The slot would otherwise keep offering a row of the local table after that table has gone
    // out of scope.
    reset_render_host();
}
