#pragma once
// Breaking text into lines no wider than a box. Every call makes progress, so wrapping always ends:
// a first word wider than the box and at most 20 characters long is kept whole on its own line, and the
// end of the text breaks like a space so the last word never runs past the box.
#include <cstdint>

#include "render/text_markup.h"

// Length (in units) of the next line taken from the start of `text`, and in *resume where the text
// after it continues (past the space the line broke at). Widths come from `advance` and skip nothing.
int wrap_next_line(const char16_t* text, float width, GlyphAdvance advance, void* context, int* resume);
