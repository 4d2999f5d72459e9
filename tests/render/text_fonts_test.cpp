/*
 * Opens the real font files, measures text with them and closes them again. The fixture points the
 * shared font table at full paths for the length of one test and then puts the old paths back,
 * since the table outlives the test. One test follows a full open and close, the other a start
 * that fails partway.
 */
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "render/text.h"

namespace {

// SDL_ttf needs no display: the fonts open, measure and close headless (glyph uploads find no GL context
// and do nothing).
class TextFonts : public testing::Test {
protected:
    // Owns the text behind the pointers placed in the font table, so it has to live until TearDown
    // has restored them.
    std::string paths[FONT_COUNT];
    const char* saved[FONT_COUNT];
    bool started_ttf = false;
    // TearDown also runs after a skipped SetUp. This flag keeps it from closing fonts that belong
    // to another fixture.
    bool active = false;

    void SetUp() override
    {
        // Fonts another suite keeps open (a GL fixture) are left alone.
        for (const FontSlot& slot : font_table)
            if (slot.font != nullptr) GTEST_SKIP() << "fonts are open in another fixture";
        if (!TTF_WasInit()) {
            ASSERT_EQ(TTF_Init(), 0);
            started_ttf = true;
        }
        active = true;
        for (int i = 0; i < FONT_COUNT; ++i) {
            saved[i] = font_table[i].path;
            paths[i] = std::string(ZK_GAME_DIR) + "/" + saved[i];
            font_table[i].path = paths[i].c_str();
        }
    }
    void TearDown() override
    {
        if (!active) return;
        // Fonts must be closed before TTF_Quit shuts the library down, and the library is shut
        // down only if this fixture started it.
        close_fonts();
        for (int i = 0; i < FONT_COUNT; ++i) font_table[i].path = saved[i];
        if (started_ttf) TTF_Quit();
    }
};

TEST_F(TextFonts, OpenMeasureAndClose)
{
    ASSERT_EQ(init_font_ttf(), 0);
    for (const FontSlot& slot : font_table) {
        EXPECT_NE(slot.font, nullptr);
        EXPECT_GT(slot.line_height, 0);
        EXPECT_EQ(slot.scale, 1.0f);
    }
    EXPECT_EQ(text_width(FONT_SMALL, "^05ab"), text_width(FONT_SMALL, "ab"));
    EXPECT_EQ(text_width(FONT_SMALL, "~2ab"), text_width(FONT_SMALL, "ab"));
    EXPECT_GT(text_width(FONT_BIG, "ab"), text_width(FONT_SMALL, "ab"));
    const char16_t marked[] = u"^05ab";
    // The wide measure does not skip codes: all five characters of "^05ab" count here.
    EXPECT_GT(text_width_w(FONT_SMALL, marked), text_width(FONT_SMALL, "ab"));
    EXPECT_EQ(text_width_w_int(FONT_SMALL, marked), static_cast<int>(text_width_w(FONT_SMALL, marked)));
    // A code of 1,200 or above measures as "?".
    const char16_t high[] = {1200, 0}, question[] = u"?";
    EXPECT_EQ(text_width_w(FONT_SMALL, high), text_width_w(FONT_SMALL, question));
    EXPECT_GT(font_table[FONT_SMALL].widest_glyph, 0);
    const int line_height = font_table[FONT_SMALL].line_height;

    close_fonts();
    EXPECT_EQ(font_table[FONT_SMALL].font, nullptr);
    EXPECT_EQ(font_table[FONT_SMALL].widest_glyph, 0);
    // Closing drops the font and its glyph widths but leaves the line height as it was.
    EXPECT_EQ(font_table[FONT_SMALL].line_height, line_height);
    EXPECT_EQ(font_table[FONT_SMALL].glyphs[int('a')].width, 0);
    EXPECT_EQ(text_width(FONT_SMALL, "ab"), 0.0f);  // a closed font measures as nothing
}

TEST_F(TextFonts, AFontThatCannotOpenStopsTheStart)
{
    paths[2] = "/nonexistent/font.ttf";
    // The assignment may have moved the string's buffer, so the table needs the new pointer.
    font_table[2].path = paths[2].c_str();
    testing::internal::CaptureStderr();
    EXPECT_EQ(init_font_ttf(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "init_font_ttf: Error with loading font 2\n");
    // Fonts open in table order and loading ends at the first failure, so TearDown closes a table
    // that is only partly open.
    EXPECT_NE(font_table[1].font, nullptr);
    EXPECT_EQ(font_table[3].font, nullptr);  // later rows stay closed
}

}  // namespace
