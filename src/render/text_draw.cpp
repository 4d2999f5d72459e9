/*
 * Measures text in pixels and draws it glyph by glyph from a moving pen position. The drawers take
 * one markup step at a time, apply its colour, draw its character and advance, while the width
 * functions hand glyph_advance to the summing functions of the markup code. Centred and
 * right-aligned text is measured first to find its left edge. A colour set by a code outlasts the
 * call. UTF-8 text is decoded into static buffers that the next call overwrites.
 */
#include <GL/glew.h>
#include <SDL/SDL_ttf.h>

#include <cstring>

#include "render/draw_colour.h"
#include "render/text.h"

namespace {

bool font_open(int font)
{
    return font >= 0 && font < FONT_COUNT && font_table[font].font != nullptr;
}

// Width callback for the markup functions; context points to the font index. The first request for
// a glyph loads it, so even measuring needs a current GL context.
float glyph_advance(void* context, int code)
{
    return static_cast<float>(get_glyph(*static_cast<int*>(context), code)->width);
}

// The advance SDL_ttf reports for one 8-bit character.
int char_advance(int font, int byte)
{
    if (!font_open(font)) return 0;
    const char one[2] = {static_cast<char>(byte), 0};
    int w = 0;
    TTF_SizeText(font_table[font].font, one, &w, nullptr);
    return w;
}

}  // namespace

float text_width(int font, const char* text)
{
    return markup_width_8bit(text, glyph_advance, &font);
}

float text_width_utf8(int font, const char* text)
{
    static char16_t units[TEXT_UNIT_LIMIT + 1];
    utf8_to_units(text, units, TEXT_UNIT_LIMIT + 1);
    return markup_width_units(units, glyph_advance, &font);
}

float text_width_w(int font, const char16_t* text)
{
    // Codes are counted like other characters: "^05A" adds four glyph widths here but one in
    // text_width.
    return plain_width_units(text, glyph_advance, &font);
}

int text_width_w_int(int font, const char16_t* text)
{
    return static_cast<int>(text_width_w(font, text));
}

int text_height(int font)
{
    if (!font_open(font)) return 0;
    int h = 0;
    TTF_SizeText(font_table[font].font, "A", nullptr, &h);
    return h;
}

float string_center_x(int font, const char* text)
{
    // On an 800 pixel screen a 100 pixel text starts at 350. Text wider than the screen gives a
    // negative start.
    return text_screen_width() / 2.0f - text_width(font, text) / 2.0f;
}

float wstring_center_x(int font, const char16_t* text)
{
    return text_screen_width() / 2.0f - text_width_w(font, text) / 2.0f;
}

void draw_string(int font, float x, float y, const char* text)
{
    for (int pos = 0;;) {
        const MarkupStep s = markup_step_colour(text, pos);
        // Applied before the end test, so a code at the very end, as in "abc^05", still sets the
        // colour for later drawing.
        if (s.colour >= 0) set_draw_colour_rgb_id(s.colour);
        if (s.at_end) return;
        const int code = s.unit >= 128 ? '?' : s.unit;
        draw_glyph(font, x, y, code, 1);
        // The pen moves by the size SDL_ttf reports, and stays put when the font is closed.
        x += static_cast<float>(char_advance(font, code));
        pos = s.next;
    }
}

void draw_string_centered(int font, float y, const char* text, float dx)
{
    draw_string(font, string_center_x(font, text) + dx, y, text);
}

void draw_string_right(int font, float x, float y, const char* text)
{
    // Here x is the gap to the right edge: with a screen of 800, x of 10 and a text of 100 it
    // starts at 690.
    draw_string(font, text_screen_width() - x - text_width(font, text), y, text);
}

void draw_string_left_or_right(int font, int left, float x, float y, const char* text)
{
    if (left)
        draw_string(font, x, y, text);
    else
        draw_string_right(font, x, y, text);
}

void draw_string_small_bold(float x, float y, const char* text, int bold)
{
    draw_string(FONT_SMALL, x, y, text);
    if (bold) draw_string(FONT_SMALL, x + 1, y, text);
}

// Gives each byte a cell of equal width and centres the glyph inside it. Markup is not
// interpreted: "^05" takes three cells.
void draw_string_fixed_centered(int font, float y, const char* text)
{
    if (!font_open(font)) return;
    const int n = static_cast<int>(std::strlen(text));
    for (int i = 0; i < n; ++i) get_glyph(font, static_cast<unsigned char>(text[i]));  // widest glyph so far
    // Read after the loop above, which loads glyphs and may raise the maximum. It covers the
    // glyphs loaded in this font since it was opened, so the cell can grow between calls.
    const float cell = static_cast<float>(font_table[font].widest_glyph);
    float x = text_screen_width() / 2.0f - cell * n / 2.0f;
    for (int i = 0; i < n; ++i, x += cell) {
        int code = static_cast<unsigned char>(text[i]);
        if (code >= 128) code = '?';
        // A glyph 12 wide in a cell of 20 is moved right by 4.
        draw_glyph(font, x + (cell - get_glyph(font, code)->width) / 2.0f, y, code, 1);
    }
}

void draw_wstring_blend(int font, float x, float y, const char16_t* text, int blend)
{
    for (int pos = 0;;) {
        const MarkupStep s = markup_step_colour_w(text, pos);
        if (s.colour >= 0) set_draw_colour_rgb_id(s.colour);
        if (s.at_end) return;
        // Advanced before the byte-order test, or the continue would meet the same mark forever.
        pos = s.next;
        if (s.unit == 0xFEFF || s.unit == 0xFFFE) continue;  // byte-order marks: not drawn, no advance
        draw_glyph(font, x, y, s.unit, blend);
        const char16_t one[2] = {static_cast<char16_t>(s.unit), 0};
        // Measured as a one-unit string, so the pen moves by the same widths that wstring_center_x
        // adds up.
        x += static_cast<float>(text_width_w_int(font, one));
    }
}

void draw_wstring(int font, float x, float y, const char16_t* text)
{
    draw_wstring_blend(font, x, y, text, 1);
}

void draw_wstring_small(float x, float y, const char16_t* text, int blend)
{
    draw_wstring_blend(FONT_SMALL, x, y, text, blend);
}

void draw_wstring_centered(int font, float y, const char16_t* text, float dx)
{
    draw_wstring(font, wstring_center_x(font, text) + dx, y, text);
}

// Sets the GL state once and draws bare quads, where draw_glyph would switch it for each
// character. Lighting is put back as found; blending stays on and the texture environment ends as
// GL_REPLACE.
void draw_text_codes(int font, float x, float y, const char16_t* text)
{
    // The glyphs take the GL colour, which lighting (on after begin_2d) would override.
    const GLboolean lit = glIsEnabled(GL_LIGHTING);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    int current = font;
    for (int pos = 0;;) {
        const MarkupStep s = markup_step_codes(text, pos);
        if (s.font >= 0) current = s.font;
        if (s.colour >= 0) set_draw_colour_rgb_id(s.colour);
        // Leaves the loop and not the function, so the state below is restored.
        if (s.at_end) break;
        pos = s.next;
        if (s.unit == 0) continue;  // "!000": nothing drawn, no width
        x += static_cast<float>(draw_glyph_quad(current, x, y, s.unit)->width);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    if (lit) glEnable(GL_LIGHTING);
}

void draw_text_codes_utf8(int font, float x, float y, const char* text)
{
    static char16_t units[TEXT_UNIT_LIMIT + 1];
    utf8_to_units(text, units, TEXT_UNIT_LIMIT + 1);
    draw_text_codes(font, x, y, units);
}

// Has to take the same steps as draw_text_codes, or right-aligned text would miss its edge. For
// "~2A!066" it adds A and B in font 2; colours are read past and not set.
float text_codes_width(int font, const char16_t* text)
{
    float width = 0.0f;
    int current = font;
    for (int pos = 0;;) {
        const MarkupStep s = markup_step_codes(text, pos);
        if (s.font >= 0) current = s.font;
        if (s.at_end) return width;
        pos = s.next;
        if (s.unit != 0) width += static_cast<float>(get_glyph(current, s.unit)->width);
    }
}

void draw_text_codes_utf8_right(int font, float x, float y, const char* text)
{
    // Measured the way the code drawer draws (font switches and character codes included), so the text
    // ends exactly x pixels from the right edge.
    static char16_t units[TEXT_UNIT_LIMIT + 1];
    utf8_to_units(text, units, TEXT_UNIT_LIMIT + 1);
    draw_text_codes(font, text_screen_width() - x - text_codes_width(font, units), y, units);
}

void draw_string_3d(int font, float x, float y, float z, float dx, float dy, float dz, float size, const char* text)
{
    const float m = size / 128.0f;
    const float half = static_cast<float>(std::strlen(text)) / 2.0f;
    // The start is moved back along the direction by half the byte count times m, markup bytes
    // included: size 64 gives m = 0.5, and ten bytes move it 2.5 times (dx, dy, dz).
    float p[3] = {x - dx * half * m, y - dy * half * m, z - dz * half * m};
    for (int pos = 0;;) {
        const MarkupStep s = markup_step_colour(text, pos);
        if (s.colour >= 0) set_draw_colour_rgb_id(s.colour);
        if (s.at_end) return;
        const int code = s.unit >= 128 ? '?' : s.unit;
        draw_glyph_3d(font, p[0], p[1], p[2], m, code);
        const float advance = static_cast<float>(char_advance(font, code)) * m;
        p[0] += dx * advance;
        p[1] += dy * advance;
        p[2] += dz * advance;
        pos = s.next;
    }
}

void draw_string_scaled(int font, float x, float y, float, const char* text)
{
    draw_string(font, x, y, text);
}

void draw_string_right_scaled(int font, float x, float y, float, const char* text)
{
    draw_string_right(font, x, y, text);
}

void draw_wstring_scaled(int font, float x, float y, float, const char16_t* text)
{
    draw_wstring(font, x, y, text);
}

void draw_string_center_line(const char* text, float y, int font)
{
    draw_string_centered(font, y, text, 0);
}

void draw_wstring_center_line(const char16_t* text, float y, int font)
{
    draw_wstring_centered(font, y, text, 0);
}

void draw_string_center_offset(const char* text, float y, int font, float dx)
{
    draw_string_centered(font, y, text, dx);
}
