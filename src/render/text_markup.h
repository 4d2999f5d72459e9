#pragma once
// The light markup inside drawn text, kept apart from GL so its rules can be checked on their own:
//   "^dd"  sets the draw colour to palette colour 10*d1 + d2 (ids 0..99), and it stays set;
//   "~d"   switches to font d for d = 1..3 (other digits are consumed and change nothing);
//   "!ddd" stands for the character with that decimal code.
#include <cstdint>

constexpr int GLYPH_CACHE_SIZE = 1200;  // codes 0..1199; others draw and measure as '?'
constexpr int TEXT_UNIT_LIMIT = 1023;   // units a UTF-8 text is decoded to (plus the terminator)

// Glyph code a unit is drawn and measured as.
inline int glyph_code_of(int unit) { return (unit >= 0 && unit < GLYPH_CACHE_SIZE) ? unit : '?'; }

// What the code drawer finds at one position of a UTF-16 text.
struct MarkupStep {
    int font;     // font to switch to, or -1
    int colour;   // colour id to set, or -1
    int unit;     // character to draw ("!000" gives 0: nothing drawn, no width)
    int next;     // index just past the drawn character
    bool at_end;  // the text ended after the codes: nothing to draw
};

// One position of the code drawer: a font code, then a colour code, then a character code, each at most once.
MarkupStep markup_step_codes(const char16_t* text, int pos);

// One position of the other drawers: at most one colour code, then the character (bytes as unsigned).
MarkupStep markup_step_colour(const char* text, int pos);
MarkupStep markup_step_colour_w(const char16_t* text, int pos);

// Width of 8-bit text skipping "~d" and "^dd"; bytes 128..255 measure as '?'.
using GlyphAdvance = float (*)(void* context, int code);
float markup_width_8bit(const char* text, GlyphAdvance advance, void* context);
// Width of UTF-16 units skipping "~d" and "^dd" (the UTF-8 width after decoding).
float markup_width_units(const char16_t* text, GlyphAdvance advance, void* context);
// Width of UTF-16 units skipping nothing.
float plain_width_units(const char16_t* text, GlyphAdvance advance, void* context);

// Decodes UTF-8 (shell/text16.h's utf8_to_utf16) into at most out_size - 1 units, always terminated.
// Returns the number of units written.
int utf8_to_units(const char* text, char16_t* out, int out_size);
int units_length(const char16_t* text);
