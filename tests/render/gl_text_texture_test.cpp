// Marked-up text and textures on a real GL context, read back pixel by pixel.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gl_drawing_fixture.h"
#include "particles/palette.h"
#include "render/draw_colour.h"
#include "render/text.h"
#include "render/texture.h"
#include "render/tga_write.h"

namespace gl_drawing {
namespace {

TEST_F(GlDrawing, MarkedUpTextDrawsInItsColours)
{
    begin_2d();
    set_draw_colour_id(COLOUR_WHITE);
    const std::u16string line = u"^04\u2588\u2588~2^02\u2588\u2588";  // two blue blocks, then two red ones
    draw_text_codes(FONT_MEDIUM, 10, 100, reinterpret_cast<const char16_t*>(line.c_str()));
    end_2d();
    // The colour code leaves the draw colour set after the text.
    EXPECT_FLOAT_EQ(draw_colour[0], 1.0f);
    EXPECT_FLOAT_EQ(draw_colour[1], 0.0f);

    // Scan the text's row band (2D y 100..130 is window rows 126..156 from the bottom).
    int blue = 0, red = 0, first_red = kSize, last_blue = -1;
    for (int py = kSize - 135; py < kSize - 105; ++py) {
        for (int px = 0; px < kSize; ++px) {
            const Pixel p = at_pixel(px, py);
            if (p.b > 150 && p.r < 60) {
                ++blue;
                last_blue = std::max(last_blue, px);
            }
            if (p.r > 150 && p.b < 60) {
                ++red;
                first_red = std::min(first_red, px);
            }
        }
    }
    EXPECT_GT(blue, 50);
    EXPECT_GT(red, 50);
    EXPECT_LT(last_blue, first_red) << "blue text comes first";
    // The 8-bit drawer knows the colour code too, and a code it does not know is drawn as text.
    glClear(GL_COLOR_BUFFER_BIT);
    begin_2d();
    set_draw_colour_id(COLOUR_WHITE);
    draw_string(FONT_MEDIUM, 10, 100, "^10MM");
    end_2d();
    int green = 0;
    for (int py = kSize - 135; py < kSize - 105; ++py)
        for (int px = 0; px < kSize; ++px) {
            const Pixel p = at_pixel(px, py);
            green += p.g > 150 && p.r < 60 && p.b < 60;
        }
    EXPECT_GT(green, 30);
    EXPECT_GT(text_width(FONT_MEDIUM, "^5x"), text_width(FONT_MEDIUM, "x"));

    const float width = text_width_w(FONT_MEDIUM, u"\u2588");
    EXPECT_GT(width, 5.0f);
    EXPECT_EQ(text_width(FONT_MEDIUM, "^05ab"), text_width(FONT_MEDIUM, "ab"));
    EXPECT_EQ(text_width_utf8(FONT_MEDIUM, "~2ab"), text_width(FONT_MEDIUM, "ab"));
    EXPECT_GT(text_width_w(FONT_MEDIUM, u"^05ab"), text_width(FONT_MEDIUM, "ab"));
    EXPECT_GT(text_height(FONT_SMALL), 0);
    // The code drawer's own width: "!065" is one "A", and "~1" measures the rest in the small font.
    EXPECT_EQ(text_codes_width(FONT_MEDIUM, u"!065"), text_width(FONT_MEDIUM, "A"));
    EXPECT_EQ(text_codes_width(FONT_MEDIUM, u"~1AB"), text_width(FONT_SMALL, "AB"));
    EXPECT_EQ(text_codes_width(FONT_MEDIUM, u"^02AB"), text_width(FONT_MEDIUM, "AB"));
}

TEST_F(GlDrawing, TextureLoadingPathsCachingAndRefusals)
{
    const std::string root = std::string(ZK_TEST_OUTPUT_DIR) + "/gl/custom";
    std::filesystem::create_directories(root + "/bob");
    std::vector<unsigned char> grey(4 * 4 * 3, 128);
    ASSERT_EQ(tga_write_file((root + "/bob/head.tga").c_str(), 4, 4, 3, grey.data(), false), 0);

    // Lower-cased and without the clan tag on disk; the path keeps what was asked for.
    const std::string folder = root + "/[abc]Bob";
    Texture t;
    ASSERT_TRUE(t.load(folder.c_str(), "Head", false));
    EXPECT_EQ(std::string(t.path), folder + "/Head");
    EXPECT_EQ(t.width, 4);
    EXPECT_EQ(t.depth, 24);
    // A second load of the same folder and name reads nothing: it succeeds with the file gone.
    std::filesystem::remove(root + "/bob/head.tga");
    EXPECT_TRUE(t.load(folder.c_str(), "Head", false));

    std::vector<unsigned char> wide(256 * 128 * 3, 9);
    ASSERT_EQ(tga_write_file((root + "/wide.tga").c_str(), 256, 128, 3, wide.data(), false), 0);
    ASSERT_EQ(tga_write_file((root + "/square.tga").c_str(), 128, 128, 3, wide.data(), false), 0);
    Texture u;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(u.load(root.c_str(), "wide", false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "texture is not power of two 256 128\n");
    EXPECT_FALSE(u.is_loaded());
    EXPECT_EQ(u.width, 256);
    EXPECT_EQ(u.path[0], '\0');
    EXPECT_TRUE(u.load(root.c_str(), "square", false));
    EXPECT_EQ(u.width, 128);

    // A path that climbs out of its folder is refused.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(u.load((root + "/../custom").c_str(), "square", false));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("load_texture_file: refused path"), std::string::npos);
}

TEST_F(GlDrawing, MissingTextureDrawsAMagentaSquare)
{
    testing::internal::CaptureStderr();
    Texture missing("data/textures/none", "nothing");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "failed to load texture data/textures/none/nothing\n");
    EXPECT_FALSE(missing.is_loaded());
    glDisable(GL_DEPTH_TEST);
    begin_2d();
    missing.draw_2d(10, 10, 1, 1);
    end_2d();
    // 128 x 128 pixels from (10, 10) down; window rows count from the bottom.
    const Pixel inside = at_pixel(100, kSize - 100), outside = at_pixel(150, kSize - 150);
    EXPECT_TRUE(inside.r > 240 && inside.g < 10 && inside.b > 240) << inside.r << "," << inside.g << "," << inside.b;
    expect_black(outside, "beyond 128 pixels");
}

TEST_F(GlDrawing, Draw2dKeepsTheCallersMatrixAndLeavesItsDocumentedState)
{
    glDisable(GL_DEPTH_TEST);
    begin_2d();
    glTranslatef(40, 30, 0);  // where the caller's next text goes
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    testing::internal::CaptureStderr();
    Texture missing("data/textures/none", "nothing");
    testing::internal::GetCapturedStderr();
    missing.draw_2d(100, 100, 0.25f, 0.25f);  // 32 x 32 pixels from (100, 100), not shifted by the caller
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(after[i], before[i]) << "modelview element " << i;
    // The state the 3D pass expects back.
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLboolean writes = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
    EXPECT_TRUE(writes);
    glDisable(GL_DEPTH_TEST);
    end_2d();
    const Pixel inside = at_pixel(116, kSize - 116), shifted = at_pixel(156, kSize - 146);
    EXPECT_TRUE(inside.r > 240 && inside.g < 10 && inside.b > 240) << inside.r << "," << inside.g << "," << inside.b;
    expect_black(shifted, "where the caller's translation would have put it");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GlDrawing, WhiteUnderAlphaUploadsOpaquePixels)
{
    std::vector<unsigned char> px(64 * 64 * 4, 0);
    for (std::size_t i = 0; i < 64 * 64; ++i) {
        px[i * 4] = 255;
        px[i * 4 + 3] = i < 2048 ? 0 : 255;
    }
    const std::string dir = std::string(ZK_TEST_OUTPUT_DIR) + "/gl";
    ASSERT_EQ(tga_write_file((dir + "/under.tga").c_str(), 64, 64, 4, px.data(), true), 0);
    Texture t;
    ASSERT_TRUE(t.load(dir.c_str(), "under", true));
    std::vector<unsigned char> back(64 * 64 * 4);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back[0], 254);
    EXPECT_EQ(back[1], 254);
    EXPECT_EQ(back[3], 255);
    EXPECT_EQ(back[back.size() - 4], 254);
    EXPECT_EQ(back[back.size() - 3], 0);
}

TEST_F(GlDrawing, ChatPanelCopiesComeBackWhereTheyWereTaken)
{
    init_screen_textures();
    glDisable(GL_DEPTH_TEST);
    begin_2d();
    set_draw_colour_id(COLOUR_RED);
    draw_rect(0, kSize - 40, 40, kSize);  // the bottom-left corner, where the first copy starts
    end_2d();
    copy_screen_textures();
    glClear(GL_COLOR_BUFFER_BIT);
    expect_black(at_pixel(20, 20), "cleared");
    begin_2d();
    draw_screen_textures();
    end_2d();
    expect_red(at_pixel(20, 20), "the copy drawn back");
    expect_black(at_pixel(100, 100), "outside the copied rectangle");
    free_screen_textures();
}

}  // namespace
}  // namespace gl_drawing
