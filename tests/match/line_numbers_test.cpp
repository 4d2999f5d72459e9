/*
 * Pins down how numbers are read from text lines and from binary blocks. The text readers stop at
 * the first thing they cannot use and return either how many numbers they stored or where reading
 * stopped, so a caller can go on from there. Blocks are little-endian 32-bit words, a count
 * followed by values in millionths, and the count is checked against the bytes really present. The
 * tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "match/lines/line_numbers.h"

namespace {

// Writes the bytes lowest first whatever the machine's own order, so the readers are tested
// against a fixed layout.
std::vector<unsigned char> make_block(const std::vector<int32_t>& words)
{
    std::vector<unsigned char> bytes;
    for (int32_t w : words) {
        const uint32_t u = static_cast<uint32_t>(w);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(u >> (8 * i)));
    }
    return bytes;
}

TEST(LineNumbers, IntListStopsAtLineEndAndCount)
{
    int out[8] = {};
    // The line end closes the list, so 4 and 5 are not read. In the calls below the limit of 2 and
    // the x end it in the same way.
    EXPECT_EQ(parse_int_list(" 1 2 -3\n 4 5", 8, out), 3);
    EXPECT_EQ(out[2], -3);
    EXPECT_EQ(parse_int_list("1 2 3 4 5", 2, out), 2);
    EXPECT_EQ(parse_int_list("7 x 8", 8, out), 1);
    EXPECT_EQ(parse_int_list("", 8, out), 0);
    // A number too large for an int still counts as read and is held at the largest int.
    EXPECT_EQ(parse_int_list("99999999999999999999", 1, out), 1);
    EXPECT_EQ(out[0], 2147483647);
}

TEST(LineNumbers, PairsCountOnlyCompleteOnes)
{
    int out[6] = {};
    // Five numbers make two whole pairs, and the single 5 left over is not counted.
    EXPECT_EQ(parse_int_pairs(" 3 1 4 2 5", 3, out), 2);
    EXPECT_EQ(out[3], 2);
    EXPECT_EQ(parse_int_pairs(" 3 1 4 2 5 6 7 8", 3, out), 3);
}

TEST(LineNumbers, DoublesRefuseNonFiniteValues)
{
    double out[4] = {9, 9, 9, 9};
    EXPECT_EQ(parse_double_list(" 1.5 nan 2", 4, out), 1);
    // 1e999 is too large for a double and would become infinity, so it ends the list like a
    // written nan or inf.
    EXPECT_EQ(parse_double_list(" 1e999 2", 4, out), 0);
    EXPECT_EQ(parse_double_list(" inf", 4, out), 0);
    float f[2];
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38. The range is
    // therefore that of the target type.
    EXPECT_EQ(parse_float_list(" 0.25 1e39", 2, f), 1);
    EXPECT_FLOAT_EQ(f[0], 0.25f);
}

TEST(LineNumbers, TriplesAndQuadsKeepAPartialGroup)
{
    double out[8] = {};
    // The result counts numbers, not groups: 5 is one full triple and two thirds of the next. The
    // limit does count groups, so two quads stop at 8.
    EXPECT_EQ(parse_double_triples(" 1 2 3 4 5", 2, out), 5);
    EXPECT_EQ(out[4], 5);
    EXPECT_EQ(parse_double_quads(" 1 2 3 4 5 6 7 8 9", 2, out), 8);
}

TEST(LineNumbers, DoublesNChainsAcrossLines)
{
    double out[3] = {};
    const char* text = " 1 2\n3 4";
    // Unlike the list readers, this one passes over the line end to find its third number. The
    // returned pointer stands right behind it, ready for the next call.
    const char* rest = parse_doubles_n(text, 3, out);
    EXPECT_EQ(out[2], 3);
    EXPECT_STREQ(rest, " 4");
}

struct TokenCase {
    const char* text;
    bool failed;
    int value;
    const char* rest;
};

class IntToken : public ::testing::TestWithParam<TokenCase> {};

TEST_P(IntToken, ReadsWithAutomaticBase)
{
    bool failed = false;
    // A value no case expects, so a reader that reports success without storing anything is
    // caught.
    int value = -99;
    const char* rest = read_int_token(GetParam().text, &value, &failed);
    EXPECT_EQ(failed, GetParam().failed);
    if (!GetParam().failed) {
        EXPECT_EQ(value, GetParam().value);
    }
    EXPECT_STREQ(rest, GetParam().rest);
}

// The prefix picks the base: 0x1 is 1 and 010 is octal 8. After a number, whatever is attached to
// it and the blanks that follow are skipped, so "-3;x y" leaves "y". On failure only leading
// blanks are skipped, and a line end is never crossed.
INSTANTIATE_TEST_SUITE_P(Tokens, IntToken,
                         ::testing::Values(TokenCase{"12 rest", false, 12, "rest"},
                                           TokenCase{"  0x1;", false, 1, ""},
                                           TokenCase{"010;", false, 8, ""},
                                           TokenCase{"-3;x y", false, -3, "y"},
                                           TokenCase{"  x1;", true, 0, "x1;"},
                                           TokenCase{"", true, 0, ""},
                                           TokenCase{" \n5", true, 0, "\n5"}));

TEST(LineNumbers, FloatToken)
{
    bool failed = false;
    float v = 0;
    EXPECT_STREQ(read_float_token(" 2.5  next", &v, &failed), "next");
    EXPECT_FALSE(failed);
    EXPECT_FLOAT_EQ(v, 2.5f);
    read_float_token("nan", &v, &failed);
    EXPECT_TRUE(failed);
}

TEST(MicroUnits, BlockOfTriplesDecodes)
{
    // The offset of half a million makes the first value negative: -500000 gives -0.5. The last is
    // 62000000 - 500000, which gives 61.5.
    std::vector<int32_t> words = {64};
    for (int i = 0; i < 63; ++i) words.push_back(i * 1000000 - 500000);
    const auto block = make_block(words);
    double out[21][3] = {};
    EXPECT_EQ(unpack_micro_triples(block.data(), block.size(), out, 21), 63);
    EXPECT_DOUBLE_EQ(out[0][0], -0.5);
    EXPECT_DOUBLE_EQ(out[20][2], 61.5);
}

TEST(MicroUnits, LengthIsBoundedByBytesAndTarget)
{
    // 16 bytes hold four words, one of them the count, so at most 3 values exist whatever the
    // count says. The target of 2 below then cuts that further.
    const auto lying = make_block({1000, 1, 2, 3});   // says 1000 words, holds 4
    EXPECT_EQ(block_value_count(lying.data(), lying.size()), 3);
    double out[2] = {};
    EXPECT_EQ(unpack_micro_values(lying.data(), lying.size(), out, 2), 2);
    const auto negative = make_block({-5, 1, 2});
    EXPECT_EQ(block_value_count(negative.data(), negative.size()), 0);
    const auto zero = make_block({0});
    EXPECT_EQ(block_value_count(zero.data(), zero.size()), 0);
    EXPECT_EQ(block_value_count(nullptr, 0), 0);
    const auto little = make_block({2, -1});
    EXPECT_EQ(block_word(little.data(), 1), -1);
}

TEST(MicroUnits, EnvStateAndToMicro)
{
    double v[13];
    // Each value equals its index, so the checks show the order: position from 0, quaternion from
    // 3, angular velocity from 7 and linear velocity from 10.
    for (int i = 0; i < 13; ++i) v[i] = i;
    double pos[3], quat[4], ang[3], lin[3];
    unpack_env_state(v, pos, quat, ang, lin);
    EXPECT_EQ(pos[2], 2);
    EXPECT_EQ(quat[0], 3);
    EXPECT_EQ(ang[0], 7);
    EXPECT_EQ(lin[2], 12);
    EXPECT_EQ(to_micro(1.5), 1500000);
    // -1.9 millionths are cut towards zero to -1; rounding would give -2. Values beyond the int
    // range are held at its ends, and NaN becomes 0 because converting it directly is undefined.
    EXPECT_EQ(to_micro(-0.0000019), -1);
    EXPECT_EQ(to_micro(1e12), INT32_MAX);
    EXPECT_EQ(to_micro(-1e12), INT32_MIN);
    EXPECT_EQ(to_micro(NAN), 0);
}

}  // namespace
