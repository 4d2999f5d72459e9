/*
 * Converts between zero-terminated UTF-8 and UTF-16 within fixed buffer sizes, and finds where a
 * UTF-8 text can be cut without splitting a character. Decoding first measures how many bytes fit
 * the unit limit and hands just those to utf8_to_utf16; encoding builds each character in a small
 * buffer and copies it only when it fits whole. No state is kept between calls.
 */
#include "gui/chat/chat_text.h"

#include <cstring>

#include "shell/base/text16.h"

namespace {

// Continuation bytes after a lead byte, as utf8_to_utf16 counts them.
std::size_t extra_bytes(unsigned char lead)
{
    if (lead >= 0xF0) return 3;
    if (lead >= 0xE0) return 2;
    if (lead >= 0xC0) return 1;
    return 0;
}

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// Counts sequences by their lead bytes alone and does not check the bytes that follow. For the
// bytes 61 C3 A9 62 and max_units 2 the result is 3.
std::size_t utf8_prefix_bytes(const char* text, std::size_t max_units)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    std::size_t bytes = 0;
    for (std::size_t units = 0; units < max_units && p[bytes] != 0; ++units) {
        const std::size_t extra = extra_bytes(p[bytes]);
        ++bytes;
        // The zero test keeps a sequence that the text ends inside from carrying the count past
        // the terminator.
        for (std::size_t k = 0; k < extra && p[bytes] != 0; ++k) ++bytes;
    }
    return bytes;
}

void utf8_to_utf16_bounded(char16_t* dst, std::size_t units, const char* text)
{
    if (dst == nullptr || units == 0) return;
    dst[0] = 0;
    if (text == nullptr) return;
    const std::size_t bytes = utf8_prefix_bytes(text, units - 1);
    // utf8_to_utf16 writes one unit per sequence and a terminator: at most units - 1 + 1 here.
    utf8_to_utf16(dst, text, bytes);
}

void utf16_to_utf8(char* dst, std::size_t size, const char16_t* text)
{
    if (dst == nullptr || size == 0) return;
    std::size_t out = 0;
    for (std::size_t i = 0; text != nullptr && text[i] != 0; ++i) {
        unsigned code = text[i];
        // Reading text[i + 1] is within bounds because text[i] is not the terminator. A surrogate
        // without its partner fails this test and is encoded as three bytes like any other unit.
        if (code >= 0xD800 && code < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        char bytes[4];
        std::size_t n = 0;
        if (code < 0x80) {
            bytes[n++] = static_cast<char>(code);
        } else if (code < 0x800) {
            bytes[n++] = static_cast<char>(0xC0 | (code >> 6));
            bytes[n++] = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            bytes[n++] = static_cast<char>(0xE0 | (code >> 12));
            bytes[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            bytes[n++] = static_cast<char>(0xF0 | (code >> 18));
            bytes[n++] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes[n++] = static_cast<char>(0x80 | (code & 0x3F));
        }
        // The comparison includes equality so that one byte stays for the terminator: with size 4
        // and out 2, a two-byte character already ends the text.
        if (out + n >= size) break;
        std::memcpy(dst + out, bytes, n);
        out += n;
    }
    dst[out] = '\0';
}

std::size_t utf8_cut_length(const char* text, std::size_t max_bytes)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    std::size_t length = std::strlen(text);
    if (length > max_bytes) length = max_bytes;
    // The last sequence must be whole: step back to its lead and drop it when bytes are missing.
    std::size_t start = length;
    while (start > 0 && is_continuation(p[start - 1])) --start;
    // start - 1 is the index of the last lead byte. For 61 E2 82 AC cut at 3 bytes, the lead is at
    // 1 and 2 of its 3 bytes are left, so length becomes 1.
    if (start > 0 && length - (start - 1) < 1 + extra_bytes(p[start - 1])) length = start - 1;
    return length;
}
