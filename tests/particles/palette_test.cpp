/*
 * Checks the table of named colours and the functions that read it by id or by name, blend towards
 * a row, or mix two colours. The accessors write three floats into the caller's array, which
 * expect_rgb then compares. The table is writable and shared by the tests in this program, so the
 * one test that changes a row puts it back.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "particles/palette.h"

namespace {

struct Rgb {
    float r, g, b;
};

// Reads three floats from c. The checks are non-fatal, so the calling test goes on after a
// mismatch.
void expect_rgb(const float* c, Rgb want)
{
    EXPECT_FLOAT_EQ(c[0], want.r);
    EXPECT_FLOAT_EQ(c[1], want.g);
    EXPECT_FLOAT_EQ(c[2], want.b);
}

TEST(Palette, TableHas125NamedRowsAndAnEndRow)
{
    std::set<std::string> names;
    for (int id = 0; id < NAMED_COLOUR_COUNT; ++id) {
        const NamedColour& row = named_colours[id];
        EXPECT_EQ(row.id, id);
        // Fatal, because the loop below dereferences the name.
        ASSERT_NE(row.name, nullptr) << id;
        // The cast matters: isupper is undefined for negative values, which a plain char may hold.
        for (const char* p = row.name; *p; ++p) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(*p))) << row.name;
        EXPECT_TRUE(names.insert(row.name).second) << "duplicate " << row.name;
    }
    // The table has one row more than NAMED_COLOUR_COUNT, so this index is valid; its null name
    // lets a scan find the end.
    EXPECT_EQ(named_colours[NAMED_COLOUR_COUNT].id, 125);
    EXPECT_EQ(named_colours[NAMED_COLOUR_COUNT].name, nullptr);
}

// Rows spread over the table, including the glowing ones and the interface block.
struct RowCase {
    int id;
    const char* name;
    Rgb rgb;
};
// Components above 1 are expected unchanged, such as 1.3 for the red of gold: the table itself is
// not limited to 1.
const RowCase kRows[] = {
    {0, "none", {1, 1, 1}},          {5, "dark_blue", {0.16f, 0.66f, 0.86f}},
    {17, "skin", {0.95f, 0.8f, 0.8f}}, {20, "blood", {0.65f, 0.02f, 0.14f}},
    {26, "acid", {0.7f, 1.1f, 0.1f}}, {33, "gold", {1.3f, 1, 0.3f}},
    {46, "pharos", {0.9f, 1.08f, 1.4f}}, {71, "crimson", {1.39f, 0, 0}},
    {77, "text", {0.01f, 0.01f, 0.01f}}, {86, "msg_whisper", {0, 0, 0}},
    {92, "msg_player", {1.4f, 0.2f, 0}}, {94, "msg_urlsel", {1, 0, 1}},
    {97, "antiquewhite2", {0.933f, 0.8745f, 0.8f}}, {114, "mediumorchid4", {0.729f, 0.333f, 0.8275f}},
    {124, "sgiolivedrab", {0.557f, 0.557f, 0.22f}},
};

TEST(Palette, RowsHoldTheirNamesAndColours)
{
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.name);
        char name[32];
        colour_name(c.id, name, sizeof name);
        EXPECT_STREQ(name, c.name);
        EXPECT_EQ(colour_id_by_name(c.name), c.id);
        float rgb[3];
        colour_rgb(c.id, rgb);
        expect_rgb(rgb, c.rgb);
    }
}

// Asking for no colour gives white, unless colour_rgb_or supplies a substitute, which is ignored
// when the first id names a real colour.
TEST(Palette, AccessorsFallBackAndClamp)
{
    float c[3];
    colour_rgb(COLOUR_NONE, c);
    expect_rgb(c, {1, 1, 1});
    colour_rgb_or(COLOUR_NONE, COLOUR_GREY, c);
    expect_rgb(c, {0.5f, 0.5f, 0.5f});
    colour_rgb_or(COLOUR_RED, COLOUR_GREY, c);
    expect_rgb(c, {1, 0, 0});
    colour_rgb_clamped(COLOUR_GOLD, c);
    expect_rgb(c, {1, 1, 0.3f});
    // Reading gold again shows that clamping affected the output array and left the row at 1.3.
    colour_rgb(COLOUR_GOLD, c);
    expect_rgb(c, {1.3f, 1, 0.3f});
}

// Here no colour stands for red, unlike in colour_rgb, where it reads as white. The amount is the
// share of the way to the target, so black moved 0.25 towards white becomes 0.25 in each
// component.
TEST(Palette, BlendTowardsNoneIsRed)
{
    float c[3] = {0, 0, 1};
    blend_towards_colour(COLOUR_NONE, c, 1.0f);
    expect_rgb(c, {1, 0, 0});
    float d[3] = {0, 0, 0};
    blend_towards_colour(COLOUR_WHITE, d, 0.25f);
    expect_rgb(d, {0.25f, 0.25f, 0.25f});
}

// The weight belongs to the first colour: 0.25 gives 0.25 of a plus 0.75 of b. Swapping the
// arguments therefore reverses a fade.
TEST(Palette, LerpKeepsTheFirstColourAboveOne)
{
    const float a[3] = {1, 0, 0}, b[3] = {0, 0, 1};
    float out[3];
    colour_lerp(a, b, 1.0f, out);
    expect_rgb(out, {1, 0, 0});
    // Unlimited mixing would give (1.5, 0, -0.5) here; from 1 upwards the result stays at a.
    colour_lerp(a, b, 1.5f, out);
    expect_rgb(out, {1, 0, 0});
    colour_lerp(a, b, 0.0f, out);
    expect_rgb(out, {0, 0, 1});
    colour_lerp(a, b, 0.25f, out);
    expect_rgb(out, {0.25f, 0, 0.75f});
}

TEST(Palette, PointerSeesWritesInPlaceAndInvalidIdsAreSafe)
{
    float* row = colour_rgb_ptr(COLOUR_MSG_SERVER);
    ASSERT_NE(row, nullptr);
    // A copy of the values, not of the pointer, since the row is about to be overwritten.
    const float saved[3] = {row[0], row[1], row[2]};
    row[0] = 1;
    row[1] = 0;
    row[2] = 0;
    float c[3];
    colour_rgb(COLOUR_MSG_SERVER, c);
    expect_rgb(c, {1, 0, 0});
    // Later tests read the same table, so the row must be restored. The non-fatal check above
    // cannot skip this line.
    std::memcpy(row, saved, sizeof saved);

    EXPECT_EQ(colour_rgb_ptr(-1), nullptr);
    EXPECT_EQ(colour_rgb_ptr(NAMED_COLOUR_COUNT), nullptr);
    colour_rgb(500, c);
    expect_rgb(c, {1, 1, 1});
    char name[8] = "x";
    colour_name(-3, name, sizeof name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(colour_id_by_name("nope"), -1);
}

}  // namespace
