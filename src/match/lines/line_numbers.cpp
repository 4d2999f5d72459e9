/*
 * Turns the arguments of lines, as text or as packed blocks, into numbers. The list readers share
 * next_int and next_double, stop at the first thing that is not a usable number and mostly return
 * how many values they stored, leaving the rest of the output untouched. The token readers take
 * one blank-delimited token and report trouble through a flag which they set but do not clear, so
 * the caller must start it at false. Packed blocks hold little-endian 32-bit words in millionths,
 * with a count in front; to_micro converts a single value the other way.
 */
#include "match/lines/line_numbers.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool at_line_end(const char* p) { return *p == '\0' || *p == '\r' || *p == '\n'; }

const char* skip_blanks(const char* p)
{
    while (is_blank(*p)) ++p;
    return p;
}

// One integer at p (after blanks, not past the line end); null when none is there.
const char* next_int(const char* p, int base, long* out)
{
    p = skip_blanks(p);
    // strtol skips line ends as white space, so without this test it would pick up a number from
    // the following line.
    if (at_line_end(p)) return nullptr;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(p, &end, base);
    if (end == p) return nullptr;
    *out = v;
    return end;
}

// Where long is wider than int, a bare cast would wrap 4294967297 to 1; this holds it at INT_MAX.
int clamp_int(long v) { return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v)); }

// strtod also accepts "nan", "inf" and overflowing exponents: none of those is a usable number here.
const char* next_double(const char* p, bool line_end_test, double* out)
{
    p = skip_blanks(p);
    // With the test off, strtod steps over line ends, which lets parse_doubles_n read on across
    // several lines.
    if (line_end_test && at_line_end(p)) return nullptr;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (end == p || !std::isfinite(v)) return nullptr;
    *out = v;
    return end;
}

int read_doubles(const char* text, int total, double* out)
{
    if (text == nullptr || out == nullptr) return 0;
    int count = 0;
    const char* p = text;
    while (count < total) {
        double v = 0;
        p = next_double(p, true, &v);
        if (p == nullptr) break;
        out[count++] = v;
    }
    return count;
}

}  // namespace

int parse_int_list(const char* text, int n, int* out)
{
    if (text == nullptr || out == nullptr) return 0;
    int count = 0;
    const char* p = text;
    while (count < n) {
        long v = 0;
        p = next_int(p, 10, &v);
        if (p == nullptr) break;
        out[count++] = clamp_int(v);
    }
    return count;
}

// Returns whole pairs: five integers give 2, yet the fifth is still written if n allows it, so the
// output needs room for 2 * n.
int parse_int_pairs(const char* text, int n, int* out)
{
    if (n <= 0) return 0;
    return parse_int_list(text, 2 * n, out) / 2;
}

int parse_double_list(const char* text, int n, double* out) { return read_doubles(text, n, out); }

int parse_float_list(const char* text, int n, float* out)
{
    if (text == nullptr || out == nullptr) return 0;
    int count = 0;
    const char* p = text;
    while (count < n) {
        double v = 0;
        p = next_double(p, true, &v);
        // The limit lies just under the largest float, so the narrowing cast below cannot
        // overflow.
        if (p == nullptr || std::fabs(v) > 3.0e38) break;
        out[count++] = static_cast<float>(v);
    }
    return count;
}

// Returns the number of values, not of triples: seven numbers give 7 when n is at least 3.
int parse_double_triples(const char* text, int n, double* out) { return n > 0 ? read_doubles(text, 3 * n, out) : 0; }

int parse_double_quads(const char* text, int n, double* out) { return n > 0 ? read_doubles(text, 4 * n, out) : 0; }

// Returns the place after the last number read, not a count, so the caller can go on from there.
const char* parse_doubles_n(const char* text, int n, double* out)
{
    if (text == nullptr) return text;
    const char* p = text;
    for (int i = 0; i < n; ++i) {
        double v = 0;
        const char* next = next_double(p, false, &v);
        if (next == nullptr) break;
        out[i] = v;
        p = next;
    }
    return p;
}

const char* read_int_token(const char* text, int* out, bool* failed)
{
    const char* p = skip_blanks(text);
    const char* token_end = p;
    while (*token_end != '\0' && !is_blank(*token_end)) ++token_end;
    char* end = nullptr;
    // Base 0 accepts prefixes, so 0x10 reads as 16 and 010 as 8, unlike the lists, which read
    // decimal.
    const long v = std::strtol(p, &end, 0);
    // Trailing characters in the token are allowed: "0;15 2" yields 0 and the result points at the
    // 2. The white-space test rejects a token starting with a line end, which strtol would skip.
    // On failure the output keeps its old value.
    if (token_end == p || std::isspace(static_cast<unsigned char>(*p)) || end == p || end > token_end) {
        if (failed != nullptr) *failed = true;
        return p;
    }
    if (out != nullptr) *out = clamp_int(v);
    return skip_blanks(token_end);
}

const char* read_float_token(const char* text, float* out, bool* failed)
{
    const char* p = skip_blanks(text);
    const char* token_end = p;
    while (*token_end != '\0' && !is_blank(*token_end)) ++token_end;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    if (token_end == p || std::isspace(static_cast<unsigned char>(*p)) || end == p || end > token_end || !std::isfinite(v) || std::fabs(v) > 3.0e38) {
        if (failed != nullptr) *failed = true;
        return p;
    }
    if (out != nullptr) *out = static_cast<float>(v);
    return skip_blanks(token_end);
}

// Builds the word byte by byte, so neither the block's alignment nor the host's byte order
// matters. The caller must make sure the word lies inside the block.
int32_t block_word(const unsigned char* block, std::size_t index)
{
    const unsigned char* b = block + 4 * index;
    const uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                       (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return static_cast<int32_t>(u);
}

int block_value_count(const unsigned char* block, std::size_t bytes)
{
    if (block == nullptr || bytes < 4) return 0;
    const int32_t n = block_word(block, 0);
    if (n < 1) return 0;
    const std::size_t words = bytes / 4;
    // The leading count includes itself and is not believed beyond the bytes present: a count of
    // 61 in a block of 100 bytes is cut to 25 words, which leaves 24 values.
    const std::size_t have = static_cast<std::size_t>(n) < words ? static_cast<std::size_t>(n) : words;
    return static_cast<int>(have - 1);
}

int unpack_micro_values(const unsigned char* block, std::size_t bytes, double* out, int max)
{
    const int count = block_value_count(block, bytes);
    int stored = 0;
    for (; stored < count && stored < max; ++stored)
        out[stored] = block_word(block, static_cast<std::size_t>(stored) + 1) * 0.000001;
    return stored;
}

// Fills the rows as one flat run and returns values, not rows, so the last row may be incomplete.
int unpack_micro_triples(const unsigned char* block, std::size_t bytes, double (*out)[3], int rows)
{
    return unpack_micro_values(block, bytes, &out[0][0], rows > 0 ? 3 * rows : 0);
}

int unpack_micro_quads(const unsigned char* block, std::size_t bytes, double (*out)[4], int rows)
{
    return unpack_micro_values(block, bytes, &out[0][0], rows > 0 ? 4 * rows : 0);
}

// The 13 values lie in the order 3, 4, 3, 3; all of them must be present, as nothing is checked
// here.
void unpack_env_state(const double* values, double position[3], double orientation[4], double angular[3],
                      double linear[3])
{
    std::memcpy(position, values, 3 * sizeof(double));
    std::memcpy(orientation, values + 3, 4 * sizeof(double));
    std::memcpy(angular, values + 7, 3 * sizeof(double));
    std::memcpy(linear, values + 10, 3 * sizeof(double));
}

int32_t to_micro(double value)
{
    if (!std::isfinite(value)) return 0;
    // Cuts towards zero, so -0.0000019 becomes -1 and not -2.
    const double micro = std::trunc(value * 1000000.0);
    // A cast of a double outside the int range is undefined: hold it at the ends.
    if (micro >= 2147483647.0) return INT32_MAX;
    if (micro <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(micro);
}
