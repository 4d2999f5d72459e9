/*
 * Edits, splits and builds zero-terminated 8-bit texts in buffers owned by the caller. The
 * functions that take a size keep one byte back for the terminator and test for 0 before computing
 * size - 1, because that unsigned subtraction would wrap to a huge number. The clan functions
 * share one tag test, so stripping and splitting agree on what counts as a tag. format_temp and
 * mask_text return static storage instead, so their results last only until that buffer is used
 * again.
 */
#include "shell/base/text_helpers.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void n_strncpyz(char* dst, const char* src, std::size_t size)
{
    if (size < 1) {
        std::fputs("n_strncpyz: destsize < 1", stderr);
        return;
    }
    if (src == nullptr) {
        std::fputs("n_strncpyz: NULL src", stderr);
        dst[0] = '\0';
        return;
    }
    std::size_t n = std::strlen(src);
    // With size 4, "hello" has n = 5, which is cut to 3 and leaves "hel" plus the terminator.
    if (n > size - 1) n = size - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
    dst[size - 1] = '\0';
}

const char* format_temp(const char* format, ...)
{
    static constexpr std::size_t kBufferSize = 32000;
    static char buffers[2][kBufferSize];
    static unsigned calls = 0;
    // The parity of calls picks the buffer, so two results can stand in one expression while a
    // third call overwrites the first. The counter and buffers have no lock.
    char* buffer = buffers[calls++ % 2];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, kBufferSize, format, args);
    va_end(args);
    return buffer;
}

static bool is_trailing_space(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// The tail goes first, so a text of blanks only is already empty when the front is skipped. The
// result may point inside text: use it for reading, not for freeing.
char* text_trim(char* text)
{
    std::size_t n = std::strlen(text);
    while (n > 0 && is_trailing_space(text[n - 1])) text[--n] = '\0';
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

// Quotes and blanks are dropped in any mixture and number, while quotes inside the text stay.
char* text_trim_quotes(char* text)
{
    std::size_t n = std::strlen(text);
    while (n > 0 && (is_trailing_space(text[n - 1]) || text[n - 1] == '"')) text[--n] = '\0';
    while (*text == ' ' || *text == '\t' || *text == '"') ++text;
    return text;
}

int replace_text(char* dst, std::size_t size, const char* text, const char* pattern, const char* replacement)
{
    if (size < 1) return 1;
    const std::size_t pattern_length = std::strlen(pattern);
    const std::size_t replacement_length = std::strlen(replacement);
    std::size_t used = 0;
    const char* p = text;
    while (*p != '\0') {
        // An empty pattern never matches, which makes the call a plain copy; a match of length 0
        // would leave p where it is and the loop would not advance.
        const bool match = pattern_length > 0 && std::strncmp(p, pattern, pattern_length) == 0;
        const char* piece = match ? replacement : p;
        const std::size_t piece_length = match ? replacement_length : 1;
        // The whole piece or nothing: a cut "%20" would make a different address.
        if (used + piece_length > size - 1) {
            dst[used] = '\0';
            return 1;
        }
        std::memcpy(dst + used, piece, piece_length);
        used += piece_length;
        p += match ? pattern_length : 1;
    }
    dst[used] = '\0';
    return 0;
}

int subst_text(char* dst, std::size_t size, const char* text, const char* pattern, const char* replacement)
{
    return replace_text(dst, size, text, pattern, replacement);
}

void wrap_text(const char* text, int width, char* dst, std::size_t size)
{
    if (size < 1) return;
    std::size_t used = 0;
    int count = 0;
    for (const char* p = text; *p != '\0' && used < size - 1; ++p) {
        // Breaks replace blanks only, so a long word is never split. With width 3, "abc def ghi"
        // keeps its first blank (count is 3, not above 3) and becomes "abc def\nghi".
        if (*p == ' ' && count > width) {
            dst[used++] = '\n';
            count = 0;
            continue;
        }
        dst[used++] = *p;
        ++count;
    }
    dst[used] = '\0';
}

int split_tab_list(const char* text, TabCell* cells, int max)
{
    if (text[0] == '\0' || std::strcmp(text, "\n") == 0) {
        cells[0][0] = '\0';
        return 0;
    }
    int fields = 0;
    const char* p = text;
    while (*p != '\0' && fields < max) {
        std::size_t n = std::strcspn(p, "\t\n");
        // A long field is cut to 31 characters, but p still moves by the full n, so the remainder
        // does not turn into another field.
        std::size_t kept = n < sizeof(TabCell) - 1 ? n : sizeof(TabCell) - 1;
        std::memcpy(cells[fields], p, kept);
        cells[fields][kept] = '\0';
        ++fields;
        p += n;
        // Steps over one separator only: "a\t\tb" yields an empty middle cell, while a separator
        // at the very end adds no field. "a\tb\n" gives two fields and the result 3.
        if (*p != '\0') ++p;
    }
    cells[fields][0] = '\0';
    return fields + 1;
}

// Finds a tag "[x...]" followed by at least one character; the first "[" and first "]" decide.
static bool find_clan_tag(const char* text, const char** open, const char** close)
{
    const char* o = std::strchr(text, '[');
    const char* c = std::strchr(text, ']');
    // c < o + 2 refuses "[]" as well as a "]" that stands before the "["; the outputs are left
    // unset on false, so callers must test the result.
    if (o == nullptr || c == nullptr || c < o + 2 || c[1] == '\0') return false;
    *open = o;
    *close = c;
    return true;
}

void strip_clan_tag(char* text)
{
    const char* open;
    const char* close;
    if (!find_clan_tag(text, &open, &close)) return;
    char* o = text + (open - text);
    // Source and target overlap, hence memmove; the + 1 carries the terminator along. Text before
    // the tag survives: "x[ab]cd" becomes "xcd".
    std::memmove(o, close + 1, std::strlen(close + 1) + 1);
}

// Both outputs hold size bytes and must not overlap text. Characters before the "[" go to neither:
// "x[ab]cd" gives clan "ab" and name "cd".
void split_clan_name(const char* text, std::size_t size, char* clan, char* name)
{
    const char* open;
    const char* close;
    if (!find_clan_tag(text, &open, &close)) {
        if (size > 0) clan[0] = '\0';
        n_strncpyz(name, text, size);
        return;
    }
    std::size_t inside = static_cast<std::size_t>(close - open - 1);
    if (size > 0) {
        if (inside > size - 1) inside = size - 1;
        std::memcpy(clan, open + 1, inside);
        clan[inside] = '\0';
    }
    n_strncpyz(name, close + 1, size);
}

void split_clan_name_lower(const char* text, std::size_t size, char* clan, char* name)
{
    split_clan_name(text, size, clan, name);
    // At size 0 nothing was written to name, so there may be no terminator for text_lower to stop
    // at.
    if (size > 0) text_lower(name);
}

const char* mask_text(const char* text, char ch)
{
    static char masked[128];
    // A null text counts as length 0 and gives an empty mask.
    std::size_t n = text == nullptr ? 0 : std::strlen(text);
    if (n > sizeof(masked) - 1) n = sizeof(masked) - 1;
    std::memset(masked, ch, n);
    masked[n] = '\0';
    return masked;
}

void text_upper(char* text)
{
    for (char* p = text; *p != '\0'; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
}

void text_lower(char* text)
{
    for (char* p = text; *p != '\0'; ++p)
        if (*p >= 'A' && *p <= 'Z') *p = static_cast<char>(*p - 'A' + 'a');
}

int cut_tail(char* text, std::size_t n)
{
    // Full-width length: an 8-bit count would wrap on long texts and cut the wrong place.
    const std::size_t length = std::strlen(text);
    // Without this test length - n would wrap below zero. When n equals the length, the text
    // becomes empty and the result is 1.
    if (length < n) return 0;
    text[length - n] = '\0';
    return 1;
}

void sanitize_nick(char* text)
{
    static constexpr const char* kRefused = "~!./\\*&| +'/:;<>";
    // out never gets ahead of p, so characters are read before they are overwritten. A text of
    // refused characters only ends up empty.
    char* out = text;
    for (const char* p = text; *p != '\0'; ++p)
        if (std::strchr(kRefused, *p) == nullptr) *out++ = *p;
    *out = '\0';
}

int join_ints(char* buffer, std::size_t size, const int* values, int count)
{
    if (size < 1) return 0;
    std::size_t used = 0;
    buffer[0] = '\0';
    for (int i = 0; i < count; ++i) {
        char piece[16];
        const int n = std::snprintf(piece, sizeof(piece), "%i ", values[i]);
        // The blank after the value counts towards the fit, so 10 and 20 need size 7; with size 5
        // the text stops at "10".
        if (used + static_cast<std::size_t>(n) > size - 1) break;
        std::memcpy(buffer + used, piece, static_cast<std::size_t>(n) + 1);
        used += static_cast<std::size_t>(n);
    }
    if (used > 0 && buffer[used - 1] == ' ') buffer[--used] = '\0';
    return static_cast<int>(used);
}
