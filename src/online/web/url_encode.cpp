/*
 * Encodes bytes one at a time into a small zero-filled piece, then appends the piece only if it
 * fits whole.
 */
#include "online/web/url_encode.h"

#include <array>
#include <cstring>

namespace {

// "%00" to "%ff", the pieces of every escaped byte.
constexpr std::array<std::array<char, 4>, 256> make_escapes()
{
    constexpr char kDigits[] = "0123456789abcdef";
    std::array<std::array<char, 4>, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = {'%', kDigits[i >> 4], kDigits[i & 15], '\0'};
    return table;
}
// Built at compile time; entry 0x2F holds "%2f".
constexpr auto kEscapes = make_escapes();

bool stays_as_is(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // strchr also matches the terminator of its list, so without the zero test a NUL byte would
    // count as plain instead of becoming "%00".
    return c != '\0' && std::strchr("-_.!~*'()", c) != nullptr;
}

}  // namespace

int url_encode(char* destination, const char* source, std::size_t length, std::size_t capacity)
{
    if (capacity == 0) return 1;
    std::size_t used = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(source[i]);
        char piece[7] = {};
        if (stays_as_is(c)) {
            piece[0] = static_cast<char>(c);
        } else if (c == ' ') {
            piece[0] = '+';
        } else if (c < 0x80) {
            std::memcpy(piece, kEscapes[c].data(), 3);
        } else {
            // Two-byte UTF-8: for 0xE9 the lead is 0xC0 | 3 = 0xC3 and the tail 0x80 | 0x29 =
            // 0xA9.
            std::memcpy(piece, kEscapes[0xC0 | (c >> 6)].data(), 3);
            std::memcpy(piece + 3, kEscapes[0x80 | (c & 0x3F)].data(), 3);
        }
        const std::size_t n = std::strlen(piece);
        // One place is kept for the terminator: with capacity 4, "a/" stops after "a", since 1 + 3
        // exceeds 3.
        if (used + n > capacity - 1) {
            destination[used] = '\0';
            return 1;
        }
        std::memcpy(destination + used, piece, n);
        used += n;
    }
    destination[used] = '\0';
    return 0;
}

int url_encode_str(char* destination, const char* source, std::size_t capacity)
{
    return url_encode(destination, source, std::strlen(source), capacity);
}
