#pragma once
// Word wrap of one chat text at a width in pixels, measured by the chat font's width function.

using ChatTextWidth = float (*)(const char16_t* text);

// Width of the first length units of text.
float chat_prefix_width(ChatTextWidth width, const char16_t* text, int length);

// Cuts the first piece off text, which is wider than wrap_width: the piece is text[0, *piece_end) and
// the rest starts at *next. Blanks end words; a word that crosses the width starts the next piece, a
// piece keeps at least its first word, and a word of more than 20 units is cut where it crosses.
void chat_wrap_cut(const char16_t* text, float wrap_width, ChatTextWidth width, int* piece_end, int* next);
