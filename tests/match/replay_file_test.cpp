/*
 * Checks how recorded matches are written out as replay text and read back into the history store.
 * The fixture starts a new recorded match before each test; a test then either fills history
 * entries by hand and saves them, or passes hand-made text to the in-memory reader and looks at
 * the entries, player records and fake camera log. Two parameterised suites cover refused input: a
 * bad body-state line is dropped alone while reading goes on, but a truncated file or one without
 * a match is refused whole and must change nothing. History, players and RPG stats are global, so
 * the tests that load RPG values reset them at their end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "match/lines/replay_file.h"
#include "match/turn/history_store.h"
#include "match/turn/new_match.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "replay_test_support.h"

namespace {

// The reader refuses text that has no NEWGAME line, so every hand-made replay that is meant to be
// accepted carries this one.
const char* kNewgame =
    "NEWGAME 0;500 10 0 0 0 2 100 0 0 classic 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 0.000000 0.000000 -9.820000 0 0\n";

// The body goes after NEWGAME, so its FRAME lines fill the history of the match that line starts.
// The reader tests rely on the name uke for player 1.
std::string minimal_replay(const std::string& body) { return std::string("BOUT 0; zelk\nBOUT 1; uke\n") + kNewgame + body; }

class ReplayFile : public ::testing::Test {
protected:
    // Each test gets a fresh match, an emptied history and a reset camera log; nothing carries
    // over from the test before.
    void SetUp() override { start_recorded_match(); }

    // Saves and returns the text of the current history.
    std::string saved_text(const char* name)
    {
        const std::string path = replay_test_path(name);
        // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns a string.
        EXPECT_EQ(file_save_history(path.c_str(), 0), 0);
        return file_text(path);
    }
    // Hands over the bytes with their explicit size, so packed blocks that contain zero bytes
    // arrive whole. The result is the reader's own: 0 for a replay that was taken, 1 for one that
    // was refused.
    int read_text(const std::string& text)
    {
        return read_replay_bytes("test", reinterpret_cast<const unsigned char*>(text.data()), text.size());
    }
};

TEST_F(ReplayFile, HeaderComesFirstInItsOrderAndTextsAreLiteral)
{
    // The percent sequences would be expanded if a name or title were used as a printf format, so
    // getting them back unchanged shows they are written as plain data.
    std::strcpy(get_player(0)->name, "50%s%n");
    set_fight_name("my % fight");
    get_world()->winner_flags[0] = 0;
    // 12.9 is expected as 12 in the SCORE line: the fraction is cut off, not rounded to 13.
    get_player(1)->score = 12.9f;
    const std::string text = saved_text("header.rpl");
    // rfind with start position 0 can match only at the very beginning, which makes this a test
    // that the file starts with these lines in this order.
    EXPECT_EQ(text.rfind("#!/usr/bin/zelkadon\n#made with zelkadon-3.9-beta5\n#SCORE 0 12\n#WIN 0 50%s%n\n"
                         "VERSION 0\nFIGHTNAME 0; my % fight\nBOUT 0; 50%s%n\nBOUT 1; uke\nAUTHOR 0; \nNEWGAME 0;",
                         0),
              0u)
        << text.substr(0, 300);
}

TEST_F(ReplayFile, EntriesWriteOnlyWhatTheyHold)
{
    HistoryEntry* e = get_history_entry(0);
    e->frame = 30;
    e->item_count[0] = 1;
    e->joint_state[0][4] = 3;   // only joint states: a JOINT line and no POS line
    HistoryEntry* empty = get_history_entry(1);
    empty->frame = 40;           // no player has data: nothing at all
    // The index counts the stored entries. With 2, slots 0 and 1 both fall in the saved range, so
    // the empty entry is left out because it holds nothing and not because it was out of reach.
    get_world()->history_index = 2;
    const std::string text = saved_text("entries.rpl");
    // The four numbers after the frame are the two injuries and then the two scores. "4 3" means
    // joint 4 in state 3.
    EXPECT_NE(text.find("FRAME 30; 0 0 0 0\nJOINT 0; 4 3\n"), std::string::npos);
    EXPECT_EQ(text.find("POS "), std::string::npos);
    EXPECT_EQ(text.find("FRAME 40"), std::string::npos);
    EXPECT_EQ(text.find("CAM "), std::string::npos);
}

TEST_F(ReplayFile, AllStoredTurnsAreWritten)
{
    for (int i = 0; i < kHistorySize; ++i) {
        HistoryEntry* e = get_history_entry(i);
        e->frame = i;
        e->item_count[1] = 1;
        e->joint_state[1][0] = 1;
    }
    // A full store has an index one past the last slot, so the writer must still include slot 255.
    get_world()->history_index = kHistorySize;
    const std::string text = saved_text("all.rpl");
    std::size_t frames = 0;
    // The leading newline counts only lines that start with FRAME, and p + 1 steps past each hit
    // so that it is counted once.
    for (std::size_t p = text.find("\nFRAME "); p != std::string::npos; p = text.find("\nFRAME ", p + 1)) ++frames;
    EXPECT_EQ(frames, 256u);
}

TEST_F(ReplayFile, CameraKeyframesOnlyWithASecondKeyframe)
{
    get_history_entry(0)->item_count[0] = 0;
    get_world()->history_index = 0;
    // With one keyframe logged, the fake host answers slot 1 with a default CameraKey, and the
    // writer must then leave out the first one as well.
    replay_log().keys.push_back({0, {1, 2, 3}, {4, 5, 6}});
    EXPECT_EQ(saved_text("cam1.rpl").find("CAM "), std::string::npos);
    replay_log().keys.push_back({50, {1, 1, 1}, {2, 2, 2}});
    const std::string text = saved_text("cam2.rpl");
    // The target's three numbers come before the eye's three, which is also the order the reader
    // takes them in.
    EXPECT_NE(text.find("CAM 0; 1.00 2.00 3.00 4.00 5.00 6.00\nCAM 50; 1.00 1.00 1.00 2.00 2.00 2.00\n"),
              std::string::npos);
}

TEST_F(ReplayFile, ReaderFillsSlotsByFrame)
{
    // JOINT takes pairs: 1 4 and 19 2 are stored, 25 names no joint below 20, and 3 9 has a
    // refused state. A bad pair does not spoil the rest of its line. The second FRAME 10 goes back
    // to the same slot instead of opening a new one.
    ASSERT_EQ(read_text(minimal_replay("FRAME 10; 1 2 3 4\nJOINT 0; 1 4 19 2 25 1 3 9\nGRIP 1; 1 0\n"
                                       "FRAME 10; 1 2\nEMOTE 1;  hi there \r\nFRAME 30; 7 8\nFRACT 1; 3 21 -1 7\n"
                                       "CAM 12; 1 2 3 4 5 6\n")),
              0);
    // Three FRAME lines but two different frames, hence two entries.
    EXPECT_EQ(get_world()->history_index, 2);
    const HistoryEntry& a = *get_history_entry(0);
    EXPECT_EQ(a.frame, 10);
    EXPECT_FLOAT_EQ(a.injury[1], 2);
    EXPECT_FLOAT_EQ(a.score[0], 3);   // the second FRAME 10 line had no scores: they stay
    EXPECT_EQ(a.joint_state[0][1], 4);
    EXPECT_EQ(a.joint_state[0][19], 2);
    EXPECT_EQ(a.joint_state[0][3], 0);   // state 9 is refused
    EXPECT_EQ(a.grip_left[1], 1);
    // The blanks before the text and the space and carriage return after it are trimmed, while the
    // space between the words stays.
    EXPECT_STREQ(a.emote_text[1], "hi there");
    const HistoryEntry& b = *get_history_entry(1);
    EXPECT_EQ(b.frame, 30);
    // FRACT 1; 3 21 -1 7 marks joints 3 and 7 with the value 2. The numbers 21 and -1 name no
    // joint and must not stop the 7 behind them from being read.
    EXPECT_EQ(b.breaks[1][3], 2);
    EXPECT_EQ(b.breaks[1][7], 2);
    ASSERT_EQ(replay_log().keys.size(), 1u);
    EXPECT_EQ(replay_log().keys[0].frame, 12);
    EXPECT_FLOAT_EQ(replay_log().keys[0].eye[2], 6);
    EXPECT_STREQ(get_player(1)->name, "uke");
}

TEST_F(ReplayFile, MoreThan256TurnsKeepLandingInTheLastSlot)
{
    std::string body;
    // Frames 1 to 256 fill slots 0 to 255. From 257 on there is no free slot, so the last one is
    // overwritten and ends up holding frame 300 while the index stays at 256.
    for (int f = 1; f <= 300; ++f) body += "FRAME " + std::to_string(f) + "; 0 0\nJOINT 0; 1 1\n";
    ASSERT_EQ(read_text(minimal_replay(body)), 0);
    EXPECT_EQ(get_world()->history_index, kHistorySize);
    EXPECT_EQ(get_history_entry(255)->frame, 300);
}

TEST_F(ReplayFile, ReadThenWriteReproducesBreaksAndGrips)
{
    ASSERT_EQ(read_text(minimal_replay("FRAME 10; 0 0\nFRACT 0; 2 5\nCRUSH 1; 6\nFRAME 20; 0 0\nGRIP 0; 1 2\n")), 0);
    const std::string text = saved_text("again.rpl");
    // Both kinds of break must come back under their own keyword, so the entry has to keep them
    // apart.
    EXPECT_NE(text.find("FRACT 0; 2 5\n"), std::string::npos);
    EXPECT_NE(text.find("CRUSH 1; 6\n"), std::string::npos);
    EXPECT_NE(text.find("FRAME 20; 0 0 0 0\nGRIP 0; 1 2\n"), std::string::npos);   // a grip alone is kept
}

TEST_F(ReplayFile, PackedBlocksDecodeInMicroUnits)
{
    std::string block;
    // Appends a 32-bit value with its lowest byte first. The cast to unsigned gives negative
    // values a well-defined shift.
    auto word = [&block](int32_t v) {
        for (int i = 0; i < 4; ++i) block.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
    };
    // The length word counts itself: 1 + 21 bodies * 3 coordinates = 64.
    word(64);
    for (int i = 0; i < 63; ++i) word(i * 250000);
    ASSERT_EQ(read_text(minimal_replay("FRAME 5; 0 0\nP_POS 1;\n" + block + "JOINT 1; 2 2\n")), 0);
    const HistoryEntry& e = *get_history_entry(0);
    // Body 20, coordinate 2 is value 20 * 3 + 2 = 62. It was written as 62 * 250000 = 15500000
    // millionths, which reads back as 15.5.
    EXPECT_DOUBLE_EQ(e.position[1][20][2], 62 * 0.25);
    EXPECT_TRUE(e.flags[1] & HIST_POSITION);
    EXPECT_EQ(e.joint_state[1][2], 2);   // the line after the block is read as a line again
}

// A body-state line with a value refused (not a number, infinite, far beyond the world) or missing is
// taken as no line at all: playing the entry leaves every body where it was, never at the origin.
struct RefusedState {
    const char* name;
    std::string line;
    // The HIST_ bit that must stay clear for player 0 once the line has been refused.
    int flag;
};

// Builds the coordinates for count bodies. The triple at bad_at gets the bad text as its first
// number only; -1 matches no triple, and a count below 21 gives a line that ends too early.
std::string triples(int bad_at, const char* bad, int count = 21)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += i == bad_at ? std::string(" ") + bad + " 1 2" : " 0.5 1.5 2.5";
    return text;
}

std::string micro_block(int values)
{
    std::string block;
    auto word = [&block](int32_t v) {
        for (int i = 0; i < 4; ++i) block.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
    };
    // The length word includes itself, so 60 values are announced as 61. The block is complete as
    // bytes, but it covers 20 bodies instead of 21.
    word(values + 1);
    for (int i = 0; i < values; ++i) word(500000);
    return block;
}

class RefusedBodyState : public ReplayFile, public ::testing::WithParamInterface<RefusedState> {};

TEST_P(RefusedBodyState, LeavesTheBodiesWhereTheyWere)
{
    const RefusedState& c = GetParam();
    // The JOINT line behind the refused one shows that reading continues in the same entry. In the
    // packed case it also shows that the whole block was stepped over, since leftover bytes would
    // be taken for a line.
    ASSERT_EQ(read_text(minimal_replay("FRAME 0; 0 0\n" + c.line + "JOINT 0; 1 1\n")), 0);
    const HistoryEntry& e = *get_history_entry(0);
    EXPECT_EQ(e.flags[0] & c.flag, 0) << "the line is not taken";
    EXPECT_EQ(e.item_count[0], 1) << "only the JOINT line counts";
    PlayerRecord* p = get_player(0);
    double before[NUM_BODIES][3];
    for (int b = 0; b < NUM_BODIES; ++b)
        for (int k = 0; k < 3; ++k) before[b][k] = dBodyGetPosition(p->body[b])[k];
    // Plays the entry on the live bodies. Without the flag it must not touch them, whatever
    // numbers the entry's arrays hold.
    apply_history_frame_player(0, &e);
    for (int b = 0; b < NUM_BODIES; ++b) {
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(dBodyGetPosition(p->body[b])[k], before[b][k]) << b;
        // A bad velocity does not show in the positions. Since triples puts the bad value first in
        // its triple, component 0 is the one to look at.
        EXPECT_TRUE(std::isfinite(dBodyGetLinearVel(p->body[b])[0]));
    }
}

// 1e300 is a finite double, so a test for infinity alone would let it through; it takes a limit on
// size to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedBodyState,
    ::testing::Values(RefusedState{"pos_nan", "POS 0;" + triples(4, "nan") + "\n", HIST_POSITION},
                      RefusedState{"pos_infinite", "POS 0;" + triples(0, "inf") + "\n", HIST_POSITION},
                      RefusedState{"pos_beyond_the_world", "POS 0;" + triples(20, "1e300") + "\n", HIST_POSITION},
                      RefusedState{"pos_cut_short", "POS 0;" + triples(-1, "", 20) + "\n", HIST_POSITION},
                      RefusedState{"pos_word", "POS 0;" + triples(7, "x") + "\n", HIST_POSITION},
                      RefusedState{"linvel_nan", "LINVEL 0;" + triples(3, "nan") + "\n", HIST_LINEAR_VELOCITY},
                      RefusedState{"angvel_short", "ANGVEL 0; 1 2 3\n", HIST_ANGULAR_VELOCITY},
                      RefusedState{"qat_short", "QAT 0; 1 0 0 0 1 0 0 0\n", HIST_ORIENTATION},
                      RefusedState{"packed_pos_short", "P_POS 0;\n" + micro_block(60), HIST_POSITION}),
    [](const ::testing::TestParamInfo<RefusedState>& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::string bytes;
    // Text that must appear in the diagnostic, so a case cannot pass by being refused for some
    // other reason.
    const char* reason;
};

// n is the length the block claims and words is how many words are really there, the length word
// included. With 64 and 10 the block breaks off early; with 513 and 513 it is complete and is
// refused for its size alone.
std::string with_block(int32_t n, int words)
{
    std::string b;
    auto word = [&b](int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
    };
    word(n);
    for (int i = 1; i < words; ++i) word(i);
    return minimal_replay("FRAME 5; 0 0\nP_QAT 0;\n") + b;
}

class BadReplay : public ReplayFile, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadReplay, IsRefusedAndLeavesTheMatchAsItWas)
{
    // Stores entries for frames 0, 10 and 20, so there is something a half-done read could damage.
    for (int i = 0; i < 3; ++i) {
        get_world()->match_frame = 10 * i;
        store_history_frame(1);
    }
    std::strcpy(get_player(0)->name, "keeper");
    const unsigned long long hash = state_hash();
    // A copy and not a reference, because a reference would follow any change the reader makes in
    // the store and the comparison would then always succeed.
    const HistoryEntry before = *get_history_entry(1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(read_text(GetParam().bytes), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(GetParam().reason), std::string::npos) << err;
    // The first newline must also be the last character, which allows exactly one line of output.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one diagnostic line";
    EXPECT_EQ(get_world()->history_index, 3);
    EXPECT_EQ(std::memcmp(&before, get_history_entry(1), sizeof before), 0);
    EXPECT_STREQ(get_player(0)->name, "keeper");
    EXPECT_EQ(state_hash(), hash);
}

// The garbage case gives its length, 21, because the bytes contain a zero at which a plain C
// string would end.
INSTANTIATE_TEST_SUITE_P(
    Files, BadReplay,
    ::testing::Values(
        BadCase{"cut_mid_line", minimal_replay("FRAME 5; 0 0\nJOINT 0; 1"), "truncated"},
        BadCase{"block_cut_short", with_block(64, 10), "truncated"},
        BadCase{"block_without_length", minimal_replay("FRAME 5; 0 0\nP_QAT 0;\n") + "\x01\x00", "truncated"},
        BadCase{"block_missing", minimal_replay("FRAME 5; 0 0\nP_QAT 0;\n"), "truncated"},
        BadCase{"block_length_zero", with_block(0, 4), "below 1"},
        BadCase{"block_length_negative", with_block(-7, 4), "below 1"},
        BadCase{"block_oversized", with_block(513, 513), "longer than the buffer"},
        BadCase{"empty", "", "no NEWGAME"},
        BadCase{"binary_garbage", std::string("\x7f\x45\x4c\x46\x02\x01\x01\x00\xff\xfe\n\n\x01garbage\n", 21),
                "no NEWGAME"},
        BadCase{"text_without_match", "FRAME 1; 2 3\nJOINT 0; 1 1\n", "no NEWGAME"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST_F(ReplayFile, MissingFileIsReported)
{
    testing::internal::CaptureStderr();
    // replay_test_path removes anything left under that name, so the file is sure to be absent.
    EXPECT_EQ(read_replay_file(replay_test_path("absent.rpl").c_str()), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Unable to open"), std::string::npos);
}

TEST_F(ReplayFile, OverlongLinesAndBadLinesAreSkippedTheRestStillReads)
{
    const std::string huge = "EMOTE 0;" + std::string(5000, 'x') + "\n";
    testing::internal::CaptureStderr();
    // An unknown keyword, a line without a player number and a player out of range are each
    // reported, yet the result is 0 and the JOINT line at the end still counts.
    ASSERT_EQ(read_text(minimal_replay("FRAME 5; 0 0\n" + huge + "BOGUS 1;\nJOINT x;\nBOUT 7; evil\nJOINT 0; 2 2\n")), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("parse_cmd no op found BOGUS 1;"), std::string::npos);
    EXPECT_NE(err.find("parse_cmd wrong start JOINT x;"), std::string::npos);
    EXPECT_NE(err.find("BOUT parameter out of range (7 ; \"evil\")"), std::string::npos);
    const HistoryEntry& e = *get_history_entry(0);
    EXPECT_EQ(e.joint_state[0][2], 2);
    // Of the 5000 characters 31 are kept, and the rest of the long line is not mistaken for lines
    // of its own.
    EXPECT_EQ(std::string(e.emote_text[0]), std::string(31, 'x'));
}

TEST_F(ReplayFile, RpgLinesCarryXYZFirstAndReadBackIntoTheRecordsOrder)
{
    get_match_rules()->rpg = 1;
    int* r = get_player(0)->rpg;
    r[RPG_SPEED] = 150;
    r[RPG_ENDURANCE] = 900;
    r[RPG_STRENGTH] = 250;
    r[RPG_X] = 110;
    r[RPG_Y] = 120;
    r[RPG_Z] = 130;
    const std::string text = saved_text("rpg.rpl");
    // X, Y and Z (110 120 130) lead, followed by speed 150, endurance 900 and strength 250.
    EXPECT_NE(text.find("RPG 0;110 120 130 150 900 250\n"), std::string::npos) << text.substr(0, 600);
    // Wiped so that the checks below can pass only with values that came from the file. The size
    // is taken from the array itself because r is just a pointer.
    std::memset(r, 0, sizeof get_player(0)->rpg);
    // The RPG lines come before NEWGAME: the match it starts builds the fighters from them.
    ASSERT_EQ(read_text(text), 0);
    EXPECT_EQ(get_rpg_stats(0)->endurance, 900);
    EXPECT_EQ(get_rpg_stats(0)->x, 110);
    EXPECT_EQ(r[RPG_SPEED], 150);
    EXPECT_EQ(r[RPG_ENDURANCE], 900);
    EXPECT_EQ(r[RPG_STRENGTH], 250);
    EXPECT_EQ(r[RPG_X], 110);
    EXPECT_EQ(r[RPG_Y], 120);
    EXPECT_EQ(r[RPG_Z], 130);
    *get_rpg_stats(0) = RpgStats{};
    *get_rpg_stats(1) = RpgStats{};
}

TEST_F(ReplayFile, RpgValuesOutsideTheirRangeBecomeZero)
{
    // The line: x, y, z, speed, endurance, strength; the record keeps speed, endurance, strength, x, y, z.
    ASSERT_EQ(read_text(minimal_replay("RPG 1;10 201 -1 300 1001 5\nRPG 9;1 1 1 1 1 1\n")), 0);
    // 201, -1 and 1001 are out of range and become 0 one by one, while 10, 300 and 5 on the same
    // line are kept. The line for player 9 is passed over without failing the read.
    const int* r = get_player(1)->rpg;
    EXPECT_EQ(r[RPG_X], 10);
    EXPECT_EQ(r[RPG_Y], 0);
    EXPECT_EQ(r[RPG_Z], 0);
    EXPECT_EQ(r[RPG_SPEED], 300);
    EXPECT_EQ(r[RPG_ENDURANCE], 0);
    EXPECT_EQ(r[RPG_STRENGTH], 5);
    *get_rpg_stats(1) = RpgStats{};
}

}  // namespace
