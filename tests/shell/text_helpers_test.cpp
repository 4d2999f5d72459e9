/*
 * Checks the helpers for byte strings: bounded copying and formatting, trimming, replacing,
 * wrapping, splitting lists and clan tags, and cleaning names. Many of them change the text in
 * place, so the tests pass writable copies and compare what is left. The others write to a buffer
 * of given size, and small sizes show where the output stops and that it stays terminated.
 * format_temp and mask_text return text that the caller does not provide storage for.
 */
#include "shell/base/text_helpers.h"

#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

TEST(NStrncpyz, CutsAndAlwaysTerminates)
{
    char dst[4] = {'x', 'x', 'x', 'x'};
    n_strncpyz(dst, "abcdef", sizeof(dst));
    EXPECT_STREQ(dst, "abc");
    char one[1] = {'x'};
    n_strncpyz(one, "abc", 1);
    EXPECT_EQ(one[0], '\0');
    char keep[3] = {'k', '\0', '\0'};
    testing::internal::CaptureStderr();
    // With no room even for a terminator the destination must stay untouched; a null source, by
    // contrast, leaves an empty text. Both cases write a message to stderr.
    n_strncpyz(keep, "abc", 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "n_strncpyz: destsize < 1");
    EXPECT_EQ(keep[0], 'k');
    testing::internal::CaptureStderr();
    n_strncpyz(keep, nullptr, sizeof(keep));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "n_strncpyz: NULL src");
    EXPECT_STREQ(keep, "");
}

TEST(FormatTemp, TwoBuffersAlternate)
{
    const char* first = format_temp("%s-%i", "a", 1);
    const char* second = format_temp("%s", "b");
    EXPECT_STREQ(first, "a-1");
    EXPECT_STREQ(second, "b");
    const char* third = format_temp("c");
    // The third call reuses the first buffer and overwrites its text, so a result lasts only until
    // the second call after it.
    EXPECT_EQ(third, first);
    EXPECT_STREQ(first, "c");
    // The inner call takes one buffer and the outer call the other, so the argument is not
    // overwritten while it is being read.
    EXPECT_STREQ(format_temp("%s+%s", format_temp("x"), "y"), "x+y");
}

struct TrimCase {
    const char* input;
    const char* trimmed;
    const char* trimmed_quotes;
};

static void PrintTo(const TrimCase& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class Trim : public testing::TestWithParam<TrimCase> {};

TEST_P(Trim, BothForms)
{
    // Two copies, because both functions trim in place and the second must see the original input.
    std::string a = GetParam().input, b = GetParam().input;
    EXPECT_STREQ(text_trim(a.data()), GetParam().trimmed);
    EXPECT_STREQ(text_trim_quotes(b.data()), GetParam().trimmed_quotes);
}

// The plain form removes only white space, so quotes stop it. The other form removes quotes and
// white space in any mix, which leaves nothing of the third input.
INSTANTIATE_TEST_SUITE_P(Cases, Trim, testing::Values(
    TrimCase{"  word \t\r\n", "word", "word"},
    TrimCase{"\t\"960\"\n", "\"960\"", "960"},
    TrimCase{"\"\"  \"", "\"\"  \"", ""},
    TrimCase{"", "", ""},
    TrimCase{"   ", "", ""}));

struct ReplaceCase {
    const char* text;
    const char* pattern;
    const char* replacement;
    std::size_t size;
    const char* expected;
    int result;
};

static void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << '"' << c.text << "\" size " << c.size; }

class Replace : public testing::TestWithParam<ReplaceCase> {};

TEST_P(Replace, Text)
{
    const ReplaceCase& c = GetParam();
    char dst[64];
    std::memset(dst, 'x', sizeof(dst));
    EXPECT_EQ(replace_text(dst, c.size, c.text, c.pattern, c.replacement), c.result);
    EXPECT_STREQ(dst, c.expected);
    // A case of size 64 uses the whole buffer and has no byte behind it to look at.
    if (c.size < sizeof(dst)) {
        EXPECT_EQ(dst[c.size], 'x');  // nothing written past size
    }
}

// The search goes on behind each replaced part: in aaa the first two letters become b and the last
// one stays. An empty pattern copies the text unchanged. With size 6, a%20b and the terminator
// fill the buffer, so the second blank fails; with size 4 even the first %20 does not fit behind
// a, and only a remains.
INSTANTIATE_TEST_SUITE_P(Cases, Replace, testing::Values(
    ReplaceCase{"no blanks", "#", "%20", 64, "no blanks", 0},
    ReplaceCase{"a b c", " ", "%20", 64, "a%20b%20c", 0},
    ReplaceCase{"aaa", "aa", "b", 64, "ba", 0},
    ReplaceCase{"x y", "", "?", 64, "x y", 0},
    // Too small: the replacement is never cut in half, the result reports the failure.
    ReplaceCase{"a b c", " ", "%20", 6, "a%20b", 1},
    ReplaceCase{"a b c", " ", "%20", 4, "a", 1}));

TEST(WrapText, BlanksAfterWidthBecomeLineFeeds)
{
    char dst[64];
    // The blank after abcd comes when four characters have been counted, more than 3, so it
    // becomes a line feed and the count starts again. Words are never split, which is why lines
    // can be longer than the width.
    wrap_text("abcd efgh ijkl", 3, dst, sizeof(dst));
    EXPECT_STREQ(dst, "abcd\nefgh\nijkl");
    wrap_text("ab cd\nef gh", 4, dst, sizeof(dst));
    EXPECT_STREQ(dst, "ab cd\nef\ngh");  // the line feed in the text does not restart the count
    wrap_text("", 3, dst, sizeof(dst));
    EXPECT_STREQ(dst, "");
    wrap_text("abcdefgh", 3, dst, 5);
    EXPECT_STREQ(dst, "abcd");
}

TEST(SplitTabList, FieldsAndEmptyEnd)
{
    // One cell more than the maximum passed below, because the closing empty cell may come after
    // three full ones.
    TabCell cells[4];
    std::memset(cells, 'x', sizeof(cells));
    // The count includes the empty cell that ends the list, so two fields give 3. An empty line
    // gives 0 and still empties the first cell.
    EXPECT_EQ(split_tab_list("a\tb\n", cells, 3), 3);
    EXPECT_STREQ(cells[0], "a");
    EXPECT_STREQ(cells[1], "b");
    EXPECT_STREQ(cells[2], "");
    EXPECT_EQ(split_tab_list("", cells, 3), 0);
    EXPECT_STREQ(cells[0], "");
    EXPECT_EQ(split_tab_list("\n", cells, 3), 0);
    // More fields than cells: max fields, the spare cell empty.
    EXPECT_EQ(split_tab_list("1\t2\t3\t4\t5", cells, 3), 4);
    EXPECT_STREQ(cells[2], "3");
    EXPECT_STREQ(cells[3], "");
    // A field longer than a cell is cut to 31 characters.
    const std::string longer(40, 'n');
    EXPECT_EQ(split_tab_list(longer.c_str(), cells, 3), 2);
    EXPECT_EQ(std::strlen(cells[0]), 31u);
}

struct ClanCase {
    const char* text;
    const char* stripped;
    const char* clan;
    const char* name;
};

static void PrintTo(const ClanCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class Clan : public testing::TestWithParam<ClanCase> {};

TEST_P(Clan, StripAndSplit)
{
    const ClanCase& c = GetParam();
    // strip_clan_tag works in place and gets a copy, so that split_clan_name below reads the
    // unchanged text.
    std::string t = c.text;
    strip_clan_tag(t.data());
    EXPECT_STREQ(t.c_str(), c.stripped);
    char clan[32], name[32];
    split_clan_name(c.text, sizeof(clan), clan, name);
    EXPECT_STREQ(clan, c.clan);
    EXPECT_STREQ(name, c.name);
}

// A tag counts only with text between its brackets and a name behind it; otherwise the whole text
// is the name. For a tag in the middle the two functions differ: x[t]y is stripped to xy, but the
// split name is only the y behind the bracket.
INSTANTIATE_TEST_SUITE_P(Cases, Clan, testing::Values(
    ClanCase{"[abc]Fighter", "Fighter", "abc", "Fighter"},
    ClanCase{"[]Fighter", "[]Fighter", "", "[]Fighter"},
    ClanCase{"[abc]", "[abc]", "", "[abc]"},
    ClanCase{"Fighter", "Fighter", "", "Fighter"},
    ClanCase{"a]b[c]d", "a]b[c]d", "", "a]b[c]d"},
    ClanCase{"x[t]y", "xy", "t", "y"}));

TEST(SplitClanName, LowerAndCut)
{
    char clan[4], name[4];
    // The one size holds for both buffers, so each gets three characters. Only the name is put in
    // lower case.
    split_clan_name_lower("[ABCDE]NaMeLong", sizeof(clan), clan, name);
    EXPECT_STREQ(clan, "ABC");
    EXPECT_STREQ(name, "nam");
}

TEST(MaskText, OnePerCharacterCapped)
{
    EXPECT_STREQ(mask_text("secret", '*'), "******");
    EXPECT_STREQ(mask_text(nullptr, '*'), "");
    const std::string longer(300, 'p');
    EXPECT_EQ(std::strlen(mask_text(longer.c_str(), '*')), 127u);
}

TEST(TextCase, AsciiOnly)
{
    // E9 is a letter in Windows-1252, but bytes outside ASCII have to stay the same in both
    // directions.
    char t[] = "Ab\xe9Z9";
    text_upper(t);
    EXPECT_STREQ(t, "AB\xe9Z9");
    text_lower(t);
    EXPECT_STREQ(t, "ab\xe9z9");
}

TEST(CutTail, OnlyWhenLongEnough)
{
    char t[] = "name.rpl";
    EXPECT_EQ(cut_tail(t, 4), 1);
    EXPECT_STREQ(t, "name");
    EXPECT_EQ(cut_tail(t, 5), 0);
    EXPECT_STREQ(t, "name");
    // Long texts: the length is not counted modulo 256.
    std::string longer(300, 'a');
    // 300 modulo 256 is 44, less than the 100 to cut, so a length kept in one byte would refuse
    // this call.
    EXPECT_EQ(cut_tail(longer.data(), 100), 1);
    EXPECT_EQ(std::strlen(longer.c_str()), 200u);
}

TEST(SanitizeNick, DropsRefusedCharacters)
{
    char t[] = "my.nick name~!/\\*&|+':;<>ok";
    // The kept characters move together in place; dots and blanks are dropped as well as the
    // signs.
    sanitize_nick(t);
    EXPECT_STREQ(t, "mynicknameok");
}

TEST(JoinInts, BlankSeparatedAndBounded)
{
    char buffer[16];
    const int values[] = {1, 2, 3};
    // Returns the length of the text without its terminator.
    EXPECT_EQ(join_ints(buffer, sizeof(buffer), values, 3), 5);
    EXPECT_STREQ(buffer, "1 2 3");
    EXPECT_EQ(join_ints(buffer, sizeof(buffer), values, 0), 0);
    EXPECT_STREQ(buffer, "");
    const int big[] = {123456, 654321, 999};
    // The second number would need 6 + 1 + 6 characters and a terminator, 14 bytes. Joining stops
    // there without writing part of it, and 999 is not tried although it would fit.
    EXPECT_EQ(join_ints(buffer, 12, big, 3), 6);
    EXPECT_STREQ(buffer, "123456");
}
