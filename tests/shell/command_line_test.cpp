/*
 * Checks the option table and the command line parser, first by direct calls and then, where
 * ZK_BINARY is defined, by running the built program. Options sit in one global table that the
 * parser changes in place, so tests put the defaults back before they rely on a value. The
 * fixture's read turns a list of words into an argv, parses it and keeps what was written to
 * stderr. The program tests compare real output with usage text that write_usage produces in this
 * process from the same option values.
 */
#include "shell/base/command_line.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include "run_program.h"
#include "shell/base/base_host.h"
#include "shell/base/program_options.h"

namespace {

// The replay and mod arguments are globals as well, so they are cleared before each test along
// with the options.
struct CommandLine : testing::Test {
    void SetUp() override
    {
        reset_options_to_defaults();
        clear_command_line_arguments();
    }
    void TearDown() override { reset_options_to_defaults(); }

    // Returns the parser's answer: 0 to go on, 1 when help was asked for. The argv pointers lead
    // into this function's own copy of the strings, which is gone on return, while tests look at
    // replay_argument and mod_argument later; the parser therefore has to keep its own copies.
    int read(std::vector<std::string> args)
    {
        // The first word stands for the program name, as in a real argv, so the options begin at
        // index 1.
        args.insert(args.begin(), "zelkadon");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        // A real argv ends with a null pointer that argc does not count; the size passed below
        // comes from args and leaves it out too.
        argv.push_back(nullptr);
        testing::internal::CaptureStderr();
        const int r = read_command_line(static_cast<int>(args.size()), argv.data());
        err = testing::internal::GetCapturedStderr();
        return r;
    }
    std::string err;
};

}  // namespace

TEST(OptionTable, RowsAsDefined)
{
    reset_options_to_defaults();
    EXPECT_STREQ(option_table.front().name, "altimeter");
    EXPECT_STREQ(option_table.back().name, "raytracing");
    EXPECT_EQ(option_table.back().id, -1);
    // Ids run one ahead of the index: row 0 has id 1. The last row is left out because its id is
    // -1.
    for (int i = 0; i < kOptionCount - 1; ++i) EXPECT_EQ(option_table[i].id, i + 1) << option_table[i].name;
    // Compares each pair once. Two rows with one name would make a lookup by name ambiguous.
    for (int i = 0; i < kOptionCount; ++i)
        for (int j = i + 1; j < kOptionCount; ++j) EXPECT_STRNE(option_table[i].name, option_table[j].name);
    // The count of four together with the check of these four rows proves that no other row goes
    // without a value.
    const int no_value[] = {OPT_DEPTHOFFIELD, OPT_ANAGLYPHIC, OPT_NORELOAD, OPT_RAYTRACING};
    int count = 0;
    for (const ProgramOption& row : option_table) count += row.takes_value == 0;
    EXPECT_EQ(count, 4);
    for (int row : no_value) EXPECT_EQ(option_table[row].takes_value, 0);
    EXPECT_EQ(option_table[OPT_WIDTH].value, 960);
    EXPECT_EQ(option_table[OPT_HEIGHT].value, 540);
    EXPECT_EQ(option_table[OPT_FRAMERATE].value, 30);
    EXPECT_EQ(option_table[OPT_MOUSEBUTTONS].value, 3);
    EXPECT_STREQ(option_table[OPT_CHATCACHE].name, "chatcache");
    EXPECT_STREQ(option_table[OPT_FIXEDFRAMERATE].name, "fixedframerate");
}

static int chat_marks = 0;

TEST(OptionTable, SetAndGetByName)
{
    reset_options_to_defaults();
    // A lambda without captures, so it counts in a file-level variable. The hook stays in the
    // global host record until reset_base_host below.
    base_host()->chatcache_changed = [] { ++chat_marks; };
    EXPECT_EQ(set_option_by_name("hud", 0), 0);
    EXPECT_EQ(option_table[OPT_HUD].value, 0);
    // Answer 1 means no such name, and case matters. Answer 2 means the row is known but the
    // change is refused, as the unchanged shaders value shows.
    EXPECT_EQ(set_option_by_name("Hud", 1), 1);
    EXPECT_EQ(set_option_by_name(nullptr, 1), 1);
    EXPECT_EQ(set_option_by_name("fluid", 0), 2);
    EXPECT_EQ(set_option_by_name("shaders", 1), 2);
    EXPECT_EQ(option_table[OPT_SHADERS].value, 0);
    EXPECT_EQ(set_option_by_name("noreload", 0), 0);
    EXPECT_EQ(set_option_by_name("chatcache", 3), 0);
    EXPECT_EQ(chat_marks, 1);
    reset_base_host();
    // A start value that is neither the default nor the 3 stored above, so the 3 must come from
    // the call.
    int value = -7;
    EXPECT_EQ(get_option_by_name("chatcache", &value), 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(get_option_by_name("nosuch", &value), 1);
    reset_options_to_defaults();
}

// One command line, the table row to look at afterwards and the value that row must then hold.
struct OptionCase {
    std::vector<std::string> args;
    int row;
    int expected;
};

// GoogleTest finds this by its name and the argument type, and uses it to describe a case. Words
// are cut to 24 characters to keep the output short.
static void PrintTo(const OptionCase& c, std::ostream* os)
{
    for (const std::string& a : c.args) *os << '"' << a.substr(0, 24) << "\" ";
}

class CommandLineOptions : public CommandLine, public testing::WithParamInterface<OptionCase> {};

TEST_P(CommandLineOptions, SetsRow)
{
    EXPECT_EQ(read(GetParam().args), 0);
    EXPECT_EQ(option_table[GetParam().row].value, GetParam().expected);
}

// Width starts at 960 and height at 540, so those results mean the option was not applied. Numbers
// are read from their leading digits: "12px" gives 12 and "abc" gives 0. Each -noreload adds one
// to a start value of 1, so two of them give 3. The last of several equal options wins.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineOptions, testing::Values(
    OptionCase{{"-width", "800", "-height", "600"}, OPT_WIDTH, 800},
    OptionCase{{"-width", "800", "-height", "600"}, OPT_HEIGHT, 600},
    OptionCase{{"-fullscreen", "1"}, OPT_FULLSCREEN, 1},
    OptionCase{{"-noreload"}, OPT_NORELOAD, 2},
    OptionCase{{"-noreload", "-noreload"}, OPT_NORELOAD, 3},
    OptionCase{{"-Width", "800"}, OPT_WIDTH, 960},
    OptionCase{{"-width"}, OPT_WIDTH, 960},
    OptionCase{{"-width", "abc"}, OPT_WIDTH, 0},
    OptionCase{{"-width", "12px"}, OPT_WIDTH, 12},
    OptionCase{{"-width", "-3"}, OPT_WIDTH, -3},
    OptionCase{{"-width", "800", "-width", "640"}, OPT_WIDTH, 640},
    // The value is not consumed: "-framerate 60" then reads "60" as an argument that matches nothing.
    OptionCase{{"-framerate", "60", "60"}, OPT_FRAMERATE, 60},
    // A value row followed by another option takes that option's text as its number (0).
    OptionCase{{"-hud", "-depthoffield"}, OPT_HUD, 0},
    OptionCase{{"-hud", "-depthoffield"}, OPT_DEPTHOFFIELD, 1},
    // Out of the integer range: refused, the value stays.
    OptionCase{{"-width", "99999999999999999999"}, OPT_WIDTH, 960},
    OptionCase{{"-height", "-4294967296"}, OPT_HEIGHT, 540},
    OptionCase{{"", "-width", "700"}, OPT_WIDTH, 700}));

TEST_F(CommandLine, ReplayAndModArguments)
{
    // An upper-case ending and a bare ".rpl" do not count as replays, which leaves two. The last
    // replay and the last mod are kept, though both mods are announced.
    EXPECT_EQ(read({"a.rpl", "fight.rpl", "x.zkm", "B.RPL", ".rpl", "s.zkm"}), 0);
    EXPECT_EQ(replay_argument_count, 2);
    EXPECT_STREQ(replay_argument, "fight.rpl");
    EXPECT_STREQ(mod_argument, "s.zkm");
    EXPECT_EQ(err, "Using mod x.zkm\nUsing mod s.zkm\n");
}

TEST_F(CommandLine, OverlongArgumentsAreCut)
{
    // The ending is recognised on the full word and then lost in the cut: of 404 characters the
    // first 255 remain, all of them the repeated letter.
    const std::string long_replay = std::string(400, 'r') + ".rpl";
    const std::string long_mod = std::string(400, 'm') + ".zkm";
    const std::string long_name = std::string(1, '-').append(5000, 'w');
    EXPECT_EQ(read({long_replay, long_mod, long_name, "5"}), 0);
    EXPECT_EQ(std::string(replay_argument), std::string(255, 'r'));
    EXPECT_EQ(std::string(mod_argument), std::string(255, 'm'));
    EXPECT_EQ(option_table[OPT_WIDTH].value, 960);
}

TEST_F(CommandLine, HelpStopsAtOnce)
{
    // Words are handled from left to right, so the width before -h is stored and the height after
    // it is never reached.
    EXPECT_EQ(read({"-width", "777", "-h", "-height", "1"}), 1);
    EXPECT_EQ(option_table[OPT_WIDTH].value, 777);
    EXPECT_EQ(option_table[OPT_HEIGHT].value, 540);
    EXPECT_EQ(read({"-help"}), 1);
    EXPECT_EQ(read({"--help"}), 0);  // "-help" without its first character names no option
}

#ifdef ZK_BINARY
// Takes pairs of row and value that differ from the defaults. It resets the table before and
// after, so the caller's option values are lost.
static std::string expected_usage(const std::vector<std::pair<int, int>>& changed)
{
    reset_options_to_defaults();
    for (auto [row, value] : changed) option_table[row].value = value;
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    write_usage(out);
    // Closing the stream brings text and size up to date, so both are read after it. The buffer
    // then belongs to the caller and needs the free below.
    std::fclose(out);
    std::string usage(text, size);
    std::free(text);
    reset_options_to_defaults();
    return usage;
}

TEST(CommandLineProgram, HelpPrintsUsageAndExitsOne)
{
    for (const char* flag : {"-h", "-help"}) {
        const ProgramRun run = run_program({ZK_BINARY, flag});
        EXPECT_EQ(run.status, 1) << flag;
        EXPECT_EQ(run.out, expected_usage({})) << flag;
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a prefix test.
        EXPECT_EQ(run.out.rfind("3.9\n", 0), 0u);
        // The expected text comes from the same write_usage, so a change there would pass
        // unnoticed; these fixed pieces pin the wording and the row order.
        EXPECT_NE(run.out.find("\n\nUsage: zelkadon [options] [<replay.rpl>]\n\nOptions:\n   -altimeter 0\n"),
                  std::string::npos);
        EXPECT_NE(run.out.find("   -noreload\n   -equipment 1\n"), std::string::npos);
        EXPECT_NE(run.out.find("   -chatcache 1\n   -raytracing\n"), std::string::npos);
    }
}

TEST(CommandLineProgram, UsageShowsValuesOfEarlierArguments)
{
    // Width keeps 800 because the later value is out of range, -Height matches nothing, -noreload
    // goes from 1 to 2, and -hud comes after -help and is not read.
    const ProgramRun run = run_program({ZK_BINARY, "-width", "800", "-Height", "5", "-fullscreen", "1",
                                        "-noreload", "-width", "9999999999999", "m.zkm", "-help", "-hud", "0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, expected_usage({{OPT_WIDTH, 800}, {OPT_FULLSCREEN, 1}, {OPT_NORELOAD, 2}}));
    EXPECT_NE(run.err.find("Using mod m.zkm\n"), std::string::npos);
    EXPECT_NE(run.err.find("read_command_line value out of range for -width"), std::string::npos);
}

TEST(CommandLineProgram, HugeArgumentsDoNotOverflow)
{
    // Covers both paths a long word can take, as a replay and as an option name. The usage must
    // come out as if neither had been given.
    const std::string huge_replay = std::string(100000, 'x') + ".rpl";
    const std::string huge_name = "-" + std::string(100000, 'y');
    const ProgramRun run = run_program({ZK_BINARY, huge_replay, huge_name, "1", "-h"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, expected_usage({}));
}
#endif
