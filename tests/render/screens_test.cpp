#include "render/screens.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include "render/draw_colour.h"
#include "render/text.h"
#include "render/texture.h"
#include "scene_match_fixture.h"

namespace {
struct ScreensTest : ::testing::Test {
    void SetUp() override
    {
        SKIP_WITHOUT_GRAPHICS();
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        begin_2d();
        set_draw_colour(0, 0, 0, 1);
    }
    void TearDown() override
    {
        if (scene_window_open())
            end_2d();
    }
};

bool not_white(Rgb c) { return c.r < 200 || c.g < 200 || c.b < 200; }
bool magenta(Rgb c) { return c.r > 240 && c.g < 15 && c.b > 240; }
}  // namespace

TEST_F(ScreensTest, WrappedTextBreaksIntoTheBox)
{
    struct Row { const char* text; float width, height; int lines_min, lines_max; } rows[] = {
        {"short", 400, 100, 1, 1},
        {"one two three four five six seven eight", 90, 1000, 3, 8},
        {"one two three four five six seven eight", 90, 45, 1, 2},   // only what fits in the height
        {"abcdefghijklmnopqrstuvwxyzabcdefghij", 100, 1000, 2, 6},  // a long word is split
        {"tiny", 1, 1000, 0, 1},                                    // narrower than a "W": no wrapping
        {"", 100, 100, 0, 0},
    };
    for (const Row& r : rows) {
        int n = draw_wrapped_text(r.text, 1, 10, 10, r.width, r.height, 20);
        EXPECT_GE(n, r.lines_min) << r.text << " in " << r.width;
        EXPECT_LE(n, r.lines_max) << r.text << " in " << r.width;
    }
    EXPECT_EQ(draw_wrapped_text(nullptr, 1, 0, 0, 100, 100, 20), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ScreensTest, MenuBackdropAndAboutScreenDraw)
{
    float before = about_wobble;
    draw_about_screen();
    EXPECT_GT(about_wobble, before);
    // The title at the top.
    EXPECT_GT(count_pixels(scene_test_width / 2 - 150, 20, scene_test_width / 2 + 150, 100, not_white), 100);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glClear(GL_COLOR_BUFFER_BIT);
    draw_menu_backdrop();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The background panel sits around the window's centre.
    EXPECT_GT(count_pixels(scene_test_width / 2 - 100, scene_test_height / 2 - 100, scene_test_width / 2 + 100,
                           scene_test_height / 2 + 100, not_white), 5000);
    // Text drawn after the textured backdrop lands where it is asked for, not shifted by the last image.
    glClear(GL_COLOR_BUFFER_BIT);
    set_draw_colour(0, 0, 0, 1);
    draw_string(FONT_MEDIUM, 10, 10, "Shown");
    EXPECT_GT(count_pixels(0, 0, 200, 60, not_white), 50);
}

TEST_F(ScreensTest, MissingStaticTexturesDrawTheirMagentaPlaceholder)
{
    // Every interface image missing: the backdrop still shows where each one belongs.
    Texture* kept[STATIC_TEXTURE_COUNT];
    testing::internal::CaptureStderr();
    for (int i = 0; i < STATIC_TEXTURE_COUNT; ++i) {
        kept[i] = static_textures[i].texture;
        static_textures[i].texture = new Texture("data/textures/none", static_textures[i].name);
    }
    testing::internal::GetCapturedStderr();
    glClear(GL_COLOR_BUFFER_BIT);
    draw_menu_backdrop();
    const int e = scene_test_width / 2 - 172, f = scene_test_height / 2 - 225;
    // The background's 128 x 128 square, less the logo's corner drawn over it.
    EXPECT_GT(count_pixels(e, f, e + 128, f + 128, magenta), 100 * 100);
    EXPECT_EQ(count_pixels(e + 250, f, e + 300, f + 40, magenta), 0) << "nothing beyond the placeholders";
    for (int i = 0; i < STATIC_TEXTURE_COUNT; ++i) {
        delete static_textures[i].texture;
        static_textures[i].texture = kept[i];
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
