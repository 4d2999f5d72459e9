// Game-server lines that write the match records, dispatched as the server link dispatches them.
#include <gtest/gtest.h>

#include <string>

#include "match/lines/line_commands.h"
#include "match/world/match_end.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "replay_test_support.h"

namespace {

// Builds a block as it travels: four bytes per value, lowest first, so 64 becomes 40 00 00 00 in
// hex. The cast to unsigned keeps the shift of a negative value from dragging its sign along.
std::string words(const std::vector<int32_t>& values)
{
    std::string b;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
    return b;
}

// Each test starts from a new recorded match. Announced breaks are cleared separately, so that one
// test cannot see those of another.
class NetworkLines : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_recorded_match();
        clear_announced_breaks();
    }
    // For lines that are complete in themselves. It fails if the line asks for a block, which
    // would swallow the next one.
    void line(const std::string& text)
    {
        unsigned char pending = 0;
        parse_cmd(LINE_NETWORK, text.data(), text.size(), &pending);
        EXPECT_EQ(pending, 0);
    }
    // Sends a packed line and then its block with the same pending flag, which is what ties the
    // two calls together. The assertion stops before the block if the line was refused, as its
    // bytes would then be read as text.
    void packet(const std::string& text, const std::string& block)
    {
        unsigned char pending = 0;
        parse_cmd(LINE_NETWORK, text.data(), text.size(), &pending);
        ASSERT_EQ(pending, 1);
        parse_cmd(LINE_NETWORK, block.data(), block.size(), &pending);
        EXPECT_EQ(pending, 0);
    }
};

TEST_F(NetworkLines, BodyStateLinesFillTheReceivedState)
{
    std::string pos = "POS 1;";
    // Body b gets b as its first coordinate, so a shifted or dropped triple would show at body 20.
    for (int b = 0; b < 21; ++b) (pos += " ") += std::to_string(b) + " 0.5 0.25";
    line(pos + "\n");
    EXPECT_DOUBLE_EQ(get_player(1)->rx_position[20][0], 20);
    // Each kind of line sets its own bit: POS 8 and QAT 1 make 9, and LINVEL and ANGVEL together
    // make 6 for the other player.
    EXPECT_EQ(get_player(1)->rx_flags, 8);
    line("QAT 1\n");   // no arguments: nothing read, the flag still set
    EXPECT_EQ(get_player(1)->rx_flags, 9);
    line("LINVEL 0; 1 2 3\n");
    line("ANGVEL 0; 4 5 6\n");
    EXPECT_EQ(get_player(0)->rx_flags, 6);
    EXPECT_DOUBLE_EQ(get_player(0)->rx_angular_velocity[0][2], 6);
    // Nothing is expected of these two beyond the check in line(): they must be dropped without
    // touching memory outside the players.
    line("POS 2; 1 2 3\n");   // no such player in the match
    line("POS -1; 1 2 3\n");
}

TEST_F(NetworkLines, PackedPositionsGivePlayerOneItsTwentyOneBodies)
{
    // The first word counts itself, so 64 announces 63 values, three for each of 21 bodies. Values
    // are millionths: the last one, 62000000, arrives as 62.
    std::vector<int32_t> values = {64};
    for (int i = 0; i < 63; ++i) values.push_back(i * 1000000);
    packet("P_POS 1;\n", words(values));
    EXPECT_DOUBLE_EQ(get_player(1)->rx_position[20][2], 62);
    EXPECT_EQ(get_player(1)->rx_flags, 8);
    // A block longer than the target is cut at the target.
    std::vector<int32_t> big = {200};
    // 199 values are sent for 21 x 4 = 84 places. The last place is filled and the remaining 115
    // values are dropped.
    for (int i = 0; i < 199; ++i) big.push_back(1000000);
    packet("P_QAT 0;\n", words(big));
    EXPECT_DOUBLE_EQ(get_player(0)->rx_quaternion[20][3], 1);
}

// Reads the values back from the ODE joints themselves, which proves that they are applied on
// arrival and not just stored. The negative force must not reach hinge 2.
TEST_F(NetworkLines, HingeValuesActAtOnce)
{
    line("HINGEFMAX 0; 11 12 -5 14\n");
    EXPECT_DOUBLE_EQ(dJointGetHingeParam(get_player(0)->hinge[1], dParamFMax), 12);
    EXPECT_NE(dJointGetHingeParam(get_player(0)->hinge[2], dParamFMax), -5);
    line("HINGEVEL 0; 3.5\n");
    EXPECT_DOUBLE_EQ(dJointGetHingeParam(get_player(0)->hinge[0], dParamVel), 3.5);
    EXPECT_EQ(get_player(0)->rx_flags, 64 | 128);
}

TEST_F(NetworkLines, BreaksAreAnnouncedForTheirJointsOnly)
{
    // CRUSH and FRACT list joints, while BREAK gives a frame and then a joint. 40 and -2 are no
    // joints, yet the list goes on past them to 19.
    line("CRUSH 1; 3 40 -2 19\n");
    line("FRACT 1; 4\n");
    line("BREAK 0; 77 5\n");
    line("DISCL 0; 80 99\n");   // joint out of range
    EXPECT_EQ(get_announced_break(1, 3)->kind, 1);
    EXPECT_EQ(get_announced_break(1, 19)->kind, 1);
    EXPECT_EQ(get_announced_break(1, 4)->kind, 2);
    EXPECT_EQ(get_announced_break(0, 5)->frame, 77);
    EXPECT_EQ(get_player(1)->rx_flags, 16 | 256);
}

TEST_F(NetworkLines, WorldSessionAndSpeechLines)
{
    line("WORLD 0;\n");
    EXPECT_EQ(get_world()->server_flags, 1 | 2 | 4 | 8 | 16 | 256);
    line("ID 42;\n");
    EXPECT_EQ(get_my_client_id(), 42);
    line("READY 1;\n");
    EXPECT_EQ(get_player(1)->ready, 1);
    // The blanks around the text are removed and the 100 letters are cut to 31. No duration is
    // given, and 10000 is used.
    line("EMOTE 0;  " + std::string(100, 'a') + "  \r\n");
    EXPECT_EQ(get_player(0)->emote_shown, 1);
    EXPECT_EQ(std::string(get_player(0)->emote_text), std::string(31, 'a'));
    EXPECT_EQ(get_player(0)->emote_duration, 10000);
}

TEST_F(NetworkLines, EveryCustomisationLineReachesTheReceivedRecordOfItsPlayer)
{
    const char* keywords[] = {"BODCOL", "GRADCOL1", "GRADCOL2", "JFORCE", "JRELAX", "JREPLAY", "TRAILCOL", "ITEM",
                              "DECAL", "SIG", "BELTNAME", "TEXBODY", "BMAPBODY", "TEXJOINT", "BMAPJOINT",
                              "TEXTRAIL", "TEXGROUND", "FLAME0", "FLAME1", "FLAME2", "FLAME3", "FLAME4"};
    for (const char* keyword : keywords) {
        SCOPED_TRACE(keyword);
        // Cleared for every keyword, so that the count below covers only its own three lines, of
        // which just the one for player 1 may arrive.
        replay_log().customs.clear();
        line(std::string(keyword) + " 1;0 5\n");
        // Only two received records exist: other player numbers are dropped here.
        line(std::string(keyword) + " 2;0 5\n");
        line(std::string(keyword) + " -1;0 5\n");
        ASSERT_EQ(replay_log().customs.size(), 1u);
        // The log writes the player number and the arguments with nothing between them: player 1
        // and "0 5\n" read as "10 5\n", not as player ten.
        EXPECT_EQ(replay_log().customs[0], std::string(keyword) + " 10 5\n");
    }
    // A game server's TEXT line does nothing; TEXT comes only from replays and item files.
    replay_log().customs.clear();
    line("TEXT 1;0 0 0 0 0 0 hi\n");
    EXPECT_TRUE(replay_log().customs.empty());
}

}  // namespace
