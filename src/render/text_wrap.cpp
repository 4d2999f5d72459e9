#include "render/text_wrap.h"

int wrap_next_line(const char16_t* text, float width, GlyphAdvance advance, void* context, int* resume)
{
    int break_point = 0;  // just past the last space whose preceding text was narrower than width
    float before = 0.0f;  // width of text[0..i)
    for (int i = 0; text[i] != 0; ++i) {
        if (text[i] == ' ') {
            if (before < width) {
                break_point = i + 1;
            } else if (break_point > 0) {
                *resume = break_point;
                return break_point - 1;
            } else {
                // The first word is wider than the box and too short to split: it keeps a line of its own.
                *resume = i + 1;
                return i;
            }
        } else if (before + advance(context, glyph_code_of(text[i])) > width && i > break_point + 20) {
            *resume = i;  // a long word is split where it passes the width
            return i;
        }
        before += advance(context, glyph_code_of(text[i]));
    }
    // The end of the text counts as a space, so a last word that passes the width goes to the next line.
    const int length = units_length(text);
    if (before >= width && break_point > 0) {
        *resume = break_point;
        return break_point - 1;
    }
    *resume = length;
    return length;
}
