// The line-command table as the protocol fixes it: every row's keyword in order, its replay and fourth columns
// and its flags; and replay lines dispatched through it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "match/lines/line_commands.h"
#include "match/lines/line_replay_handlers.h"
#include "match/turn/history_store.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "replay_test_support.h"

namespace {

// The columns hold only whether a handler is there, not which one, so the table can be compared
// without naming any handler function. Where the identity of a handler matters, the test checks it
// separately.
struct ExpectedRow {
    const char* keyword;
    bool network;   // the protocol has a handler in this column
    bool replay;
    // True allows a handler in this column but does not demand one; false requires the column to
    // be null.
    bool room_list;
    bool fourth;
    // Compared as a whole number, so an additional bit in a row counts as a difference too.
    int flags;
};

// A row's position is part of what is tested: TEX must be row 92 and GRADCOL1 row 39. A row too
// many does not compile; a missing one leaves a null keyword at the end, which fails the
// comparison of names.
constexpr ExpectedRow kExpected[kLineCommandCount] = {
    {"NEWGAME", true, true, true, false, 4},
    {"RUN", true, false, false, false, 4},
    {"TEAMS", true, true, false, false, 4},
    {"ENGAGE", true, true, false, false, 4},
    {"WIN", true, false, false, false, 4},
    {"WIN2", true, false, false, false, 4},
    {"ID", true, false, false, false, 4},
    {"CONNECT", true, false, false, false, 4},
    {"BOUT", true, true, false, false, 4},
    {"SPECS", true, false, false, false, 4},
    {"SAY", true, false, false, false, 4},
    {"QAT", true, true, false, false, 1},
    {"POS", true, true, false, false, 1},
    {"HINGEFMAX", true, true, false, false, 1},
    {"HINGEVEL", true, true, false, false, 1},
    {"ANGVEL", true, true, false, false, 1},
    {"LINVEL", true, true, false, false, 1},
    {"P_QAT", true, true, false, false, 9},
    {"P_POS", true, true, false, false, 9},
    {"P_ANGVEL", true, true, false, false, 9},
    {"P_LINVEL", true, true, false, false, 9},
    {"WORLD", true, false, false, false, 1},
    {"CRUSH", true, true, false, false, 1},
    {"FRACT", true, true, false, false, 1},
    {"WHISPER", true, false, false, false, 4},
    {"CENTERPRINT", true, false, false, false, 4},
    {"BREAK", true, false, false, false, 1},
    {"DISCL", true, false, false, false, 1},
    {"GRIP", true, true, false, false, 2},
    {"B_GRIP", true, false, false, false, 2},
    {"GRAB", true, true, false, false, 1},
    {"SIZE", true, false, false, false, 1},
    {"JOINT", true, true, false, false, 2},
    {"B_JOINT", true, false, false, false, 2},
    {"READY", true, false, false, false, 4},
    {"BATCH", true, false, false, false, 2},
    {"GAME", true, false, false, false, 4},
    {"LOST", true, false, false, false, 4},
    {"BODCOL", true, true, false, true, 4},
    {"GRADCOL1", true, true, false, true, 4},
    {"GRADCOL2", true, true, false, true, 4},
    {"JFORCE", true, false, false, false, 4},
    {"JRELAX", true, false, false, false, 4},
    {"JREPLAY", true, false, false, false, 4},
    {"TRAILCOL", true, true, false, true, 4},
    {"ITEM", true, true, false, true, 4},
    {"DECAL", true, true, false, true, 4},
    {"TEXT", true, true, false, true, 4},
    {"SIG", true, false, false, false, 4},
    {"BELTNAME", true, false, false, false, 4},
    {"GHOST", true, false, false, false, 4},
    {"MONEY", true, false, false, false, 4},
    {"TEXBODY", true, false, false, false, 4},
    {"BMAPBODY", true, false, false, false, 4},
    {"TEXJOINT", true, false, false, false, 4},
    {"BMAPJOINT", true, false, false, false, 4},
    {"TEXTRAIL", true, false, false, false, 4},
    {"TEXGROUND", true, false, false, false, 4},
    {"UGC", true, false, false, false, 4},
    {"ECHO", true, false, false, false, 4},
    {"ZELKADON", true, false, true, false, 4},
    {"SERVER", false, false, true, false, 4},
    {"DISCONNECT", true, false, false, false, 4},
    {"KICK", true, false, false, false, 4},
    {"FIGHT", false, true, false, false, 4},
    {"FIGHTNAME", false, true, false, false, 4},
    {"FRAME", true, true, false, false, 4},
    {"AUTHOR", false, true, false, false, 4},
    {"VERSION", false, true, false, false, 4},
    {"INFO", true, false, true, false, 4},
    {"CLIENTS", true, false, true, false, 4},
    {"FORWARD", true, false, false, false, 4},
    {"DESC", false, false, true, false, 4},
    {"EMOTE", true, true, false, false, 4},
    {"SHOUT", true, false, false, false, 4},
    {"CAM", false, true, false, false, 4},
    {"FLAME0", true, false, false, false, 4},
    {"FLAME1", true, false, false, false, 4},
    {"FLAME2", true, false, false, false, 4},
    {"FLAME3", true, false, false, false, 4},
    {"FLAME4", true, false, false, false, 4},
    {"P_ENV", true, true, false, false, 9},
    {"EPOS", false, true, false, false, 1},
    {"EQAT", false, true, false, false, 1},
    {"EANGVEL", false, true, false, false, 1},
    {"ELINVEL", false, true, false, false, 1},
    {"ANNOUNCE", true, false, false, false, 4},
    {"RPG_STRENGTH", true, true, false, false, 4},
    {"RPG_SPEED", true, true, false, false, 4},
    {"RPG_DM_THRESH", true, true, false, false, 4},
    {"RPG", true, true, false, false, 4},
    {"ZELKLOBBY", true, false, false, false, 4},
    {"TEX", true, false, false, false, 4},
};

// Walks both tables in step, then looks at what a row by row comparison cannot show: the end mark,
// the handlers shared between columns, and the lookup by name.
TEST(LineTable, EveryRowInItsFixedOrder)
{
    for (int i = 0; i < kLineCommandCount; ++i) {
        const LineCommand& row = line_commands[i];
        // Stops the test at a null keyword, because the strcmp calls further down would read
        // through it.
        ASSERT_NE(row.keyword, nullptr) << "row " << i;
        EXPECT_STREQ(row.keyword, kExpected[i].keyword) << "row " << i;
        EXPECT_EQ(row.replay != nullptr, kExpected[i].replay) << row.keyword;
        EXPECT_EQ(row.fourth != nullptr, kExpected[i].fourth) << row.keyword;
        EXPECT_EQ(row.flags, kExpected[i].flags) << row.keyword;
        // No handler where the protocol has none: such lines stay ignored in that mode. A game server's line
        // has its handler, but for the four that do nothing at all.
        const bool does_nothing = std::strcmp(row.keyword, "INFO") == 0 || std::strcmp(row.keyword, "TEXT") == 0 ||
                                  std::strcmp(row.keyword, "TEX") == 0 || std::strcmp(row.keyword, "ZELKLOBBY") == 0;
        // Two reasons for an empty network column: the protocol has no such line there, or the
        // line is one of the four without effect. Any other row must have a handler, so a keyword
        // cannot lose its handler unnoticed.
        if (!kExpected[i].network || does_nothing) {
            EXPECT_EQ(row.network, nullptr) << row.keyword;
        } else {
            EXPECT_NE(row.network, nullptr) << row.keyword;
        }
        if (!kExpected[i].room_list) {
            EXPECT_EQ(row.room_list, nullptr) << row.keyword;
        }
        if (row.fourth != nullptr) {
            // The fourth column repeats the row's replay handler, with one exception: GRADCOL2
            // uses the handler of row 39, GRADCOL1. That is why the customisation test below sends
            // GRADCOL2 in the fourth mode and finds GRADCOL1 in the log.
            const LineHandler same = std::strcmp(row.keyword, "GRADCOL2") == 0 ? line_commands[39].replay : row.replay;
            EXPECT_EQ(row.fourth, same) << row.keyword;
        }
    }
    // One more row follows the counted ones, with a null keyword as the end mark.
    EXPECT_EQ(line_commands[kLineCommandCount].keyword, nullptr);
    for (const char* shared : {"TEAMS", "ENGAGE", "RPG", "RPG_STRENGTH", "RPG_SPEED", "RPG_DM_THRESH", "BODCOL",
                               "GRADCOL1", "GRADCOL2", "TRAILCOL", "ITEM", "DECAL"}) {
        const LineCommand* row = find_line_command(line_commands, shared);
        // These lines mean the same from a server and from a replay, so both columns must hold the
        // very same function.
        EXPECT_EQ(row->network, row->replay) << shared;
    }
    // TEX is also the beginning of TEXT in row 47 and of TEXBODY in row 52, which both come
    // earlier. Finding row 92 shows that the whole keyword is compared and not just a prefix; the
    // lower-case lookup shows that case counts.
    EXPECT_EQ(find_line_command(line_commands, "TEX"), &line_commands[92]);
    EXPECT_EQ(find_line_command(line_commands, "tex"), nullptr);
}

class ReplayLines : public ::testing::Test {
protected:
    // The match must exist before the reader begins, and replay_mode is set between the two.
    // TearDown ends the reader again, so no staged state is left for the next test.
    void SetUp() override
    {
        start_recorded_match();
        get_client_state()->replay_mode = 1;   // as the reader sets it
        replay_reader_begin();
    }
    void TearDown() override { replay_reader_end(); }
    // Dispatches one line, in replay mode unless told otherwise. It uses the form of parse_cmd
    // without a length, so the text ends at its terminator. The pending byte must still be 0
    // afterwards, which is checked for each line sent this way.
    void line(const std::string& text, int mode = LINE_REPLAY)
    {
        unsigned char pending = 0;
        parse_cmd(mode, text.c_str(), &pending);
        EXPECT_EQ(pending, 0);
    }
};

TEST_F(ReplayLines, BodyLineWithoutItsValuesIsNotTaken)
{
    // Without a semicolon the line has no values: it holds no state, and no body is moved by it.
    line("POS 1\n");
    EXPECT_FALSE(get_history_entry(0)->flags[1] & HIST_POSITION);
    EXPECT_EQ(get_history_entry(0)->item_count[1], 0);
    std::string values;
    // Three values for each of 21 bodies, 63 in all. With them the same keyword sets the position
    // flag and counts as one item, where the line without values did neither.
    for (int b = 0; b < 21; ++b) values += " 1 2 3";
    line("POS 1;" + values + "\n");
    EXPECT_TRUE(get_history_entry(0)->flags[1] & HIST_POSITION);
    EXPECT_EQ(get_history_entry(0)->item_count[1], 1);
}

TEST_F(ReplayLines, HexIntegerSelectsThePlayer)
{
    // The number before the semicolon may be written in hex: 0x1 is player 1, whose joint 4 takes
    // state 1.
    line("JOINT 0x1; 4 1\n");
    EXPECT_EQ(get_history_entry(0)->joint_state[1][4], 1);
}

TEST_F(ReplayLines, PlayerIndexesOutsideTheMatchAreDropped)
{
    // Players 2, -1 and 5 are all outside a match of two. The item counts of both real players
    // must stay at 0, so a bad index is not moved onto a valid player either.
    line("JOINT 2; 4 1\n");
    line("POS -1; 1 2 3\n");
    line("EMOTE 5;x\n");
    for (int p = 0; p < 2; ++p) EXPECT_EQ(get_history_entry(0)->item_count[p], 0);
}

TEST_F(ReplayLines, TeamsAndEngageStageTheRulesForNewgame)
{
    // Player 0 goes into team 0 and player 1 into team 1. The ENGAGE line then gives player 1 a
    // position in fractions and a rotation in whole numbers. Both are only staged and wait for
    // NEWGAME.
    line("TEAMS 2;0 1\n");
    line("ENGAGE 1; 1.5 2 3 10 20 30\n");
    MatchRules* staged = replay_staged_rules();
    ASSERT_NE(staged, nullptr);
    EXPECT_EQ(staged->num_teams, 2);
    EXPECT_EQ(staged->team[1], 1);
    EXPECT_FLOAT_EQ(staged->engage_position[1][0], 1.5f);
    EXPECT_EQ(staged->engage_rotation[1][2], 30);
    // With the 9 taken as 0 both players are in team 0. num_teams becomes 1 although the line says
    // 2, so the count follows the teams in use.
    line("TEAMS 2;0 9\n");   // a team out of range counts as team 0
    EXPECT_EQ(replay_staged_rules()->num_teams, 1);
    // NEWGAME takes the staged rules over and leaves nothing staged, so they cannot leak into a
    // later match. Its first value, 300, becomes matchframes.
    line("NEWGAME 0;300 10 0 0 0 2 100 0 0 classic 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 0.0 0.0 -9.82 0 0\n");
    EXPECT_EQ(replay_staged_rules(), nullptr);
    EXPECT_EQ(get_match_rules()->matchframes, 300);
}

TEST_F(ReplayLines, AReactionTimeBeyondADayIsRefused)
{
    // The third value is the reaction time, here 9820000. It is refused and the rule reads 0
    // instead of being cut to some largest value.
    line("NEWGAME 0;500 10 9820000 0 0 2 100 0 0 classic 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 0.0 0.0 -9.82 0 0\n");
    EXPECT_EQ(get_match_rules()->reactiontime, 0);
}

TEST_F(ReplayLines, NamesTextsAndVersion)
{
    // Three words: the fight's name and the two players' names. The last has 80 characters and is
    // kept as 31.
    line("FIGHT 0; final zelk2 " + std::string(80, 'u') + "\n");
    EXPECT_STREQ(get_client_state()->fight_name, "final");
    EXPECT_STREQ(get_player(0)->name, "zelk2");
    EXPECT_EQ(std::strlen(get_player(1)->name), 31u);
    // Spaces before the text and the line end after it are removed, while the two spaces inside
    // the name stay.
    line("FIGHTNAME 0;   the  fight \r\n");
    EXPECT_STREQ(get_client_state()->fight_name, "the  fight");
    line("AUTHOR 0; me\n");
    EXPECT_STREQ(get_client_state()->author, "me");
    // The version is the number before the semicolon; nothing follows it.
    line("VERSION 3;\n");
    EXPECT_EQ(replay_file_version(), 3);
}

TEST_F(ReplayLines, RoleplayJointValuesGoToThePlayersDefinitions)
{
    // The values go to the joints in order from joint 0, so joint 19 gets the twentieth value, 20.
    // Two more follow in the line.
    line("RPG_STRENGTH 1; 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22\n");
    EXPECT_FLOAT_EQ(get_world_def()->joint_defs[1][19].strength, 20);
    // A short line is enough: the 60 in second place goes to joint 1.
    line("RPG_DM_THRESH 0; 50 60\n");
    EXPECT_EQ(get_world_def()->joint_defs[0][1].dm_threshold, 60);
    line("RPG_SPEED 4; 1 2\n");   // no such player: nothing
}

TEST_F(ReplayLines, GrabRecordsAreBoundedBySelector)
{
    // The third value selects the record, so this one is fetched with 3. The values 1, 2 and 4
    // around it become a, b and d, and the last three are the point.
    line("GRAB 0; 1 2 3 4 0.5 0.25 0.125\n");
    const GrabRecord* g = get_grab_record(0, 3);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->used, 1);
    EXPECT_EQ(g->a, 1);
    EXPECT_EQ(g->b, 2);
    EXPECT_EQ(g->d, 4);
    EXPECT_DOUBLE_EQ(g->point[2], 0.125);
    // Selectors 9999 and -1 lie outside the records on either side. The lines store nothing, and
    // asking for record 9999 gives null.
    line("GRAB 0; 1 2 9999 4 0 0 0\n");
    line("GRAB 0; 1 2 -1 4 0 0 0\n");
    EXPECT_EQ(get_grab_record(0, 9999), nullptr);
}

TEST_F(ReplayLines, CustomisationLinesReachTheLooksInReplayAndFourthModes)
{
    line("BODCOL 1; 1 2 3\n");
    // Sent in the fourth mode, where GRADCOL2 runs the GRADCOL1 handler; the log below therefore
    // names GRADCOL1.
    line("GRADCOL2 0; 4\n", LINE_FOURTH);
    line("ITEM 7; x\n");   // no such player
    // Two entries for three lines, as player 7 does not exist. It stops the test on another count
    // because the next lines index into the list.
    ASSERT_EQ(replay_log().customs.size(), 2u);
    EXPECT_EQ(replay_log().customs[0], "BODCOL 1 1 2 3\n");
    EXPECT_EQ(replay_log().customs[1], "GRADCOL1 0 4\n");
}

TEST_F(ReplayLines, NetworkAndRoomOnlyKeywordsAreIgnoredInReplays)
{
    // Ignored has to mean silent as well. SERVER and SAY have no replay handler and FIGHT has no
    // network handler, yet all three are known keywords, so nothing may be written to the error
    // output.
    testing::internal::CaptureStderr();
    line("SERVER 0; 1.2.3.4 room\n");
    line("SAY 0; hi\n");
    line("FIGHT 0; a b c\n", LINE_NETWORK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
