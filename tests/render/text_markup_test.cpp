/*
 * Checks how text with inline codes is measured, drawn, decoded and broken into lines. "^" with
 * two digits sets a colour, "~" with a digit a font, and "!" with three digits gives a character
 * by its number. The width functions and the line breaker take the glyph advance as a callback, so
 * fake advances replace real fonts and the expected widths can be worked out by hand. The drawing
 * steps are driven in a loop, each step returning where the next begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/text_markup.h"
#include "render/text_wrap.h"

namespace {

std::u16string u(const char* ascii)
{
    // Widens byte by byte; the unsigned cast keeps bytes above 127 from turning into large units.
    std::u16string s;
    for (const char* p = ascii; *p; ++p) s.push_back(static_cast<unsigned char>(*p));
    return s;
}
const char16_t* units(const std::u16string& s) { return s.c_str(); }

// Every glyph is its code wide, so '?' (63) can be told from other characters.
float code_advance(void*, int code) { return static_cast<float>(code); }
// With every glyph one wide, a wrap width is simply a number of characters.
float unit_advance(void*, int) { return 1.0f; }

float ascii_width(const char* visible)
{
    float w = 0;
    for (const char* p = visible; *p; ++p) w += static_cast<unsigned char>(*p);
    return w;
}

struct WidthCase {
    const char* text;
    const char* measured_as;  // what the 8-bit and UTF-8 widths count
};
// Widths skip colour and font codes wherever they stand, even two in a row, but count "!065" as
// four characters. A code without all its digits, such as "^5x" or "^0", is plain text.
const WidthCase kWidths[] = {
    {"^05ab", "ab"},   {"~2ab", "ab"},    {"~9ab", "ab"},  {"^01^02x", "x"}, {"^5x", "^5x"},
    {"^0", "^0"},      {"a~", "a~"},      {"!065", "!065"}, {"~1^22q~3", "q"}, {"", ""},
};

TEST(TextMarkup, WidthsSkipColourAndFontCodes)
{
    for (const WidthCase& c : kWidths) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(markup_width_8bit(c.text, code_advance, nullptr), ascii_width(c.measured_as));
        // The temporary string lives until the end of the full expression, so the pointer stays
        // valid during the call.
        EXPECT_EQ(markup_width_units(units(u(c.text)), code_advance, nullptr), ascii_width(c.measured_as));
        EXPECT_EQ(plain_width_units(units(u(c.text)), code_advance, nullptr), ascii_width(c.text));
    }
    // 200 does not fit a signed char and measures as '?' in the 8-bit width, as do 1200 and 0xFEFF
    // in the unit width below.
    const char high[] = {'a', static_cast<char>(200), 0};
    EXPECT_EQ(markup_width_8bit(high, code_advance, nullptr), 'a' + '?');
    const std::u16string big = {u'a', static_cast<char16_t>(1200), 0xFEFF};
    EXPECT_EQ(plain_width_units(units(big), code_advance, nullptr), 'a' + '?' + '?');
}

// Runs the code drawer's steps over a text: the units it draws, the fonts and colours it sets.
struct Drawn {
    std::u16string glyphs;
    std::vector<int> fonts, colours;
};
Drawn run_codes(const std::u16string& text)
{
    Drawn d;
    for (int pos = 0;;) {
        MarkupStep s = markup_step_codes(units(text), pos);
        // Codes are recorded before the end is tested, because "~1" returns its font and the end
        // of the text in the same step.
        if (s.font >= 0) d.fonts.push_back(s.font);
        if (s.colour >= 0) d.colours.push_back(s.colour);
        if (s.at_end) return d;
        // Unit 0 means that the step drew nothing, as after "!000"; the loop still moves on.
        if (s.unit != 0) d.glyphs.push_back(static_cast<char16_t>(s.unit));
        pos = s.next;
    }
}

Drawn run_colour_only(const char* text)
{
    Drawn d;
    for (int pos = 0;;) {
        MarkupStep s = markup_step_colour(text, pos);
        if (s.colour >= 0) d.colours.push_back(s.colour);
        if (s.at_end) return d;
        d.glyphs.push_back(static_cast<char16_t>(s.unit));
        pos = s.next;
    }
}

struct CodeCase {
    const char* text;
    const char* drawn;
    std::vector<int> fonts, colours;
};
// One step takes at most a font, a colour and a character code, in that order, and then a unit.
// "~2^10!066c" gives font 2, colour 10 and 'B' in one step, then 'c'. In "^01^02x" the colour is
// already taken, so the second "^" is drawn as text. "~7" is swallowed without setting a font.
const CodeCase kCodes[] = {
    {"~7Hello", "Hello", {}, {}},
    {"~3Hello", "Hello", {3}, {}},
    {"!065", "A", {}, {}},
    {"^01^02x", "^02x", {}, {1}},
    {"^5x", "^5x", {}, {}},
    {"^0", "^0", {}, {}},
    {"a!000b", "ab", {}, {}},          // character 0 draws nothing; the text goes on
    {"~2^10!066c", "Bc", {2}, {10}},   // all three codes at one position
    {"^10~2x", "~2x", {}, {10}},       // a font code after a colour code is text
    {"~1", "", {1}, {}},
    {"^99", "", {}, {99}},
    {"!06", "!06", {}, {}},
};

TEST(TextMarkup, CodeDrawerTakesEachCodeOncePerPosition)
{
    for (const CodeCase& c : kCodes) {
        SCOPED_TRACE(c.text);
        Drawn d = run_codes(u(c.text));
        EXPECT_EQ(d.glyphs, u(c.drawn));
        EXPECT_EQ(d.fonts, c.fonts);
        EXPECT_EQ(d.colours, c.colours);
    }
}

TEST(TextMarkup, OtherDrawersKnowOnlyTheColourCode)
{
    Drawn d = run_colour_only("^01^02x");
    EXPECT_EQ(d.glyphs, u("^02x"));
    EXPECT_EQ(d.colours, std::vector<int>{1});
    // Font and character codes stay in the text here; only the colour code is removed.
    d = run_colour_only("~3!065^02red");
    EXPECT_EQ(d.glyphs, u("~3!065red"));
    EXPECT_EQ(d.colours, std::vector<int>{2});
    // The byte must come back as 233, not as the negative value a signed char would give.
    const char high[] = {static_cast<char>(233), 0};
    EXPECT_EQ(markup_step_colour(high, 0).unit, 233);
}

TEST(TextMarkup, Utf8DecodesToBoundedUnits)
{
    char16_t out[8];
    // The size counts the closing zero, so 8 places hold at most 7 units.
    EXPECT_EQ(utf8_to_units("a\xC3\xA9\xE2\x82\xAC", out, 8), 3);
    EXPECT_EQ(out[1], 0xE9);
    EXPECT_EQ(out[2], 0x20AC);
    // U+1F600 keeps only 0xF600, a single unit and not a surrogate pair, so 'z' lands at index 1.
    EXPECT_EQ(utf8_to_units("\xF0\x9F\x98\x80z", out, 8), 2);  // beyond 16 bits: the low 16 bits
    EXPECT_EQ(out[1], 'z');
    EXPECT_EQ(utf8_to_units("abcdefghijk", out, 8), 7);
    EXPECT_EQ(out[7], 0);

    std::string longer(1500, 'x');
    static char16_t buffer[TEXT_UNIT_LIMIT + 1];
    EXPECT_EQ(utf8_to_units(longer.c_str(), buffer, TEXT_UNIT_LIMIT + 1), TEXT_UNIT_LIMIT);
}

struct WrapCase {
    const char* text;
    float width;
    std::vector<std::string> lines;
};
// A line ends at the last space that fits, and that space belongs to neither line: at width 8,
// "one two" takes 7 and "three" starts the next. In the last row the split comes after 21 letters,
// although the width is 10.
const WrapCase kWraps[] = {
    {"one two three", 100, {"one two three"}},
    {"one two three", 8, {"one two", "three"}},
    {"aaaa bbbb cccc", 5, {"aaaa", "bbbb", "cccc"}},
    // a first word wider than the box, at most 20 characters: kept whole, so the loop ends
    {"wideword rest", 3, {"wideword", "rest"}},
    // a word longer than 20 characters is split where it passes the width
    {"abcdefghijklmnopqrstuvwxyz", 10, {"abcdefghijklmnopqrstu", "vwxyz"}},
};

TEST(TextWrap, EveryTextBreaksIntoLinesAndEnds)
{
    for (const WrapCase& c : kWraps) {
        SCOPED_TRACE(c.text);
        std::u16string rest = u(c.text);
        std::vector<std::string> lines;
        for (int guard = 0; !rest.empty() && guard < 100; ++guard) {
            int resume = 0;
            // Returns the length of the line, while resume tells where the next one starts, past
            // the space.
            const int length = wrap_next_line(units(rest), c.width, unit_advance, nullptr, &resume);
            // A resume of 0 would erase nothing and repeat the same line; the guard also bounds
            // the loop.
            ASSERT_GT(resume, 0);
            lines.emplace_back(rest.begin(), rest.begin() + length);
            rest.erase(0, static_cast<std::size_t>(resume));
        }
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace
