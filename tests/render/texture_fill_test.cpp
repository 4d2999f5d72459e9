/*
 * Checks the functions that fill 128 by 128 RGBA pixel buffers and the one that turns a name into
 * a texture path. The fills write to plain memory, so single texels can be compared without a GL
 * context. The third argument of the gradient fill picks the layout: 0 runs down the rows, 2 along
 * the columns, and 1 is the box layout with separate end faces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/texture.h"

namespace {

const unsigned char* texel(const std::vector<unsigned char>& px, int x, int y)
{
    // Rows follow each other without padding, four bytes to a texel.
    return &px[(static_cast<std::size_t>(y) * 128 + static_cast<std::size_t>(x)) * 4];
}

void expect_texel(const std::vector<unsigned char>& px, int x, int y, int r, int g, int b)
{
    const unsigned char* p = texel(px, x, y);
    EXPECT_EQ(p[0], r) << x << "," << y;
    EXPECT_EQ(p[1], g) << x << "," << y;
    EXPECT_EQ(p[2], b) << x << "," << y;
    EXPECT_EQ(p[3], 255);
}

const float kWhite[3] = {1, 1, 1}, kBlack[3] = {0, 0, 0};

TEST(TextureFill, SphereGradientRunsDownTheRows)
{
    std::vector<unsigned char> px(128 * 128 * 4);
    fill_gradient_pixels(kWhite, kBlack, 0, false, px.data());
    expect_texel(px, 5, 0, 255, 255, 255);
    // Row 64 of 128 is half way: 255 * 0.5 = 127.5, cut to 127.
    expect_texel(px, 90, 64, 127, 127, 127);
}

TEST(TextureFill, CapsuleGradientRunsAlongTheColumns)
{
    std::vector<unsigned char> px(128 * 128 * 4);
    fill_gradient_pixels(kWhite, kBlack, 2, false, px.data());
    expect_texel(px, 0, 77, 255, 255, 255);
    expect_texel(px, 64, 3, 127, 127, 127);
}

TEST(TextureFill, BoxLayoutsAndLimitedChannels)
{
    const float hot[3] = {2.0f, NAN, 0.5f};  // above 1 and not a number are taken as 1
    std::vector<unsigned char> px(128 * 128 * 4);
    fill_gradient_pixels(hot, kBlack, 1, false, px.data());
    expect_texel(px, 0, 40, 255, 255, 127);
    // Column 51 is half way along the sides, which gives 255 * 0.5 = 127 and, for the channel of
    // 0.5, 63.75 cut to 63.
    expect_texel(px, 51, 40, 127, 127, 63);
    expect_texel(px, 110, 10, 0, 0, 0);       // end faces: c2 on rows 0..25
    expect_texel(px, 110, 30, 255, 255, 127); // and c1 on rows 26..51

    // The same buffer is filled again. With the flag set, the sides run down the rows, from black
    // to white and back to black.
    fill_gradient_pixels(kWhite, kBlack, 1, true, px.data());  // the feet
    expect_texel(px, 10, 0, 0, 0, 0);
    expect_texel(px, 10, 16, 127, 127, 127);
    expect_texel(px, 10, 40, 255, 255, 255);
    expect_texel(px, 10, 80, 127, 127, 127);
    expect_texel(px, 10, 100, 0, 0, 0);
    // Rows 13 and 39 are the middles of the two end faces, each 26 rows high, so both are half
    // grey.
    expect_texel(px, 110, 13, 127, 127, 127);
    expect_texel(px, 110, 39, 127, 127, 127);
}

TEST(TextureFill, TwoToneSplitsAtColumn64)
{
    const float red[3] = {1, 0, 0}, blue[3] = {0, 0, 1};
    std::vector<unsigned char> px(128 * 128 * 4);
    fill_two_tone_pixels(red, blue, px.data());
    expect_texel(px, 63, 9, 255, 0, 0);
    expect_texel(px, 64, 9, 0, 0, 255);
}

struct PathCase {
    const char* in;
    const char* out;
};
// The brackets and the text in them are dropped only when the tag is not empty and something
// follows it. Lower-casing applies in every case.
const PathCase kPaths[] = {
    {"custom/[abc]Bob/Head.tga", "custom/bob/head.tga"},
    {"DATA/Textures/Logo.tga", "data/textures/logo.tga"},
    {"custom/[]Bob/x.tga", "custom/[]bob/x.tga"},      // nothing inside the brackets: kept
    {"custom/bob[tag]", "custom/bob[tag]"},            // nothing after the "]": kept
    {"custom/]x[y]z", "custom/]x[y]z"},                // the first "]" comes before the first "[": kept
};

TEST(TextureFill, FilePathsAreLowerCasedWithoutClanTag)
{
    for (const PathCase& c : kPaths) {
        char out[256];
        texture_file_path(c.in, out, sizeof out);
        EXPECT_STREQ(out, c.out) << c.in;
    }
    std::string longer(400, 'A');
    char out[256];
    // The result is cut to the buffer: 255 characters and the closing zero.
    texture_file_path(longer.c_str(), out, sizeof out);
    EXPECT_EQ(std::string(out), std::string(255, 'a'));
}

}  // namespace
