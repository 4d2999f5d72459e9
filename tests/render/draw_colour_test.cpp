/*
 * Runs the colour setters one after another and checks the global draw_colour after each call. The
 * order matters, because the setters that take only a colour keep the alpha left by the call
 * before. The second test checks which palette entry each set of text colours uses for
 * clear_colour.
 */
#include <gtest/gtest.h>

#include "particles/palette.h"
#include "render/draw_colour.h"

namespace {

void expect_draw_colour(float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(draw_colour[0], r);
    EXPECT_FLOAT_EQ(draw_colour[1], g);
    EXPECT_FLOAT_EQ(draw_colour[2], b);
    EXPECT_FLOAT_EQ(draw_colour[3], a);
}

TEST(DrawColour, PaletteSettersAndAlpha)
{
    set_draw_colour_id_alpha(COLOUR_RED, 0.25f);
    expect_draw_colour(1, 0, 0, 0.25f);
    set_draw_colour_rgb_id(COLOUR_BLUE);  // keeps the alpha
    expect_draw_colour(0, 0, 1, 0.25f);
    set_draw_colour_id(COLOUR_GOLD);  // channels above 1 pass unchanged
    expect_draw_colour(1.3f, 1, 0.3f, 1);
    // COLOUR_NONE selects the second id; the next call shows that a real first id wins over it.
    set_draw_colour_id_or(COLOUR_NONE, COLOUR_GREY);
    expect_draw_colour(0.5f, 0.5f, 0.5f, 1);
    set_draw_colour_id_or(COLOUR_GREEN, COLOUR_GREY);
    expect_draw_colour(0, 1, 0, 1);
    const float v[3] = {0.1f, 0.2f, 0.3f};
    // Sets alpha to 0.5 first, so that the reset to 1 by the vec3 setter can be seen.
    set_draw_colour(0, 0, 0, 0.5f);
    set_draw_colour_vec3(v);
    expect_draw_colour(0.1f, 0.2f, 0.3f, 1);
    set_draw_colour_vec4(0.4f, 0.5f, 0.6f, 0.7f);
    expect_draw_colour(0.4f, 0.5f, 0.6f, 0.7f);
    // Keeps the 0.7 from the call above.
    set_draw_colour_rgb(1, 1, 1);
    expect_draw_colour(1, 1, 1, 0.7f);
    set_draw_colour_opaque(0, 0, 0);
    expect_draw_colour(0, 0, 0, 1);
}

TEST(DrawColour, TextColourSetsChooseTheClearColour)
{
    // Points into the shared palette itself, so the values have to be saved and put back for other
    // tests.
    float* menu_bg = colour_rgb_ptr(COLOUR_MENU_TEXT_BG);
    const float saved[3] = {menu_bg[0], menu_bg[1], menu_bg[2]};
    menu_bg[0] = 0.2f;
    menu_bg[1] = 0.3f;
    menu_bg[2] = 0.4f;
    use_menu_text_colours();
    EXPECT_EQ(text_colour_ids[0], 81);
    EXPECT_EQ(text_colour_ids[3], 84);
    EXPECT_FLOAT_EQ(clear_colour[0], 0.2f);
    EXPECT_FLOAT_EQ(clear_colour[2], 0.4f);
    use_game_text_colours();
    EXPECT_EQ(text_colour_ids[0], 77);
    EXPECT_EQ(text_colour_ids[1], 78);
    // Entry 78 is also the second id of the game set, checked just above.
    EXPECT_FLOAT_EQ(clear_colour[0], named_colours[78].r);
    menu_bg[0] = saved[0];
    menu_bg[1] = saved[1];
    menu_bg[2] = saved[2];
}

}  // namespace
