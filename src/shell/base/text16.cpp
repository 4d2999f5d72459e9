/*
 * Converts text between 8-bit encodings and zero-terminated 16-bit units, and offers C-style
 * string functions on those units. The code page conversions go through iconv in convert, while
 * utf8_to_utf16 decodes by hand. The narrow variants first widen their argument into a stack
 * buffer and then call the 16-bit function. Destinations belong to the caller, who must make them
 * large enough.
 */
#include "shell/base/text16.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>

namespace {

constexpr std::size_t kWorkUnits = 1024;
// Characters the code page lacks become "?" instead of ending the text.
constexpr const char* kTextCodePageOut = "WINDOWS-1252//TRANSLIT";

// One conversion with its own descriptor; stops where iconv stops. Returns 0 when all input converted.
int convert(const char* to, const char* from, const char* in, std::size_t in_bytes, char* out, std::size_t out_bytes,
            std::size_t* written)
{
    *written = 0;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "convert: iconv_open %s from %s failed\n", to, from);
        return 1;
    }
    char* in_cursor = const_cast<char*>(in);
    char* out_cursor = out;
    std::size_t out_left = out_bytes;
    // iconv moves the cursors and counts as it goes, so even when it stops at a bad sequence or a
    // full buffer, written covers the part already converted.
    const std::size_t r = iconv(cd, &in_cursor, &in_bytes, &out_cursor, &out_left);
    iconv_close(cd);
    *written = out_bytes - out_left;
    // A positive result counts inexact conversions and is no failure.
    return (r == static_cast<std::size_t>(-1) || in_bytes != 0) ? 1 : 0;
}

}  // namespace

// dst needs length + 1 units: the output is capped at length units and the terminator follows. On
// failure dst still holds the converted start, terminated.
int to_utf16(char16_t* dst, const char* text, std::size_t length)
{
    std::size_t written = 0;
    // Little-endian without a byte-order mark is the memory order of the units.
    const int r = convert("UTF-16LE", kTextCodePage, text, length, reinterpret_cast<char*>(dst), 2 * length, &written);
    dst[written / 2] = 0;
    return r;
}

// dst needs size + 1 bytes, because a full conversion puts the terminator at dst[size]. Text
// beyond 1,023 units is dropped without changing the result.
int from_utf16(char* dst, const char16_t* text, std::size_t size)
{
    if (dst == nullptr || text == nullptr || size == 0) return 1;
    std::size_t units = wstr_len(text);
    // The input is the text's own length, never the output size, so nothing past the text is read.
    if (units > kWorkUnits - 1) units = kWorkUnits - 1;
    char16_t work[kWorkUnits];
    std::memcpy(work, text, units * sizeof(char16_t));
    std::size_t written = 0;
    const int r = convert(kTextCodePageOut, "UTF-16LE", reinterpret_cast<const char*>(work), units * 2, dst, size, &written);
    dst[written] = '\0';
    dst[size] = '\0';
    return r;
}

// Each sequence yields one unit, so length + 1 units are enough. C3 A9 gives 3 from the lead, then
// (3 << 6) | 0x29 = 0xE9.
void utf8_to_utf16(char16_t* dst, const char* text, std::size_t length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    std::size_t out = 0;
    while (i < length) {
        const unsigned lead = p[i];
        std::size_t extra = 0;
        unsigned code = lead;
        if (lead >= 0xF0) {
            extra = 3;
            code = lead & 0x07;
        } else if (lead >= 0xE0) {
            extra = 2;
            code = lead & 0x0F;
        } else if (lead >= 0xC0) {
            extra = 1;
            code = lead & 0x1F;
        }
        ++i;
        // A sequence cut off by the end keeps the bits that are there; nothing past length is read.
        for (std::size_t k = 0; k < extra && i < length; ++k, ++i) code = (code << 6) | (p[i] & 0x3F);
        dst[out++] = static_cast<char16_t>(code & 0xFFFF);
    }
    dst[out] = 0;
}

std::size_t wstr_len(const char16_t* text)
{
    if (text == nullptr) return 0;
    std::size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

// An empty or null pattern matches at the start of text. The comparison cannot run past the end,
// since the terminator differs from every pattern unit.
const char16_t* wstr_find(const char16_t* text, const char16_t* pattern)
{
    const std::size_t n = wstr_len(pattern);
    for (const char16_t* p = text; ; ++p) {
        std::size_t k = 0;
        while (k < n && p[k] == pattern[k]) ++k;
        if (k == n) return p;
        if (*p == 0) return nullptr;
    }
}

// Tells only equal (0) from different (1); it gives no sort order.
int wstr_differ(const char16_t* a, const char16_t* b)
{
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b ? 0 : 1;
}

// dst must have room for both texts and the terminator, and text must not overlap it, as memcpy is
// used.
void wstr_append(char16_t* dst, const char16_t* text)
{
    char16_t* end = dst + wstr_len(dst);
    const std::size_t n = wstr_len(text);
    std::memcpy(end, text, n * sizeof(char16_t));
    end[n] = 0;
}

static bool is_delimiter(char16_t unit, const char16_t* delimiters)
{
    for (const char16_t* d = delimiters; *d != 0; ++d)
        if (*d == unit) return true;
    return false;
}

// Cuts tokens in place by overwriting the delimiter after each one. Runs of delimiters count as
// one, so "a,,b" gives "a" and "b", never an empty token. Pass the text first, then null with the
// same state; after the last token state becomes null, and further calls return null.
char16_t* wstr_tok(char16_t* text, const char16_t* delimiters, char16_t** state)
{
    char16_t* p = text != nullptr ? text : *state;
    if (p == nullptr) return nullptr;
    while (*p != 0 && is_delimiter(*p, delimiters)) ++p;
    if (*p == 0) {
        *state = nullptr;
        return nullptr;
    }
    char16_t* token = p;
    while (*p != 0 && !is_delimiter(*p, delimiters)) ++p;
    if (*p != 0) {
        *p = 0;
        *state = p + 1;
    } else {
        *state = p;
    }
    return token;
}

// All callers share one state, so starting a second text loses the place in the first.
char16_t* wstr_tok_shared(char16_t* text, const char16_t* delimiters)
{
    static char16_t* shared_state = nullptr;
    return wstr_tok(text, delimiters, &shared_state);
}

// The end is cut in place, but the start is skipped by returning a later pointer, so an owner must
// keep the original one. Leading line breaks stay.
char16_t* wstr_trim(char16_t* text)
{
    std::size_t n = wstr_len(text);
    while (n > 0 && (text[n - 1] == u'\t' || text[n - 1] == u'\n' || text[n - 1] == u'\r' || text[n - 1] == u' '))
        text[--n] = 0;
    while (*text == u' ' || *text == u'\t') ++text;
    return text;
}

// ASCII letters and digits only; accented letters give 0.
int is_alnum16(char16_t unit)
{
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9');
}

// Converts an 8-bit argument into a zero-filled work buffer, cut to 1,023 units.
static void narrow_to_work(const char* text, char16_t (&work)[kWorkUnits])
{
    std::memset(work, 0, sizeof(work));
    std::size_t n = std::strlen(text);
    if (n > kWorkUnits - 1) n = kWorkUnits - 1;
    to_utf16(work, text, n);
}

// pattern must not be null, and only its first 1,023 bytes are searched for.
const char16_t* wstr_find_narrow(const char16_t* text, const char* pattern)
{
    char16_t work[kWorkUnits];
    narrow_to_work(pattern, work);
    return wstr_find(text, work);
}

void wstr_append_narrow(char16_t* dst, const char* text)
{
    if (text == nullptr || text[0] == '\0') return;
    char16_t work[kWorkUnits];
    narrow_to_work(text, work);
    wstr_append(dst, work);
}

void find_url16(const char16_t* text, int* start, int* end)
{
    const char16_t* found = wstr_find(text, u"http://");
    if (found == nullptr) found = wstr_find(text, u"www.");
    if (found == nullptr) {
        *start = -1;
        // end is left untouched here, so callers must test start first.
        return;
    }
    *start = static_cast<int>(found - text);
    const char16_t* p = found;
    while (*p != 0 && *p != u' ') ++p;
    // Only a space ends the address; a tab or line feed counts as part of it.
    if (*p == u' ') {
        *end = static_cast<int>(p - text) - 1;
    } else {
        *end = static_cast<int>(wstr_len(text)) - 1;
    }
}
