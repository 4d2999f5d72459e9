/*
 * Runs script files through the console and checks what they echo, which of their lines run and
 * where the limits on nesting and line count stop them. A test writes its scripts, starts them
 * with exec and reads the main tab or an output file back. Redirected output is checked from
 * script lines and also by opening and closing an output file directly. The origin given to exec
 * decides whether the lines inside may redirect.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/console_files.h"
#include "gui/console/console_output.h"
#include "gui/gui_host.h"
#include "gui_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class ConsoleFilesTest : public GuiTest {};

// Lines count as typed by the user unless a test says otherwise. The converted text is a temporary
// that lives until the call returns, which is long enough for the pointer.
int run(const std::string& line, ConsoleOrigin origin = ConsoleOrigin::user)
{
    return run_console_command(u16(line).c_str(), origin);
}

TEST_F(ConsoleFilesTest, AScriptFileEchoesAndRunsEachLine)
{
    // The echo shows each line that is not blank, trimmed of spaces and the carriage return. The
    // comment, the unknown word and the slashed line are echoed too, but they produce no row of
    // their own.
    write_file("setup.zks", "# my settings\n\n  echo one  \r\nnotacommand here\n/echo slashed\nchatlines 7\n");
    EXPECT_EQ(run("exec setup.zks"), CONSOLE_RAN);
    EXPECT_EQ(tab_lines(0), (Lines{"# my settings", "echo one", "one", "notacommand here", "/echo slashed",
                                   "chatlines 7"}));
    EXPECT_EQ(chat_log().tabs[0].rows, 7);
}

TEST_F(ConsoleFilesTest, AMissingFileIsReported)
{
    // The exec command itself ran, so only the chat row tells that the file was missing.
    EXPECT_EQ(run("exec nowhere.zks"), CONSOLE_RAN);
    EXPECT_EQ(tab_lines(0), Lines{"Unable to open nowhere.zks"});
}

TEST_F(ConsoleFilesTest, SecretArgumentsAreNeverEchoed)
{
    // Covers full name and alias, with and without arguments. "PASS" is no command because case
    // matters, yet its argument is still masked; "pa" has nothing to hide and is echoed as it
    // stands.
    write_file("login.zks", "login me hunter2\nlo me hunter2\nPASS roompass\npa\n");
    run("exec login.zks");
    for (const std::string& line : tab_lines(0)) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
    for (const std::string& line : tab_lines(0)) EXPECT_EQ(line.find("roompass"), std::string::npos) << line;
    EXPECT_EQ(tab_lines(0), (Lines{"login ****", "command is only available during multiplayer", "lo ****",
                                   "command is only available during multiplayer", "PASS ****", "pa",
                                   "pa needs a parameter"}));
}

TEST_F(ConsoleFilesTest, ScriptFilesNestUpToTheLimit)
{
    // Each file runs the next; the ninth is one too deep.
    for (int i = 1; i <= CONSOLE_FILE_NESTING + 1; ++i)
        write_file("n" + std::to_string(i) + ".zks", "echo depth " + std::to_string(i) + "\nexec n" +
                                                         std::to_string(i + 1) + ".zks\n");
    // n1 runs at depth 1 and n8 at depth 8. n9 does exist, so its refusal comes from the depth and
    // not from a missing file.
    run("exec n1.zks");
    const Lines lines = tab_lines(0);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "depth 8"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "depth 9"), lines.end());
    EXPECT_EQ(lines.back(), "n9.zks not run: script files nest at most 8 deep");
}

TEST_F(ConsoleFilesTest, AFileThatRunsItselfStops)
{
    write_file("loop.zks", "exec loop.zks\n");
    // The refusal happens in the innermost file; the outer exec still counts as run.
    EXPECT_EQ(run("exec loop.zks"), CONSOLE_RAN);
    EXPECT_EQ(tab_lines(0).back(), "loop.zks not run: script files nest at most 8 deep");
    EXPECT_EQ(console_output_depth(), 0);
}

TEST_F(ConsoleFilesTest, AFileRunningItselfManyTimesEndsWithinTheBudget)
{
    std::string text;
    for (int i = 0; i < 10; ++i) text += "exec wide.zks\n";
    write_file("wide.zks", text);  // 10 to the 8th lines without a budget
    EXPECT_EQ(run("exec wide.zks"), CONSOLE_RAN);
    // The budget is shared by the nested files. That this is the last row shows that the outer
    // files stop as well and do not go on with their remaining lines.
    EXPECT_EQ(tab_lines(0).back(), "wide.zks stopped: script files ran 16384 lines");
    // The next file starts with a fresh budget.
    write_file("small.zks", "echo fine\n");
    run("exec small.zks");
    EXPECT_EQ(tab_lines(0).back(), "fine");
}

TEST_F(ConsoleFilesTest, OnlyRegularFilesAreRead)
{
    // Opening a pipe that has no writer can block, and /dev/zero never ends, so a reader without
    // the check would hang here.
    ASSERT_EQ(mkfifo("pipe.zks", 0600), 0);
    for (const char* path : {".", "/dev/zero", "pipe.zks"}) {
        chat_clear_all();
        // Called directly because the exec command reports CONSOLE_RAN even when the file cannot
        // be opened.
        EXPECT_EQ(exec_console_file(path, ConsoleOrigin::user, 1), 1) << path;
        EXPECT_EQ(tab_lines(0), Lines{std::string("Unable to open ") + path});
    }
}

TEST_F(ConsoleFilesTest, RedirectionsNest)
{
    write_file("listing.zks", "echo outer one\necho inner > inner.txt\necho outer two\n");
    // The outer file receives the echoed lines as well as their output. Only the word "inner" goes
    // to inner.txt; the line that caused it is still echoed to outer.txt, and "outer two" shows
    // that output returns there afterwards.
    EXPECT_EQ(run("exec listing.zks > outer.txt"), CONSOLE_RAN);
    EXPECT_TRUE(tab_lines(0).empty());
    EXPECT_EQ(read_file("outer.txt"), "echo outer one\nouter one\necho inner > inner.txt\necho outer two\nouter two\n");
    EXPECT_EQ(read_file("inner.txt"), "inner\n");
    EXPECT_EQ(console_output_depth(), 0);
    EXPECT_EQ(console_output(), nullptr);
}

TEST_F(ConsoleFilesTest, LinesOfAFileRunWithTheFileOrigin)
{
    // A script's exec keeps its lines script lines: their '>' is plain text.
    write_file("from_script.zks", "echo a > s.txt\n");
    // The same file is run twice, so the differing results come from the origin alone.
    run("exec from_script.zks", ConsoleOrigin::script);
    EXPECT_FALSE(file_exists_here("s.txt"));
    EXPECT_EQ(tab_lines(0).back(), "a > s.txt");
    // The user's exec: the file's own lines may redirect.
    run("exec from_script.zks", ConsoleOrigin::user);
    EXPECT_EQ(read_file("s.txt"), "a\n");
    // The server may not run files at all.
    EXPECT_EQ(exec_console_file("from_script.zks", ConsoleOrigin::server, 1), 1);
}

TEST_F(ConsoleFilesTest, LongLinesReadAsSeveral)
{
    // Longer than one read by 105 bytes. The remainder is taken as a line of its own, and the line
    // after it must still run normally.
    const std::string line = "echo " + std::string(CONSOLE_LINE_BYTES + 100, 'q');
    write_file("long.zks", line + "\necho after\n");
    run("exec long.zks");
    EXPECT_EQ(tab_lines(0).back(), "after");
}

TEST_F(ConsoleFilesTest, TheProfileRunsAtStartAndTheChatIsClearedAfterIt)
{
    // The profile has to run even with no measuring function and a height of 0.
    chat_set_screen({nullptr, 1.0f, 0});  // before the fonts are open
    run_profile_script();
    chat_set_screen({stub_text_width, 1.0f, STUB_WINDOW_HEIGHT});
    EXPECT_TRUE(tab_lines(0).empty()) << "the missing profile's message is cleared with the rest";

    write_file("profile.zks", "chatlines 9\necho hi\n");
    // This time the file exists and sets 9 rows, yet neither its output nor that setting survives
    // the clear.
    run_profile_script();
    EXPECT_TRUE(tab_lines(0).empty());
    EXPECT_EQ(chat_log().tabs[0].rows, CHAT_DEFAULT_ROWS) << "the clear resets the rows as well";
}

TEST_F(ConsoleFilesTest, AnOutputFileIsReplacedOnlyWhenComplete)
{
    write_file("keep.txt", "old contents\n");
    EXPECT_EQ(console_open("keep.txt"), 0);
    console_print("new", 4);
    EXPECT_EQ(read_file("keep.txt"), "old contents\n") << "the target changes only when the command ends";
    EXPECT_EQ(console_close(), 0);
    // The close puts the text in place of the old contents and ends it with a line break.
    EXPECT_EQ(read_file("keep.txt"), "new\n");
    EXPECT_EQ(console_close(), 1) << "nothing left to close";
}

}  // namespace
