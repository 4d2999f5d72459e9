#include "gui/chat/chat_wrap.h"

#include <algorithm>

#include "gui/chat/chat_log.h"

namespace {
constexpr int LONG_WORD_UNITS = 20;  // longer words may be cut inside

int word_units(const char16_t* word)
{
    int n = 0;
    while (word[n] != 0 && word[n] != u' ') ++n;
    return n;
}
}  // namespace

float chat_prefix_width(ChatTextWidth width, const char16_t* text, int length)
{
    char16_t piece[CHAT_LINE_UNITS];
    const int n = std::clamp(length, 0, CHAT_LINE_UNITS - 1);
    std::copy(text, text + n, piece);
    piece[n] = 0;
    return width(piece);
}

void chat_wrap_cut(const char16_t* text, float wrap_width, ChatTextWidth width, int* piece_end, int* next)
{
    int word_start = 0;
    int word_length = word_units(text);
    int blank_before_word = -1;  // the blank in front of the current word; -1 while on the first word
    for (int i = 0;; ++i) {
        const bool boundary = text[i] == 0 || text[i] == u' ';
        if (boundary) {
            if (chat_prefix_width(width, text, i) >= wrap_width) {
                if (blank_before_word < 0) {
                    // The first word alone reaches the width: it ends at the blank behind it.
                    *piece_end = i;
                    *next = text[i] == 0 ? i : i + 1;
                } else {
                    *piece_end = blank_before_word;
                    *next = word_start;
                }
                return;
            }
            if (text[i] == 0) {
                // Not wider after all (the caller measured the whole text): keep it as one piece.
                *piece_end = i;
                *next = i;
                return;
            }
            blank_before_word = i;
            word_start = i + 1;
            word_length = word_units(text + word_start);
            continue;
        }
        // A long word is cut where it crosses the width; waiting until 20 of its units were scanned
        // would let the piece run up to 20 units past the width.
        if (word_length > LONG_WORD_UNITS && i > 0 && chat_prefix_width(width, text, i + 1) > wrap_width) {
            // Crossing at the word's first unit: the piece ends before the blank in front of it.
            *piece_end = i == word_start && blank_before_word >= 0 ? blank_before_word : i;
            *next = i;
            return;
        }
    }
}
