/*
 * Drives the settings in both directions: setup keys, set directly or read from a scratch file, go
 * through load_settings into the program options, the sound volume and the local rules, and a save
 * turns that state back into file text. The keys, options, rules and rule locks outlive a single
 * test, so the fixture resets them before each one. The rule tests at the end skip the keys and
 * call set_local_rule with a row number and a text. A save or load that reports absent keys writes
 * to stderr, which is captured so that it can be compared or kept out of the test output.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "match/files/setup_file.h"
#include "match/files/setup_settings.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "setup_test_support.h"
#include "shell/base/command_line.h"

namespace {

class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeSetupHost::install();
        clear_setup_keys();
        // A load with remembered rules leaves the locks at 1. Without this reset a later test that
        // expects an unlocked rule would depend on the order in which the tests run.
        std::memset(get_client_state()->rule_locks, 0, sizeof get_client_state()->rule_locks);
        apply_default_rules(0, get_local_rules());
    }
    void TearDown() override
    {
        clear_setup_keys();
        std::memset(get_client_state()->rule_locks, 0, sizeof get_client_state()->rule_locks);
    }
    MatchRules& local() { return *get_local_rules(); }
};

TEST_F(Settings, LoadAppliesEverySettingAndZeroesPendingChanges)
{
    set_setup_key("width", "1280");
    set_setup_key("fullscreen", "1");
    set_setup_key("framerate", "45");
    set_setup_key("backgroundclick", "7");
    set_setup_key("volume", "90");
    load_settings();
    EXPECT_EQ(FakeSetupHost::option("width"), 1280);
    EXPECT_EQ(FakeSetupHost::option("fullscreen"), 1);
    // Values outside what an option accepts are changed, not stored as given: 45 becomes 30
    // frames, and a backgroundclick of 7 becomes 1.
    EXPECT_EQ(FakeSetupHost::option("framerate"), 30);
    EXPECT_EQ(FakeSetupHost::option("backgroundclick"), 1);
    EXPECT_EQ(FakeSetupHost::volume(), 90);
    EXPECT_EQ(pending_video_changes, 0);   // the first video mode takes them without counting
}

TEST_F(Settings, RulesAreRestoredOnlyWhenRemembered)
{
    set_setup_key("matchframes", "777");
    set_setup_key("rememberrules", "0");
    // With rememberrules at 0 the key for matchframes is present but ignored, so the default of
    // 500 stays and its lock stays open. The second load below uses the same key and differs only
    // in the switch.
    load_settings();
    EXPECT_EQ(local().matchframes, 500);
    EXPECT_EQ(get_client_state()->rule_locks[1], 0);

    set_setup_key("rememberrules", "1");
    testing::internal::CaptureStderr();
    load_settings();
    // The comparison is exact, so an additional complaint, or the same two in another order, fails
    // as well.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no such key sumo\nno such key rpg\n");
    EXPECT_EQ(local().matchframes, 777);
    for (int j = 0; j < kRememberedRuleCount; ++j) EXPECT_EQ(get_client_state()->rule_locks[j], 1) << j;
}

TEST_F(Settings, SaveWithoutRememberedRulesDropsRuleKeysFromTheFile)
{
    const std::string path = setup_test_path("settings.cfg");
    write_whole_file(path, "rememberrules \"0\"\nmatchframes \"777\"\nwidth \"1024\"\n");
    // Neither load_settings nor the save takes a path, so the config must be built on this file
    // before either is called.
    SetupConfig config(path.c_str());
    load_settings();
    ASSERT_EQ(save_settings_on_exit(), 0);
    const std::string text = read_whole_file(path);
    EXPECT_EQ(text.find("matchframes"), std::string::npos);
    EXPECT_NE(text.find("width \"1024\"\r\n"), std::string::npos);
    // The file never had a framerate line. The save writes the current value of the option, not
    // just the keys it found, and ends its lines with a carriage return and a line feed although
    // the input had only line feeds.
    EXPECT_NE(text.find("framerate \"30\"\r\n"), std::string::npos);
}

TEST_F(Settings, SaveWithRememberedRulesWritesThemAndReadsBackTheSame)
{
    const std::string path = setup_test_path("rules.cfg");
    write_whole_file(path, "rememberrules \"1\"\n");
    SetupConfig config(path.c_str());
    testing::internal::CaptureStderr();
    load_settings();
    set_local_rule(1, "900");
    set_local_rule(2, "5,15,25");
    set_local_rule(20, "0 0 -4.5");
    // Six numbers are three coordinates for each of two players, so the sixth, 6, is read back
    // below as engage_position[1][2].
    set_local_rule(17, "1,2,3,4,5,6");
    ASSERT_EQ(save_settings(), 0);
    // The load and the save each print the two lines, which gives four in this order.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no such key sumo\nno such key rpg\nno such key sumo\nno such key rpg\n");
    const std::string text = read_whole_file(path);
    EXPECT_NE(text.find("matchframes \"900\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("turnframes \"5,15,25\"\r\n"), std::string::npos);

    // Rules and keys are both wiped before the file is read again. Otherwise the checks below
    // could pass on values still in memory from the calls above.
    apply_default_rules(0, get_local_rules());
    clear_setup_keys();
    testing::internal::CaptureStderr();
    load_setup(path.c_str());
    load_settings();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(local().matchframes, 900);
    EXPECT_EQ(local().turnframes_count, 3);
    EXPECT_EQ(local().turnframes[2], 25);
    EXPECT_FLOAT_EQ(local().gravity[2], -4.5f);
    EXPECT_EQ(local().engage_set, 1);
    EXPECT_FLOAT_EQ(local().engage_position[1][2], 6.0f);
}

TEST_F(Settings, CommandLineModWinsOverTheFile)
{
    set_setup_key("rememberrules", "1");
    set_setup_key("mod", "fromfile.zkm");
    const char* argv[] = {"zelkadon", "cmdline.zkm"};
    testing::internal::CaptureStderr();
    // The command line has to be read before the settings are loaded, because the test is about
    // the load leaving an already chosen mod alone.
    read_command_line(2, const_cast<char**>(argv));  // prints "Using mod cmdline.zkm"
    testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    load_settings();
    testing::internal::GetCapturedStderr();
    EXPECT_STREQ(local().mod, "cmdline.zkm");
}

struct RuleCase {
    int row;
    const char* text;
    // Gives the field as an int whatever its type, so one assertion serves all rows. Flags are
    // masked to the bit of interest, and gravity is multiplied by 100 to compare hundredths.
    int (*read)(const MatchRules&);
    int expected;
};

class LocalRule : public Settings, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(LocalRule, SetsItsField)
{
    const RuleCase& c = GetParam();
    std::string text = c.text;
    const std::string before = text;
    set_local_rule(c.row, text.c_str());
    EXPECT_EQ(c.read(local()), c.expected) << "row " << c.row << " text " << c.text;
    EXPECT_EQ(text, before);   // the caller's text is unchanged
}

// Each case starts from the default rules. Row 3 writes the whole flags word, while rows 4, 5 and
// 6 set the bits 2, 8 and 1. Gravity texts with too few numbers or with nan leave the default of
// -9.82, read as -982. A number too large for an int ends at 2147483647 instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Rows, LocalRule,
    ::testing::Values(
        RuleCase{1, "321", [](const MatchRules& r) { return r.matchframes; }, 321},
        RuleCase{3, "13", [](const MatchRules& r) { return static_cast<int>(r.flags); }, 13},
        RuleCase{4, "1", [](const MatchRules& r) { return static_cast<int>(r.flags & 2); }, 2},
        RuleCase{4, "2", [](const MatchRules& r) { return static_cast<int>(r.flags & 2); }, 0},
        RuleCase{5, "1", [](const MatchRules& r) { return static_cast<int>(r.flags & 8); }, 8},
        RuleCase{6, "1", [](const MatchRules& r) { return static_cast<int>(r.flags & 1); }, 1},
        RuleCase{12, "600", [](const MatchRules& r) { return r.dojosize; }, 600},
        RuleCase{19, "2", [](const MatchRules& r) { return r.damage; }, 2},
        RuleCase{21, "2", [](const MatchRules& r) { return r.sumo; }, 0},
        RuleCase{21, "1", [](const MatchRules& r) { return r.sumo; }, 1},
        RuleCase{22, "1", [](const MatchRules& r) { return r.rpg; }, 0},
        RuleCase{17, "1,2,3", [](const MatchRules& r) { return r.engage_set; }, 0},   // two players need six
        RuleCase{20, "1 2", [](const MatchRules& r) { return static_cast<int>(r.gravity[2] * 100); }, -982},
        RuleCase{20, "nan nan nan", [](const MatchRules& r) { return static_cast<int>(r.gravity[2] * 100); }, -982},
        RuleCase{9, "99999999999999999999", [](const MatchRules& r) { return r.dismemberthreshold; }, 2147483647}));

TEST_F(Settings, FortyTurnLengthsKeepThirtyTwo)
{
    std::string list;
    // Builds "1,2,...,40", so element j of the parsed list should hold j + 1 and index 31 holds
    // 32. A list that is too long is cut at its end, not refused.
    for (int i = 1; i <= 40; ++i) (list += (i > 1 ? "," : "")) += std::to_string(i);
    set_local_rule(2, list.c_str());
    EXPECT_EQ(local().turnframes_count, 32);
    EXPECT_EQ(local().turnframes[31], 32);
}

TEST_F(Settings, RotationsOfTheWrongCountClearTheEngageFlag)
{
    set_local_rule(17, "1,2,3,4,5,6");
    ASSERT_EQ(local().engage_set, 1);
    // Rotations are grouped like positions, three to a player, so the fourth number, 40, is the
    // second player's first angle.
    set_local_rule(18, "10,20,30,40,50,60");
    EXPECT_EQ(local().engage_set, 1);
    EXPECT_EQ(local().engage_rotation[1][0], 40);
    // Two numbers cannot serve two players, and the flag is cleared even though the positions set
    // earlier were complete.
    set_local_rule(18, "10,20");
    EXPECT_EQ(local().engage_set, 0);
}

}  // namespace
