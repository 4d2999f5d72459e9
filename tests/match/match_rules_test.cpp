// Rule options set and read back, the NEWGAME line both ways, and hostile lines.
#include <gtest/gtest.h>
#include <string>
#include "match/world/match_rules.h"
#include "match/world/mod_lookup.h"
#include "match/world/players.h"
#include "param_names.h"

namespace {

// Replay mode and the rule locks live in the shared client state and outlast a test. Both make an
// option ignore a new value, and a locked option also ignores the defaults, so they must be
// cleared before apply_default_rules fills the zeroed record. Some tests below call this for the
// clearing and drop the result.
MatchRules fresh_rules() {
    get_client_state()->replay_mode = 0;
    memset(get_client_state()->rule_locks, 0, sizeof get_client_state()->rule_locks);
    MatchRules r{};
    apply_default_rules(0, &r);
    return r;
}

// A value is set under one name and may be read back under another. That lets a row check a short
// name ("mf" for "matchframes") or the effect on a different option, such as "dq" changing what
// "flags" reads.
struct OptionCase {
    const char* name;
    const char* value;
    const char* read_as;   // option read back by this name
    const char* expected;
};

class RuleOptionRoundTrip : public testing::TestWithParam<OptionCase> {};

// Setting must report 0 even when the value is not taken as given: "damage" with "x" succeeds and
// reads back 0.
TEST_P(RuleOptionRoundTrip, SetThenReadBack) {
    MatchRules r = fresh_rules();
    const OptionCase& c = GetParam();
    EXPECT_EQ(set_rule_option(c.name, c.value, &r), 0) << c.name;
    EXPECT_STREQ(get_rule_option_by_name(c.read_as, 0, &r), c.expected) << c.name << " " << c.value;
}

// The flag rows start from the default flags of 2: "dq" adds 1 and gives 3, "fracture" adds 8 and
// gives 10, and "dismemberment" leaves 2 because its bit is already on. A switch given 2 reads
// back 0. Gravity with two numbers keeps the default, a nan or inf component becomes 0, and 1e30
// is held at 1000. The pair of "dt" rows pins that name to dismemberthreshold and shows that
// dojotype is left alone.
INSTANTIATE_TEST_SUITE_P(
    Options, RuleOptionRoundTrip,
    testing::Values(OptionCase{"matchframes", "750", "mf", "750"}, OptionCase{"mf", "12abc", "matchframes", "12"},
                    OptionCase{"turnframes", "10,20,30", "tf", "10,20,30"},
                    OptionCase{"flags", "11", "fl", "11"}, OptionCase{"dismemberment", "2", "di", "0"},
                    OptionCase{"dismemberment", "1", "flags", "2"}, OptionCase{"fracture", "1", "flags", "10"},
                    OptionCase{"dq", "1", "flags", "3"}, OptionCase{"dt", "150", "dismemberthreshold", "150"},
                    OptionCase{"dt", "150", "dojotype", "0"}, OptionCase{"dojotype", "1", "dojotype", "1"},
                    OptionCase{"gravity", "0 0", "gr", "0.00 0.00 -9.82"},
                    OptionCase{"gravity", "1 2 -3", "gravity", "1.00 2.00 -3.00"},
                    OptionCase{"gravity", "nan inf 1e30", "gravity", "0.00 0.00 1000.00"},
                    OptionCase{"sumo", "2", "su", "0"}, OptionCase{"sumo", "1", "sumo", "1"},
                    OptionCase{"rpg", "1", "rp", "0"}, OptionCase{"reactiontime", "15", "re", "15"},
                    OptionCase{"engagedistance", "-40", "ed", "-40"}, OptionCase{"damage", "x", "da", "0"},
                    OptionCase{"engageplayerpos", "1,2,3,4,5,6", "pp", "1.00,2.00,3.00,4.00,5.00,6.00"},
                    OptionCase{"engageplayerpos", "1,2,3", "pp", ""},
                    OptionCase{"engageplayerrot", "0,0,90,0,0,270", "pr", "0,0,90,0,0,270"},
                    OptionCase{"mod", "no_such_mod.zkm", "mo", "classic"},
                    OptionCase{"mod", "../../etc/passwd", "mo", "classic"},
                    OptionCase{"mod", "classic", "mo", "classic"}),
    [](const testing::TestParamInfo<OptionCase>& info) {
        // Test names must be unique and free of spaces, dots and slashes, which many values
        // contain. Name and value alone would also collide, since "dt" with "150" occurs twice, so
        // the row index is passed along.
        return row_name(std::string(info.param.name) + "_" + info.param.value, info.index);
    });

// "desc" is refused on setting just like a name that does not exist, and reading either gives the
// text "none" instead of a null pointer.
TEST(RuleOptions, UnknownAndStoragelessNamesFail) {
    MatchRules r = fresh_rules();
    EXPECT_EQ(set_rule_option("nonsense", "1", &r), 1);
    EXPECT_EQ(set_rule_option("desc", "hello", &r), 1);
    EXPECT_EQ(set_rule_option("Matchframes", "1", &r), 1) << "names are case-sensitive";
    EXPECT_STREQ(get_rule_option_by_name("desc", 0, &r), "none");
    EXPECT_STREQ(get_rule_option_by_name("nonsense", 0, &r), "none");
}

// The text for "default" comes from the second argument and not from the record, so the same
// record reads as both "multi" and "single". Setting it does change the record: matchframes goes
// from 500 to 120 and flags from 2 to 3.
TEST(RuleOptions, DefaultReadsTheGameType) {
    MatchRules r = fresh_rules();
    EXPECT_STREQ(get_rule_option_by_name("default", 1, &r), "multi");
    EXPECT_STREQ(get_rule_option_by_name("default", 0, &r), "single");
    set_rule_option("default", "multi", &r);
    EXPECT_EQ(r.matchframes, 120);
    EXPECT_EQ(r.flags, 3u);
    EXPECT_EQ(r.reactiontime, 20);
}

TEST(RuleOptions, DefaultsPutEveryRowBackAndKeepASetReactionTime) {
    MatchRules r = fresh_rules();
    for (const char* name : {"matchframes", "engagedistance", "flags", "dismemberthreshold", "turnframes"})
        set_rule_option(name, "7", &r);
    set_rule_option("gravity", "1 2 3", &r);
    // The start values are made nonzero here so that the zeros expected after apply_default_rules
    // prove that it clears them.
    r.start_frames = r.start_turnframes = 4;
    apply_default_rules(0, &r);
    EXPECT_EQ(r.matchframes, 500);
    EXPECT_EQ(r.flags, 2u);
    EXPECT_EQ(r.engagedistance, 100);
    EXPECT_EQ(r.dismemberthreshold, 100);
    EXPECT_EQ(r.turnframes[0], 10);
    EXPECT_FLOAT_EQ(r.gravity[2], -9.82f);
    EXPECT_EQ(r.start_frames, 0);
    EXPECT_EQ(r.start_turnframes, 0);
    EXPECT_EQ(r.reactiontime, 0) << "a single-player start sets no reaction time";
    // The multiplayer defaults treat a reaction time of 0 as not set. 45 survives the call, while
    // 0 is replaced by 20.
    r.reactiontime = 45;
    apply_default_rules(1, &r);
    EXPECT_EQ(r.matchframes, 120);
    EXPECT_EQ(r.reactiontime, 45) << "a reaction time already set is kept";
    r.reactiontime = 0;
    apply_default_rules(1, &r);
    EXPECT_EQ(r.reactiontime, 20);
}

TEST(RuleOptions, ALockedOptionKeepsItsValue) {
    MatchRules r = fresh_rules();
    set_rule_option("matchframes", "900", &r);
    // Lock 1 belongs to matchframes. The 900 has to be stored before the lock is set, because
    // afterwards a set still returns 0 but changes nothing.
    get_client_state()->rule_locks[1] = 1;
    EXPECT_EQ(set_rule_option("matchframes", "100", &r), 0);
    apply_default_rules(0, &r);
    EXPECT_EQ(r.matchframes, 900);
    get_client_state()->rule_locks[1] = 0;
}

// Forty numbers of seven digits with their commas take 319 characters. The first 32 take 32 * 7 +
// 31 = 255, which just fits a 256-byte text with its terminator, so 31 commas must come back.
TEST(RuleOptions, FortyTurnLengthsKeepThirtyTwoAndAReadBackFitsThem) {
    MatchRules r = fresh_rules();
    std::string list;
    for (int i = 0; i < 40; ++i) (list += (i ? "," : "")) += std::to_string(1000000 + i);
    set_rule_option("turnframes", list.c_str(), &r);
    EXPECT_EQ(r.turnframes_count, 32);
    std::string back = get_rule_option_by_name("tf", 0, &r);
    EXPECT_EQ(std::count(back.begin(), back.end(), ','), 31);
}

TEST(NewgameLine, RoundTripKeepsEveryValue) {
    MatchRules r = fresh_rules();
    set_rule_option("matchframes", "777", &r);
    set_rule_option("turnframes", "5,15", &r);
    set_rule_option("flags", "11", &r);
    set_rule_option("engagedistance", "120", &r);
    set_rule_option("damage", "1", &r);
    set_rule_option("sumo", "1", &r);
    set_rule_option("dojosize", "300", &r);
    set_rule_option("dojotype", "1", &r);
    set_rule_option("dismemberthreshold", "80", &r);
    set_rule_option("fracturethreshold", "60", &r);
    set_rule_option("engageheight", "4", &r);
    set_rule_option("engagerotation", "30", &r);
    set_rule_option("dqtimeout", "25", &r);
    set_rule_option("dqflag", "1", &r);
    set_rule_option("gravity", "0.5 -1 -20", &r);
    r.reactiontime = 9;
    r.batch = 1;
    r.start_frames = 40;
    r.start_turnframes = 8;
    r.engagespace = 3;
    // The parser expects the text after the "NEWGAME 1;" prefix, hence the offset below. It fills
    // a zeroed record, so a value lost on the way shows up as a difference. The 30 is the number
    // of words read from a full line.
    const std::string line = format_newgame_line(1, &r);
    ASSERT_EQ(line.rfind("NEWGAME 1;", 0), 0u) << line;
    MatchRules back{};
    EXPECT_EQ(parse_newgame_line(line.c_str() + strlen("NEWGAME 1;"), &back), 30);
    // The walk ends at the row with a negative id, so a rule added to the table is compared here
    // without a change to this test.
    for (const RuleOption* row = RULE_OPTIONS; row->id >= 0; ++row)
        EXPECT_STREQ(std::string(get_rule_option(0, row->id, &back)).c_str(), get_rule_option(0, row->id, &r))
            << row->name;
    EXPECT_EQ(back.batch, 1);
    EXPECT_EQ(back.start_frames, 40);
    EXPECT_EQ(back.start_turnframes, 8);
    EXPECT_EQ(back.reactiontime, 9);
}

// The 25 words of the first line end just before gravity. The second line goes on with 1 2 3 for
// gravity, 1 for dqflag and one more word. What a line leaves out is locked, and lock 20 (gravity)
// stays open when the line supplies it.
TEST(NewgameLine, AShortLineLocksGravityAndDqflag) {
    fresh_rules();
    MatchRules r{};
    int n = parse_newgame_line("500 10 0 0 0 2 100 0 0 classic 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0", &r);
    EXPECT_EQ(n, 25);
    EXPECT_EQ(get_client_state()->rule_locks[20], 1);
    EXPECT_EQ(get_client_state()->rule_locks[8], 1);
    // The first line left its locks in the client state. Without this call the second check would
    // see those instead of its own.
    fresh_rules();
    n = parse_newgame_line("500 10 0 0 0 2 100 0 0 classic 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 1 2 3 1 0", &r);
    EXPECT_EQ(n, 30);
    EXPECT_EQ(get_client_state()->rule_locks[20], 0);
    EXPECT_FLOAT_EQ(r.gravity[2], 3.0f);
    EXPECT_EQ(r.dqflag, 1);
}

// Both 3 and -7 as the nineteenth word end as two players, so a count is corrected from above and
// from below. The 5 winners asked for come down to 1.
TEST(NewgameLine, PlayerAndTeamCountsAreClamped) {
    fresh_rules();
    MatchRules r{};
    parse_newgame_line("500 10 0 0 0 2 100 0 0 classic 0 0 100 0 0 0 5 0 3 0 1 0 0 0 0 0 0 -9.82 0 0", &r);
    EXPECT_EQ(r.num_players, 2);
    EXPECT_EQ(r.winners_wanted, 1);
    EXPECT_EQ(r.num_teams, 0);
    parse_newgame_line("500 10 0 0 0 2 100 0 0 classic 0 0 100 0 0 0 1 0 -7 0 1 0 0 0 0 0 0 -9.82 0 0", &r);
    EXPECT_EQ(r.num_players, 2);
}

// A reaction time becomes milliseconds on the turn clock; a huge one must not overflow it.
TEST(NewgameLine, ReactionTimeIsBoundedWhereverItIsRead) {
    fresh_rules();
    MatchRules r{};
    // The third word is the reaction time. In a line, a negative or too large value is dropped to
    // 0, whereas set_rule_option below holds a too large one at MAX_REACTIONTIME.
    parse_newgame_line("500 10 2147483647 0 0 2 100 0 0 classic", &r);
    EXPECT_EQ(r.reactiontime, 0);
    parse_newgame_line("500 10 -5 0 0 2 100 0 0 classic", &r);
    EXPECT_EQ(r.reactiontime, 0);
    EXPECT_EQ(set_rule_option("reactiontime", "99999999999", &r), 0);
    EXPECT_EQ(r.reactiontime, MAX_REACTIONTIME);
}

TEST(NewgameLine, HostileLinesAreCutNeverOverflow) {
    fresh_rules();
    MatchRules r{};
    std::string huge(4096, 'A');
    EXPECT_LE(parse_newgame_line(huge.c_str(), &r), 1);
    std::string long_words = "500 " + std::string(4000, '9') + " 0 0 0 2 100 0 0 " + std::string(3000, 'm');
    parse_newgame_line(long_words.c_str(), &r);
    EXPECT_LT(strlen(r.turnframes_text), 256u);
    EXPECT_LT(strlen(r.mod), 256u);
    std::string long_mod = "500 10 0 0 0 2 100 0 0 " + std::string(4000, 'm') + " 0";
    parse_newgame_line(long_mod.c_str(), &r);
    EXPECT_EQ(strlen(r.mod), 255u);
    // Both words at their longest still fit the formatted line.
    memset(r.turnframes_text, '1', 255);
    // The memset filled 255 characters without a terminator, so it is written by hand before the
    // text is formatted.
    r.turnframes_text[255] = 0;
    const char* line = format_newgame_line(0, &r);
    EXPECT_NE(strchr(line, '\n'), nullptr) << "the line is complete, not cut";
    EXPECT_EQ(parse_newgame_line("", &r), 0);
    EXPECT_EQ(parse_newgame_line(nullptr, &r), 0);
}

// A result of 0 means the line was taken and 1 that it was refused, either for too few numbers or
// for a player other than 0 and 1. Numbers a float cannot hold do not refuse the line: nan is
// stored as 0.
TEST(EngageLine, ReadsPositionAndRotation) {
    MatchRules r = fresh_rules();
    EXPECT_EQ(parse_engage_line("1 2 3 0 0 90", 1, &r), 0);
    EXPECT_FLOAT_EQ(r.engage_position[1][2], 3.0f);
    EXPECT_EQ(r.engage_rotation[1][2], 90);
    EXPECT_EQ(r.engage_set, 1);
    EXPECT_EQ(parse_engage_line("1 2 3", 0, &r), 1);
    EXPECT_EQ(parse_engage_line("1 2 3 0 0 90", 2, &r), 1) << "player out of range";
    EXPECT_EQ(parse_engage_line("1 2 3 0 0 90", -1, &r), 1);
    EXPECT_EQ(parse_engage_line("nan 1e39 3 0 0 0", 0, &r), 0);
    EXPECT_FLOAT_EQ(r.engage_position[0][0], 0.0f);
}

}  // namespace

namespace {

// In replay mode the options a line supplies are marked in the replay's own lock table. The first
// line gives gravity and sets lock 20. The second has ten words, so that lock must be dropped
// again and gravity filled with -9.82, while lock 1 stays for the matchframes it did give.
TEST(NewgameLine, ASecondShortLineInAReplayStillGetsTheDefaults) {
    fresh_rules();
    get_client_state()->replay_mode = 1;
    MatchRules r{};
    parse_newgame_line("500 10 0 0 0 2 100 0 0 classic 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 1 2 3 1 0", &r);
    EXPECT_EQ(get_replay_rule_locks()[20], 1) << "the line gave gravity";
    MatchRules second{};
    parse_newgame_line("400 10 0 0 0 2 100 0 0 classic", &second);
    EXPECT_FLOAT_EQ(second.gravity[2], -9.82f) << "not the zeros of an empty record";
    EXPECT_EQ(get_replay_rule_locks()[20], 0);
    EXPECT_EQ(get_replay_rule_locks()[1], 1);
    // During playback the replay's options are locked against changes.
    EXPECT_EQ(set_rule_option("matchframes", "5", &second), 0);
    EXPECT_EQ(second.matchframes, 400);
    get_client_state()->replay_mode = 0;
    // fresh_rules does not touch the replay's lock table, so it is cleared here for the tests that
    // follow.
    memset(get_replay_rule_locks(), 0, 32 * sizeof(int));
}

}  // namespace
