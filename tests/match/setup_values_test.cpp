/*
 * Feeds texts to set_setup_value by row id and checks the option that results, the count of
 * pending video changes and the toggles requested from the host. The opposite direction,
 * get_setup_option_text, is checked for the values it reports and for ids it must refuse. Every
 * test installs the fake host first, since the options, the count and the toggle record are shared
 * by the whole program.
 */
#include <gtest/gtest.h>

#include <string>

#include "match/files/setup_values.h"
#include "setup_test_support.h"

namespace {

struct ValueCase {
    int id;
    const char* text;
    const char* option;   // the option that must hold `expected` afterwards
    int expected;
    int pending;          // pending video changes afterwards
};

class SetupValue : public ::testing::TestWithParam<ValueCase> {
protected:
    // A new install for each case puts the count back to 0 and the options to their defaults, so
    // `pending` is the effect of one call alone.
    void SetUp() override { FakeSetupHost::install(); }
};

TEST_P(SetupValue, AppliesAndClamps)
{
    const ValueCase& c = GetParam();
    set_setup_value(c.id, c.text);
    EXPECT_EQ(FakeSetupHost::option(c.option), c.expected) << c.option << " from " << c.text;
    EXPECT_EQ(pending_video_changes, c.pending);
}

// Several rows lean on the defaults, which are 960 for width, 540 for height and 1 for fluid. A
// backgroundclick is clamped, so 7 gives 1 and -3 gives 0, but an autosave of 2 gives 0 and not 1.
// Sizes are not clamped: a width of 320 or 2048, or a text that is no number, leaves 960 and
// counts no change.
INSTANTIATE_TEST_SUITE_P(
    Rows, SetupValue,
    ::testing::Values(ValueCase{0, "2", "mousebuttons", 2, 0},
                      ValueCase{1, "7", "backgroundclick", 1, 0},
                      ValueCase{1, "-3", "backgroundclick", 0, 0},
                      ValueCase{1, "0", "backgroundclick", 0, 0},
                      ValueCase{3, "1", "fullscreen", 1, 1},
                      ValueCase{4, "2", "autosave", 0, 0},
                      ValueCase{4, "1", "autosave", 1, 0},
                      ValueCase{5, "1", "rememberrules", 1, 0},
                      ValueCase{6, "45", "framerate", 30, 0},
                      ValueCase{6, "60", "framerate", 60, 0},
                      ValueCase{8, "0", "fluid", 0, 1},          // differs: toggled
                      ValueCase{8, "1", "fluid", 1, 0},          // same: nothing
                      ValueCase{12, "0", "bumpmapping", 0, 1},
                      ValueCase{13, "5", "raytracing", 0, 0},
                      ValueCase{14, "0", "noreload", 0, 0},      // toggled without a count
                      ValueCase{15, "320", "width", 960, 0},     // below the range: ignored
                      ValueCase{15, "321", "width", 321, 1},
                      ValueCase{15, "2048", "width", 960, 0},
                      ValueCase{15, "99999999999999999999", "width", 960, 0},
                      ValueCase{15, "abc", "width", 960, 0},
                      ValueCase{16, "241", "height", 241, 1},
                      ValueCase{16, "240", "height", 540, 0},
                      ValueCase{17, "0", "beginner", 0, 0}));

TEST(SetupValues, ShadersFollowTheShaderPath)
{
    FakeSetupHost::install();
    set_setup_value(7, "1");
    EXPECT_EQ(FakeSetupHost::shader_active(), 1);
    EXPECT_EQ(pending_video_changes, 1);
    set_setup_value(7, "1");   // already on: no toggle, still counts while the option is on
    EXPECT_EQ(FakeSetupHost::toggles(), "shaders ");
    EXPECT_EQ(pending_video_changes, 2);
    // Switching off does toggle the path, but the count stays at 2, since only a call that leaves
    // the option on adds to it.
    set_setup_value(7, "0");
    EXPECT_EQ(FakeSetupHost::shader_active(), 0);
    EXPECT_EQ(pending_video_changes, 2);
}

// Before the path has started (the settings file is read before the window opens) the option is
// what the user asked for: -shaders 1 with a saved "shaders 1" stays on, a saved 0 turns it off.
TEST(SetupValues, ShadersAskedForBeforeThePathStartsFollowTheValue)
{
    FakeSetupHost::install();
    FakeSetupHost::option("shaders") = 1;
    FakeSetupHost::shader_active() = 0;
    // The option is on while the path flag is still 0. A toggle here would flip the option to 0,
    // the opposite of the request, so none may be recorded.
    set_setup_value(7, "1");
    EXPECT_EQ(FakeSetupHost::toggles(), "");
    EXPECT_EQ(FakeSetupHost::option("shaders"), 1);
    // Now the option and the value differ, so one toggle is right and brings the option to 0.
    set_setup_value(7, "0");
    EXPECT_EQ(FakeSetupHost::toggles(), "shaders ");
    EXPECT_EQ(FakeSetupHost::option("shaders"), 0);
}

TEST(SetupValues, VolumeGoesToTheSound)
{
    FakeSetupHost::install();
    set_setup_value(2, "100");
    EXPECT_EQ(FakeSetupHost::volume(), 100);
    char text[16];
    // The volume is kept by the sound code and not in an option row, yet it is reported through
    // the same call as the others.
    ASSERT_EQ(get_setup_option_text(2, text, sizeof text), 0);
    EXPECT_STREQ(text, "100");
}

TEST(SetupValues, ReportsEveryIdAndRefusesUnknownOnes)
{
    FakeSetupHost::install();
    // Written straight into the option, past the check in set_setup_value, to show that the report
    // also turns 45 into 30.
    FakeSetupHost::option("framerate") = 45;
    char text[16];
    for (int id = 0; id < kSetupRowCount; ++id) EXPECT_EQ(get_setup_option_text(id, text, sizeof text), 0) << id;
    ASSERT_EQ(get_setup_option_text(6, text, sizeof text), 0);
    EXPECT_STREQ(text, "30");
    ASSERT_EQ(get_setup_option_text(15, text, sizeof text), 0);
    EXPECT_STREQ(text, "960");
    EXPECT_EQ(get_setup_option_text(18, text, sizeof text), 1);
    // The buffer still held "960" from the call before, so this shows that a refused id empties
    // the text and does not leave the old one.
    EXPECT_STREQ(text, "");
    EXPECT_EQ(get_setup_option_text(-1, text, sizeof text), 1);

    testing::internal::CaptureStderr();
    // The complaint on stderr is the only sign of a refused id that is checked here; it has to
    // name the function.
    set_setup_value(18, "1");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("set_setup_value"), std::string::npos);
}

TEST(SetupValues, RowsMatchTheirKeys)
{
    // The id of a row must equal its index, so a row inserted in the middle without renumbering
    // fails here. The key can differ from the option's name: row 4 is "autosave_rpl" in the file
    // and "autosave" among the options.
    for (int id = 0; id < kSetupRowCount; ++id) EXPECT_EQ(setup_rows[id].id, id);
    EXPECT_STREQ(setup_rows[4].key, "autosave_rpl");
    EXPECT_STREQ(setup_rows[17].key, "beginner");
}

}  // namespace
