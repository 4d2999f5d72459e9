/*
 * Checks the conversions between Windows-1252, UTF-8 and 16-bit text and the string helpers that
 * work on the 16-bit form. The conversions write into buffers of the caller, so the tests size
 * these with room for a terminator and look at cut, undefined and missing input. Table cases feed
 * the conversions and the link search, while the Wstr tests call the helpers directly. Results are
 * compared through units, which copies a terminated text into a string.
 */
#include "shell/base/text16.h"

#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// A null result turns into a readable text, so a failed search or token call shows up as a
// mismatch instead of crashing the test.
static std::u16string units(const char16_t* text) { return text == nullptr ? u"(null)" : std::u16string(text); }

struct ToUtf16Case {
    const char* text;
    std::u16string expected;
};

// Prints only the length, since the bytes are Windows-1252 and need not be valid UTF-8 for the
// test output.
static void PrintTo(const ToUtf16Case& c, std::ostream* os) { *os << std::strlen(c.text) << " bytes"; }

class ToUtf16 : public testing::TestWithParam<ToUtf16Case> {};

TEST_P(ToUtf16, Windows1252NotLocale)
{
    const std::size_t n = std::strlen(GetParam().text);
    // Windows-1252 gives one unit per byte, so n + 1 units hold the text and its terminator.
    std::u16string dst(n + 1, u'\0');
    EXPECT_EQ(to_utf16(dst.data(), GetParam().text, n), 0);
    EXPECT_EQ(units(dst.c_str()), GetParam().expected);
}

// E9 keeps its value as U+00E9, but 80, 93 and 94 map to U+20AC, U+201C and U+201D, so widening
// the bytes alone would not do.
INSTANTIATE_TEST_SUITE_P(Cases, ToUtf16, testing::Values(
    ToUtf16Case{"", u""},
    ToUtf16Case{"abc", u"abc"},
    ToUtf16Case{"caf\xe9", u"caf\u00e9"},
    ToUtf16Case{"\x80 \x93q\x94", u"\u20ac \u201cq\u201d"}));

TEST(ToUtf16, UndefinedByteStopsThere)
{
    char16_t dst[8] = {};
    // 81 has no character in Windows-1252: the result is 1 and the text before it stays. The
    // literal is split because c and d would otherwise be read as part of the hex escape.
    EXPECT_EQ(to_utf16(dst, "ab\x81" "cd", 5), 1);
    EXPECT_EQ(units(dst), u"ab");
}

TEST(FromUtf16, RoundTripAndBounds)
{
    char dst[16];
    // The size counts characters without the terminator, hence one less than the buffer.
    EXPECT_EQ(from_utf16(dst, u"caf\u00e9 \u20ac", sizeof(dst) - 1), 0);
    EXPECT_STREQ(dst, "caf\xe9 \x80");
    // Output cut to size bytes, terminator at dst[size].
    char small[4];
    std::memset(small, 'x', sizeof(small));
    from_utf16(small, u"abcdef", 3);
    EXPECT_STREQ(small, "abc");
    // Not representable: iconv's transliteration.
    EXPECT_EQ(from_utf16(dst, u"a\u4e2db", sizeof(dst) - 1), 0);
    EXPECT_STREQ(dst, "a?b");
    // A size far larger than the text never reads past the text (AddressSanitizer watches).
    char16_t* heap = new char16_t[2]{u'z', 0};
    char big[2048];
    from_utf16(big, heap, sizeof(big) - 1);
    EXPECT_STREQ(big, "z");
    delete[] heap;
    char keep[4] = "kk";
    // A null text or a size of 0 returns 1 and leaves the destination as it was.
    EXPECT_EQ(from_utf16(keep, nullptr, 3), 1);
    EXPECT_EQ(from_utf16(keep, u"x", 0), 1);
    EXPECT_STREQ(keep, "kk");
}

struct Utf8Case {
    std::string bytes;
    std::u16string expected;
};

static void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.bytes.size() << " bytes"; }

class Utf8ToUtf16 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToUtf16, OneUnitPerSequence)
{
    const std::string& b = GetParam().bytes;
    // The filler is not zero, so a terminator that was not written would show as extra units at
    // the end.
    std::u16string dst(b.size() + 1, u'\x7777');
    utf8_to_utf16(dst.data(), b.data(), b.size());
    EXPECT_EQ(units(dst.c_str()), GetParam().expected);
}

// Each sequence gives one unit, so a code above FFFF keeps its low 16 bits: U+1F600 becomes F600.
// In the cut sequence E2 82 the lead gives 2 and the next byte 2, so 2 * 64 + 2 = 82 hex.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8ToUtf16, testing::Values(
    Utf8Case{"", u""},
    Utf8Case{"ab", u"ab"},
    Utf8Case{"\xc3\xa9", u"\u00e9"},
    Utf8Case{"\xe2\x82\xac", u"\u20ac"},
    Utf8Case{"\xf0\x9f\x98\x80", u"\uf600"},
    Utf8Case{"\x80z", u"\u0080z"},
    // Cut off by the end: the bits that are there, nothing read past the input.
    Utf8Case{"a\xe2\x82", u"a\u0082"}));

TEST(Wstr, LengthFindDiffer)
{
    EXPECT_EQ(wstr_len(nullptr), 0u);
    EXPECT_EQ(wstr_len(u"abc"), 3u);
    const char16_t* text = u"find the needle";
    EXPECT_EQ(wstr_find(text, u"needle"), text + 9);
    EXPECT_EQ(wstr_find(text, u""), text);
    EXPECT_EQ(wstr_find(text, u"needles"), nullptr);
    // The result only says whether the texts differ, not which one sorts first.
    EXPECT_EQ(wstr_differ(u"abc", u"abd"), 1);
    EXPECT_EQ(wstr_differ(u"", u""), 0);
    EXPECT_EQ(wstr_differ(u"ab", u"abc"), 1);
    EXPECT_EQ(wstr_differ(u"same", u"same"), 0);
}

TEST(Wstr, AppendAndNarrow)
{
    char16_t dst[32] = u"ab";
    wstr_append(dst, u"cd");
    EXPECT_EQ(units(dst), u"abcd");
    wstr_append_narrow(dst, "\xe9");
    EXPECT_EQ(units(dst), u"abcd\u00e9");
    wstr_append_narrow(dst, "");
    EXPECT_EQ(units(dst), u"abcd\u00e9");
    EXPECT_EQ(wstr_find_narrow(dst, "cd"), dst + 2);
}

TEST(Wstr, Tokens)
{
    char16_t text[] = u"  one, two,,three ";
    char16_t* state = nullptr;
    std::u16string got;
    // Runs of separators count as one, so no empty token appears between two and three. The text
    // is a writable array because each token is ended inside it, and state carries the position
    // from call to call.
    for (char16_t* t = wstr_tok(text, u" ,", &state); t != nullptr; t = wstr_tok(nullptr, u" ,", &state))
        got += std::u16string(t) + u"|";
    EXPECT_EQ(got, u"one|two|three|");
    char16_t only[] = u",,, ";
    EXPECT_EQ(wstr_tok(only, u" ,", &state), nullptr);
    EXPECT_EQ(state, nullptr);
    char16_t shared[] = u"a b";
    // This form keeps the position itself, so a null text continues the previous call and two
    // texts cannot be split in turns.
    EXPECT_EQ(units(wstr_tok_shared(shared, u" ")), u"a");
    EXPECT_EQ(units(wstr_tok_shared(nullptr, u" ")), u"b");
    EXPECT_EQ(wstr_tok_shared(nullptr, u" "), nullptr);
}

TEST(Wstr, TrimAndAlnum)
{
    char16_t text[] = u" \tword \r\n";
    EXPECT_EQ(units(wstr_trim(text)), u"word");
    char16_t empty[] = u"";
    EXPECT_EQ(units(wstr_trim(empty)), u"");
    EXPECT_EQ(is_alnum16(u'a'), 1);
    EXPECT_EQ(is_alnum16(u'Z'), 1);
    EXPECT_EQ(is_alnum16(u'5'), 1);
    EXPECT_EQ(is_alnum16(u'\u00e9'), 0);
    EXPECT_EQ(is_alnum16(u'_'), 0);
}

struct UrlCase {
    const char16_t* text;
    int start;
    int end;
};

static void PrintTo(const UrlCase& c, std::ostream* os) { *os << "start " << c.start; }

class FindUrl16 : public testing::TestWithParam<UrlCase> {};

TEST_P(FindUrl16, StartAndEnd)
{
    // The preset 99 shows what is left untouched: without a link start becomes -1 and end keeps
    // its old value.
    int start = 99, end = 99;
    find_url16(GetParam().text, &start, &end);
    EXPECT_EQ(start, GetParam().start);
    EXPECT_EQ(end, GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindUrl16, testing::Values(
    UrlCase{u"see www.x.org now", 4, 12},
    UrlCase{u"www.a.b then http://c.d", 13, 22},
    UrlCase{u"http://e.f", 0, 9},
    UrlCase{u"nothing here", -1, 99}));
