#include "render/markers.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

#include <cstring>

#include "match/turn/turn_commit.h"
#include "match/world/impact_markers.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "particles/palette.h"
#include "render/camera.h"
#include "render/camera_world.h"
#include "render/draw_colour.h"
#include "scene_match_fixture.h"
#include "shell/base/program_options.h"

namespace {
// Looks straight down on the dojo's centre from 12 units up, the floor's y axis pointing up the window.
void top_view()
{
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    set_projection_fov(50.0f);
    glLoadIdentity();
    gluLookAt(1.0, -0.1, 12.0, 1.0, -0.1, 0.0, 0.0, 1.0, 0.0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

// Window position (top-left origin) of a floor point.
void floor_to_window(double x, double y, int& wx, int& wy)
{
    double p[3] = {x, y, 0.01}, s[3];
    project_current(p, s);
    wx = int(s[0]);
    wy = scene_test_height - 1 - int(s[1]);
}

bool not_white(Rgb c) { return c.r < 200 || c.g < 200 || c.b < 200; }

// Whether anything is drawn within 2 pixels of a floor point.
bool drawn_near(double x, double y)
{
    int wx, wy;
    floor_to_window(x, y, wx, wy);
    return count_pixels(wx - 2, wy - 2, wx + 3, wy + 3, not_white) > 0;
}

MatchRules dojo(int type, int size)
{
    MatchRules r;
    std::memset(&r, 0, sizeof r);
    r.dojotype = type;
    r.dojosize = size;
    return r;
}
}  // namespace

TEST(Markers, ImpactRingWidensAndFades)
{
    struct Row { int c; float inner, outer, alpha; } rows[] = {{99, 0.3f, 0.4f, 0.970299f}, {50, 15.0f, 20.0f, 0.125f},
                                                               {1, 29.7f, 39.6f, 0.000001f}};
    for (const Row& r : rows) {
        float inner, outer, alpha;
        impact_ring_shape(r.c, &inner, &outer, &alpha);
        EXPECT_NEAR(inner, r.inner, 1e-4) << r.c;
        EXPECT_NEAR(outer, r.outer, 1e-4);
        EXPECT_NEAR(alpha, r.alpha, 1e-5);
    }
}

TEST(Markers, SquareDojoOutlineHasItsSize)
{
    SKIP_WITHOUT_GRAPHICS();
    MatchRules r = dojo(0, 500);
    top_view();
    set_clear_colour_rgb(clear_colour);
    text_colour_ids[0] = COLOUR_BLACK;
    draw_dojo_ring(&r);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // A 5 x 5 square around (1, -0.1): its edges at x = -1.5 and 3.5, y = -2.6 and 2.4.
    EXPECT_TRUE(drawn_near(3.5, -0.1));
    EXPECT_TRUE(drawn_near(-1.5, -0.1));
    EXPECT_TRUE(drawn_near(1.0, 2.4));
    EXPECT_TRUE(drawn_near(1.0, -2.6));
    EXPECT_FALSE(drawn_near(3.0, -0.1));
    EXPECT_FALSE(drawn_near(4.0, -0.1));
    EXPECT_FALSE(drawn_near(1.0, -0.1));
}

TEST(Markers, RoundDojoIsARingOfItsRadius)
{
    SKIP_WITHOUT_GRAPHICS();
    MatchRules r = dojo(1, 300);
    top_view();
    text_colour_ids[0] = COLOUR_BLACK;
    draw_dojo_ring(&r);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Between radii 2.9 and 3.0 around (1, -0.1).
    EXPECT_TRUE(drawn_near(1.0 + 2.95, -0.1));
    EXPECT_TRUE(drawn_near(1.0, -0.1 - 2.95));
    EXPECT_FALSE(drawn_near(1.0 + 2.6, -0.1));
    EXPECT_FALSE(drawn_near(1.0 + 3.3, -0.1));
    // Other dojo types draw nothing.
    top_view();
    MatchRules none = dojo(2, 300);
    draw_dojo_ring(&none);
    EXPECT_EQ(count_pixels(0, 0, scene_test_width, scene_test_height, not_white), 0);
}

TEST(Markers, KeyframeDotsStayInsideAFullTable)
{
    SKIP_WITHOUT_GRAPHICS();
    // A replay can fill all 256 slots with non-zero frames: the dots stop at the end of the table.
    camera_clear_keyframes();
    for (int i = 0; i < camera_keyframe_count; ++i) {
        float t[3] = {0, 0, 1}, e[3] = {float(i) * 0.01f, 0, 1};
        camera_set_keyframe(i + 1, t, e);
    }
    camera_build_path();
    int keyframes = option_table[OPT_KEYFRAMES].value;
    option_table[OPT_KEYFRAMES].value = 1;
    top_view();
    draw_keyframe_markers(nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    option_table[OPT_KEYFRAMES].value = keyframes;
    camera_clear_keyframes();
}

TEST(Markers, GroundImpactRingWidensOncePerDrawnFrame)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    get_match_rules()->dqtimeout = 0;
    const int frame = get_world()->match_frame;
    impact_markers[0] = {frame, {3.0, -0.1, 0.0}, COLOUR_RED, 99};
    impact_markers[1] = {frame + 5, {-1.0, -0.1, 0.0}, COLOUR_RED, 100};
    top_view();
    draw_impact_rings(get_world());
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Countdown 99: a ring between 0.3 and 0.4 around its point, nearly opaque.
    EXPECT_TRUE(drawn_near(3.35, -0.1));
    EXPECT_FALSE(drawn_near(3.0, -0.1));
    EXPECT_EQ(impact_markers[0].lifetime, 98);
    // Countdown 100 shows only in the frame it was set.
    EXPECT_FALSE(drawn_near(-0.65, -0.1));
    EXPECT_EQ(impact_markers[1].lifetime, 100);
    clear_impact_markers();
}
