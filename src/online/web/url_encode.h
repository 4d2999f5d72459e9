#pragma once
#include <cstddef>

// Query-value encoding of the web requests: letters, digits and "-_.!~*'()" stay, a blank becomes
// "+", other bytes below 0x80 become "%xx" (lower case), and a byte from 0x80 to 0xFF is taken as the
// character of that number and written as its two UTF-8 bytes, each "%xx" (0xE9 gives "%c3%a9").

// The worst case: six characters for every source byte, and the terminator.
constexpr std::size_t url_encoded_size(std::size_t length) { return 6 * length + 1; }

// Encodes length bytes of source into destination, a terminated text of at most capacity - 1
// characters. Only whole pieces are written, so a cut never leaves half an escape. 0 when all of
// the source fitted, 1 when the text was cut.
int url_encode(char* destination, const char* source, std::size_t length, std::size_t capacity);
// url_encode of a terminated 8-bit text.
int url_encode_str(char* destination, const char* source, std::size_t capacity);
