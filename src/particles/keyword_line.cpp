/*
 * Splits a text line into keyword and arguments and reads the numbers in those arguments.
 * read_keyword_head calls split_keyword_line, looks the word up through the caller's row_of and
 * hands back the argument text, which a NumberScan can then walk number by number. Nothing is
 * copied: keyword and arguments point into the caller's line, which must outlive them.
 */
#include "particles/keyword_line.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

const char* skip_space(const char* p)
{
    while (is_space(*p)) ++p;
    return p;
}

// The end of a decimal number at p (after its sign), or p itself when none starts there.
const char* decimal_end(const char* p)
{
    // Digits may stand on either side of the point, so "5." and ".5" both count, but a lone "."
    // does not.
    const char* q = p;
    bool digits = false;
    while (is_digit(*q)) ++q, digits = true;
    if (*q == '.') {
        ++q;
        while (is_digit(*q)) ++q, digits = true;
    }
    if (!digits) return p;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-') ++e;
        // The exponent is taken only when a digit follows it; in "2e+" the number ends after the
        // 2.
        if (is_digit(*e)) {
            while (is_digit(*e)) ++e;
            q = e;
        }
    }
    return q;
}

}  // namespace

KeywordLineKind split_keyword_line(const char* line, KeywordLine& out)
{
    out = KeywordLine{};
    // Only a '#' in the very first column makes a comment; after a blank it is read as an ordinary
    // keyword.
    if (line[0] == '#') return KEYWORD_LINE_COMMENT;
    const char* word = skip_space(line);
    const char* end = word;
    while (*end != '\0' && !is_space(*end)) ++end;
    if (end == word) return KEYWORD_LINE_NO_WORD;
    out.keyword = std::string_view(word, static_cast<std::size_t>(end - word));
    // The search starts at the line's beginning and skips whatever lies between word and
    // semicolon: "size 3;15" gives the keyword "size" and the arguments "15".
    const char* semicolon = std::strchr(line, ';');
    if (semicolon == nullptr) return KEYWORD_LINE_NO_SEMICOLON;
    out.arguments = semicolon + 1;
    return KEYWORD_LINE_OK;
}

KeywordLineHead read_keyword_head(const char* function, const char* line, int (*row_of)(std::string_view keyword),
                                  int& row, const char*& arguments)
{
    row = -1;
    arguments = nullptr;
    KeywordLine parts;
    const KeywordLineKind kind = split_keyword_line(line, parts);
    if (kind == KEYWORD_LINE_COMMENT) return KEYWORD_HEAD_COMMENT;
    if (kind == KEYWORD_LINE_NO_WORD) {
        std::fprintf(stderr, "%s wrong start %s\n", function, line);
        return KEYWORD_HEAD_FAILED;
    }
    // The keyword is looked up before the missing semicolon is acted on, so an unknown word is
    // reported even on a line without one. In that silent failure row is already set, but
    // arguments stays null.
    row = row_of(parts.keyword);
    if (row < 0) {
        std::fprintf(stderr, "%s no op found %s\n", function, line);
        return KEYWORD_HEAD_FAILED;
    }
    if (kind == KEYWORD_LINE_NO_SEMICOLON) return KEYWORD_HEAD_FAILED;
    arguments = parts.arguments;
    return KEYWORD_HEAD_ARGUMENTS;
}

// On failure out and p keep their old values. A number ends where its syntax ends, so "1.5abc"
// yields 1.5 and the next call stops at the 'a'. One too large for a float, such as 1e50, also
// stops the scan.
bool NumberScan::next_float(float& out)
{
    if (stopped) return false;
    const char* start = skip_space(p);
    const char* body = (*start == '+' || *start == '-') ? start + 1 : start;
    const char* end = decimal_end(body);
    float value = 0.0f;
    // from_chars takes no '+', so the sign is read here and the body alone is converted.
    const auto result = end == body ? std::from_chars_result{body, std::errc::invalid_argument}
                                    : std::from_chars(body, end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end) {
        stopped = true;
        return false;
    }
    out = *start == '-' ? -value : value;
    p = end;
    return true;
}

bool NumberScan::next_int(int& out)
{
    if (stopped) return false;
    const char* start = skip_space(p);
    const bool negative = *start == '-';
    const char* q = (*start == '+' || *start == '-') ? start + 1 : start;
    int base = 10;
    // A hex digit must follow the x; otherwise "0x" is read as an octal 0 and the scan stands at
    // the 'x'. Likewise "010" gives 8, and "08" gives 0 with the 8 left for the next call.
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X') && is_hex_digit(q[2])) {
        base = 16;
        q += 2;
    } else if (q[0] == '0') {
        base = 8;
    }
    std::uint64_t magnitude = 0;
    const auto result = std::from_chars(q, q + std::strlen(q), magnitude, base);
    // The negative side reaches one further, so -2147483648 is accepted and 2147483648 is not.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    if (result.ec != std::errc() || result.ptr == q || magnitude > limit) {
        stopped = true;
        return false;
    }
    // Negated in 64 bits, because the magnitude 2147483648 does not fit an int.
    out = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
    p = result.ptr;
    return true;
}
