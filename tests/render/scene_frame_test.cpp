#include "render/scene_frame.h"

#include <gtest/gtest.h>

#include "match/players.h"
#include "render/camera.h"
#include "scene_gl_fixture.h"
#include "shell/program_options.h"

namespace {
int calls = 0;
int drawing_calls = 0;
void counting_frame(int)
{
    ++calls;
    if (!is_extra_step_pass())
        ++drawing_calls;
}

struct SceneFrameTest : ::testing::Test {
    int framerate = 0;
    void SetUp() override { framerate = option_table[OPT_FRAMERATE].value; }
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
    EXPECT_FLOAT_EQ(p[0], 1.0f);
    EXPECT_FLOAT_EQ(p[2], 5.0f);
    glPopMatrix();
}

TEST(SceneFrame, FrameTimeClampsAndPauseSwitch)
{
    WorldState w = {};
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
