/*
 * Reads the markup in drawn text, either one position at a time for the drawers or over the whole
 * string for its width. The templates serve 8-bit and UTF-16 text alike. Nothing is kept between
 * calls: the caller passes the next index of one step as the position of the following one, until
 * at_end. Widths come from a callback, so no font or GL call is needed here.
 */
#include "render/text_markup.h"

#include <cstring>
#include <vector>

#include "shell/base/text16.h"

namespace {

template <typename Unit>
bool is_digit(Unit u)
{
    return u >= '0' && u <= '9';
}

template <typename Unit>
int unit_at(const Unit* text, int pos)
{
    // Through unsigned char, because plain char may be signed and byte 0xE9 would come out as -23
    // instead of 233.
    if constexpr (sizeof(Unit) == 1)
        return static_cast<unsigned char>(text[pos]);
    else
        return text[pos];
}

// "^dd" at pos: the colour id, else -1. The terminator fails the digit test, so nothing is read past it.
template <typename Unit>
int colour_code_at(const Unit* text, int pos)
{
    if (text[pos] == '^' && is_digit(text[pos + 1]) && is_digit(text[pos + 2]))
        return (text[pos + 1] - '0') * 10 + (text[pos + 2] - '0');
    return -1;
}

template <typename Unit>
bool font_code_at(const Unit* text, int pos)
{
    return text[pos] == '~' && is_digit(text[pos + 1]);
}

template <typename Unit>
MarkupStep step_colour(const Unit* text, int pos)
{
    MarkupStep s{-1, -1, 0, pos, false};
    s.colour = colour_code_at(text, pos);
    // One code at most: "^01^02A" gives colour 1 with '^' as the character.
    if (s.colour >= 0) pos += 3;
    s.unit = unit_at(text, pos);
    s.at_end = s.unit == 0;
    // At the end next stays on the terminator, so it never points past the text.
    s.next = s.at_end ? pos : pos + 1;
    return s;
}

// Skips every "~d" and "^dd" and sums the advances of the rest.
template <typename Unit>
float width_skipping_codes(const Unit* text, GlyphAdvance advance, void* context, bool bytes_as_question)
{
    float width = 0.0f;
    for (int pos = 0; text[pos] != 0;) {
        // Codes may follow one another in any number and order.
        if (font_code_at(text, pos)) {
            pos += 2;
        } else if (colour_code_at(text, pos) >= 0) {
            pos += 3;
        } else {
            int unit = unit_at(text, pos++);
            if (bytes_as_question && unit >= 128) unit = '?';
            width += advance(context, glyph_code_of(unit));
        }
    }
    return width;
}

}  // namespace

MarkupStep markup_step_codes(const char16_t* text, int pos)
{
    MarkupStep s{-1, -1, 0, pos, false};
    // "~2^05!065" is one step: font 2, colour 5, unit 65, next 9. In "^05~2A" the '~' becomes the
    // character, since the font test comes first.
    if (font_code_at(text, pos)) {
        const int d = text[pos + 1] - '0';
        if (d >= 1 && d <= 3) s.font = d;
        pos += 2;
    }
    s.colour = colour_code_at(text, pos);
    if (s.colour >= 0) pos += 3;
    if (text[pos] == '!' && is_digit(text[pos + 1]) && is_digit(text[pos + 2]) && is_digit(text[pos + 3])) {
        s.unit = (text[pos + 1] - '0') * 100 + (text[pos + 2] - '0') * 10 + (text[pos + 3] - '0');
        s.next = pos + 4;
        // at_end stays false even for "!000", so a unit of 0 does not end the text here.
        return s;
    }
    s.unit = text[pos];
    s.at_end = s.unit == 0;
    s.next = s.at_end ? pos : pos + 1;
    return s;
}

MarkupStep markup_step_colour(const char* text, int pos)
{
    return step_colour(text, pos);
}

MarkupStep markup_step_colour_w(const char16_t* text, int pos)
{
    return step_colour(text, pos);
}

float markup_width_8bit(const char* text, GlyphAdvance advance, void* context)
{
    return width_skipping_codes(text, advance, context, true);
}

float markup_width_units(const char16_t* text, GlyphAdvance advance, void* context)
{
    return width_skipping_codes(text, advance, context, false);
}

float plain_width_units(const char16_t* text, GlyphAdvance advance, void* context)
{
    float width = 0.0f;
    for (int pos = 0; text[pos] != 0; ++pos) width += advance(context, glyph_code_of(text[pos]));
    return width;
}

int units_length(const char16_t* text)
{
    int n = 0;
    while (text[n] != 0) ++n;
    return n;
}

int utf8_to_units(const char* text, char16_t* out, int out_size)
{
    if (out_size < 1) return 0;
    // Set before the null test, so a null text leaves an empty string.
    out[0] = 0;
    if (text == nullptr) return 0;
    // A unit takes at most four bytes, so this prefix holds every unit that fits into out.
    const std::size_t max_units = static_cast<std::size_t>(out_size - 1);
    const std::size_t bytes = strnlen(text, max_units * 4);
    // A byte yields at most one unit, and the extra zero element ends the copy loop below.
    std::vector<char16_t> all(bytes + 1);
    utf8_to_utf16(all.data(), text, bytes);
    std::size_t n = 0;
    while (n < max_units && all[n] != 0) {
        out[n] = all[n];
        ++n;
    }
    out[n] = 0;
    return static_cast<int>(n);
}
