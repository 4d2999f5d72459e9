#pragma once
// UTF-8 and UTF-16 pieces the chat and the console share. The decoder is the shell's utf8_to_utf16
// (one unit per sequence); these add the bounds the fixed chat buffers need.
#include <cstddef>

// Bytes of text (zero-terminated) that hold its first max_units units, ending on a sequence boundary.
std::size_t utf8_prefix_bytes(const char* text, std::size_t max_units);
// Decodes at most units - 1 units of zero-terminated UTF-8 into dst (units wide), terminated.
void utf8_to_utf16_bounded(char16_t* dst, std::size_t units, const char* text);
// Encodes UTF-16 (pairs of surrogates as one code point) into dst of size bytes, always terminated;
// a character that does not fit whole ends the text.
void utf16_to_utf8(char* dst, std::size_t size, const char16_t* text);
// The bytes of a UTF-8 text cut to at most max_bytes, ending after a whole sequence (a sequence the
// text itself ends inside is dropped too).
std::size_t utf8_cut_length(const char* text, std::size_t max_bytes);
