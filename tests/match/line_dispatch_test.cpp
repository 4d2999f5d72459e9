/*
 * Checks how a text line finds its handler by keyword and mode, and how a packed line makes the
 * next call carry raw bytes. The stub handlers write what they were given into the shared list
 * calls, which each test clears first and then compares, often together with stderr and the
 * pending flag. The caller keeps pending between calls: a packed line sets it to 1, and the
 * following call is then taken as the block and sets it back to 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/lines/line_commands.h"

namespace {

// Stub handlers that note which column ran, with what integer and arguments.
std::vector<std::string> calls;

// Writes one call as text, such as "net 0 1 [500\n]". The brackets make blanks and line ends
// visible at the edges, and the length is used because arguments may be raw bytes with zeros in
// them.
void note(const char* column, int zero, int value, const char* args, std::size_t length)
{
    calls.push_back(std::string(column) + " " + std::to_string(zero) + " " + std::to_string(value) + " [" +
                    std::string(args, length) + "]");
}
void net(int z, int v, const char* a, std::size_t n) { note("net", z, v, a, n); }
void rep(int z, int v, const char* a, std::size_t n) { note("rep", z, v, a, n); }
void room(int z, int v, const char* a, std::size_t n) { note("room", z, v, a, n); }
void fourth(int z, int v, const char* a, std::size_t n) { note("fourth", z, v, a, n); }

// The handler columns stand for network, replay, room list and fourth mode. A null handler means
// the line is known but ignored in that mode, without an error. The last row has no keyword and
// marks the end, since the table is passed without a count.
constexpr LineCommand kStubTable[] = {
    {"NEWGAME", net, rep, room, nullptr, kLineOther},
    {"SERVER", nullptr, nullptr, room, nullptr, kLineOther},
    {"FIGHT", nullptr, rep, nullptr, nullptr, kLineOther},
    {"POS", net, rep, nullptr, nullptr, kLineBodyState},
    {"P_POS", net, rep, nullptr, nullptr, kLineBodyState | kLinePacked},
    {"BODCOL", net, rep, nullptr, fourth, kLineOther},
    {nullptr, nullptr, nullptr, nullptr, nullptr, 0},
};

struct DispatchCase {
    int mode;
    const char* line;
    const char* call;    // "" when no handler runs
    const char* error;   // expected error stream
    int pending;
};

class Dispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, RoutesByMode)
{
    calls.clear();
    unsigned char pending = 0;
    // Capturing has to start before the call and end with GetCapturedStderr, or the message would
    // go to the real stream and be missed.
    testing::internal::CaptureStderr();
    const std::string line = GetParam().line;
    parse_cmd_in(kStubTable, GetParam().mode, line.data(), line.size(), &pending);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), GetParam().error);
    const std::string call = calls.empty() ? "" : calls[0];
    EXPECT_EQ(call, GetParam().call);
    EXPECT_EQ(pending, GetParam().pending);
}

// The handler gets everything after the first semicolon, line end included: "NEWGAME 0;500 10\n"
// gives value 0 and "500 10\n". A bad number or an unknown keyword prints an error, while a #
// line, an unknown mode such as 7 or an empty column is silent. P_POS runs nothing yet and only
// sets pending, and in the room list, where it has no handler, not even that.
INSTANTIATE_TEST_SUITE_P(
    Lines, Dispatch,
    ::testing::Values(
        DispatchCase{LINE_REPLAY, "NEWGAME 0;500 10\n", "rep 0 0 [500 10\n]", "", 0},
        DispatchCase{LINE_NETWORK, "NEWGAME 1;500\n", "net 0 1 [500\n]", "", 0},
        DispatchCase{LINE_ROOM_LIST, "NEWGAME 1;x", "room 0 1 [x]", "", 0},
        DispatchCase{LINE_FOURTH, "NEWGAME 1;x", "", "", 0},
        DispatchCase{LINE_FOURTH, "BODCOL 1; 2 3", "fourth 0 1 [ 2 3]", "", 0},
        DispatchCase{7, "NEWGAME 1;x", "", "", 0},
        DispatchCase{LINE_REPLAY, "NEWGAME x;500\n", "", "parse_cmd wrong start NEWGAME x;500\n", 0},
        DispatchCase{LINE_REPLAY, "NEWGAME\n", "", "parse_cmd wrong start NEWGAME\n", 0},
        DispatchCase{LINE_REPLAY, "BOGUS 1;\n", "", "parse_cmd no op found BOGUS 1;\n", 0},
        DispatchCase{LINE_REPLAY, "#POS 1; 1 2 3\n", "", "", 0},
        DispatchCase{LINE_REPLAY, "POS 1\n", "rep 0 1 []", "", 0},             // no semicolon: empty arguments
        DispatchCase{LINE_REPLAY, "POS 0x1; 1;2\n", "rep 0 1 [ 1;2\n]", "", 0}, // first semicolon only
        DispatchCase{LINE_NETWORK, "SERVER 0; a b\n", "", "", 0},
        DispatchCase{LINE_REPLAY, "SERVER 0; a b\n", "", "", 0},
        DispatchCase{LINE_NETWORK, "FIGHT 0; a b c\n", "", "", 0},
        DispatchCase{LINE_REPLAY, "P_POS 1;\n", "", "", 1},
        DispatchCase{LINE_ROOM_LIST, "P_POS 1;\n", "", "", 0}));

TEST(Dispatch, PackedLineHandsItsBlockToTheSameRow)
{
    calls.clear();
    unsigned char pending = 0;
    parse_cmd_in(kStubTable, LINE_REPLAY, "P_POS 1;\n", 9, &pending);
    ASSERT_EQ(pending, 1);
    // Two little-endian 32-bit words, 2 and 5. The block names neither keyword nor player, so both
    // must be carried over from the line before it.
    const char block[8] = {2, 0, 0, 0, 5, 0, 0, 0};
    parse_cmd_in(kStubTable, LINE_REPLAY, block, sizeof block, &pending);
    EXPECT_EQ(pending, 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].substr(0, 8), "rep 0 1 ");
    // Eight characters of prefix, two brackets and all 8 bytes of the block: the count word is
    // handed on too.
    EXPECT_EQ(calls[0].size(), 8u + 2 + 8);
}

TEST(Dispatch, BlockWithoutAPackedLineDoesNothing)
{
    calls.clear();
    unsigned char pending = 0;
    parse_cmd_in(kStubTable, LINE_REPLAY, "POS 1; 1\n", 9, &pending);
    pending = 1;   // a confused caller
    parse_cmd_in(kStubTable, LINE_REPLAY, "xxxx", 4, &pending);
    // The stray block is dropped but the flag is still cleared, so the next call is read as text
    // again.
    EXPECT_EQ(pending, 0);
    EXPECT_EQ(calls.size(), 1u);
}

TEST(Dispatch, OverlongAndHostileLinesNeverOverflow)
{
    calls.clear();
    unsigned char pending = 0;
    // "POS 1;" is 6 characters, and 6 + 2042 = 2048. One more character, added below, makes the
    // line too long: it is reported and no handler runs.
    std::string huge = "POS 1;" + std::string(2042, '1');   // exactly 2,048: still read
    parse_cmd_in(kStubTable, LINE_REPLAY, huge.data(), huge.size(), &pending);
    EXPECT_EQ(calls.size(), 1u);
    huge.push_back('1');
    testing::internal::CaptureStderr();
    parse_cmd_in(kStubTable, LINE_REPLAY, huge.data(), huge.size(), &pending);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("parse_cmd"), std::string::npos);
    EXPECT_EQ(calls.size(), 1u);
    // The length is given because the constructor would otherwise stop at the zero byte. The
    // reader does stop there: the handler sees "a" and not the b behind it.
    const std::string with_zero("POS 2;a\0b", 9);
    parse_cmd_in(kStubTable, LINE_REPLAY, with_zero.data(), with_zero.size(), &pending);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "rep 0 2 [a]");
    parse_cmd_in(kStubTable, LINE_REPLAY, "", 0, &pending);
    parse_cmd_in(kStubTable, LINE_REPLAY, nullptr, 5, &pending);
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace

namespace {

// Asks the same question as a real dispatch, but without a pending flag to change. Only a packed
// line with a readable number and a handler in this mode answers yes; the bad number and the
// unknown keyword answer no and print nothing.
TEST(Dispatch, DryRunTellsWhetherABlockFollowsWithoutCallingOrPrinting)
{
    calls.clear();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(line_wants_block(kStubTable, LINE_REPLAY, "P_POS 1;\n", 9));
    EXPECT_FALSE(line_wants_block(kStubTable, LINE_ROOM_LIST, "P_POS 1;\n", 9));
    EXPECT_FALSE(line_wants_block(kStubTable, LINE_REPLAY, "POS 1;\n", 7));
    EXPECT_FALSE(line_wants_block(kStubTable, LINE_REPLAY, "P_POS x;\n", 9));
    EXPECT_FALSE(line_wants_block(kStubTable, LINE_REPLAY, "NOPE 1;\n", 8));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(calls.empty());
}

}  // namespace
