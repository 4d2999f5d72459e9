/*
 * Covers the command history from typed line to file and back. history_add fills a ring shared by
 * the whole program, save_history writes it to history.log one entry a line, and load_history
 * reads it in again. Tests swap or inspect the ring in between, and the default file name is
 * relative, so it falls in the folder GuiTest made.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gui/chat/chat_log.h"
#include "gui/console/command_history.h"
#include "gui/console/console_dispatch.h"
#include "shell/base/string_ring.h"
#include "gui_fixture.h"

namespace {

class HistoryTest : public GuiTest {};

// Here n counts from the oldest entry, starting at 0; past the last one the text is empty.
std::string oldest(const StringRing& ring, int n)
{
    char text[STRING_RING_TEXT];
    ring.getOldest(text, sizeof text, n);
    return text;
}

TEST_F(HistoryTest, SaveAndLoadGiveTheSameRing)
{
    // More than the ring holds: of 200 lines the last 128 stay, so 72 drop out and "typed 73"
    // comes first.
    for (int i = 1; i <= 200; ++i) history_add(("typed " + std::to_string(i)).c_str());
    ASSERT_EQ(save_history(), 0);
    const std::string file = read_file("history.log");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 128);
    EXPECT_EQ(file.substr(0, file.find('\n')), "typed 73");

    // Copied before the ring is replaced, so the loaded entries have something to be compared
    // with.
    StringRing saved = command_history();
    command_history() = StringRing();
    ASSERT_EQ(load_history(), 0);
    for (int n = 0; n < STRING_RING_SIZE; ++n) EXPECT_EQ(oldest(command_history(), n), oldest(saved, n)) << n;
}

TEST_F(HistoryTest, TheFileIsTheUsersOnlyAndNeverHoldsASecret)
{
    // Secret commands are matched by long and short name, in any of these letter cases and after
    // leading blanks. The match is on the whole word, so "/loginx" stays; the empty line is
    // dropped.
    const char* typed[] = {"/login me hunter2", "/lo me hunter2",     "/pass roomsecret", "/pa roomsecret",
                           "  /LOGIN me hunter2", "/Pass roomsecret", "hello",            "",
                           "/echo fine",        "/loginx keeps"};
    for (const char* line : typed) history_add(line);
    ASSERT_EQ(save_history(), 0);
    const std::string file = read_file("history.log");
    EXPECT_EQ(file, "hello\n/echo fine\n/loginx keeps\n");
    struct stat info = {};
    ASSERT_EQ(stat("history.log", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The history command lists what was kept, and only that.
    run_console_command(u"history", ConsoleOrigin::user);
    EXPECT_EQ(tab_lines(0), (std::vector<std::string>{"hello", "/echo fine", "/loginx keeps"}));
}

TEST_F(HistoryTest, AnOldFileIsReadSafely)
{
    // A file from before: a secret line, blanks, a line longer than 255 bytes and a cut UTF-8 sequence.
    const std::string long_line = std::string(254, 'a') + "\xc3\xa9" + "tail";
    // The long line has 254 bytes before a two-byte character, so a cut at 255 would split it and
    // the text ends at 254. Blank and secret lines take no entry, which puts "last" at index 2.
    write_file("history.log", "  first  \n\n/login me hunter2\n" + long_line + "\nlast\n");
    ASSERT_EQ(load_history(), 0);
    EXPECT_EQ(oldest(command_history(), 0), "first");
    EXPECT_EQ(oldest(command_history(), 1), std::string(254, 'a')) << "cut before the split character";
    EXPECT_EQ(oldest(command_history(), 2), "last");
    EXPECT_EQ(oldest(command_history(), 3), "");
    // Saving replaces the old file, and with it the secret line it held.
    ASSERT_EQ(save_history(), 0);
    EXPECT_EQ(read_file("history.log").find("hunter2"), std::string::npos);
}

TEST_F(HistoryTest, MissingOrUnwritableFilesReportFailure)
{
    EXPECT_EQ(load_history("no/such/history.log"), 1);
    EXPECT_EQ(save_history("no/such/history.log"), 1);
    // A link planted in the file's place is replaced, never written through.
    history_add("kept");
    const std::string planted = folder + "/planted-target";
    ASSERT_EQ(symlink(planted.c_str(), "history.log"), 0);
    ASSERT_EQ(save_history(), 0);
    EXPECT_EQ(read_file("history.log"), "kept\n");
    EXPECT_FALSE(file_exists_here(planted));
    struct stat info = {};
    // lstat looks at the name itself; stat would follow a link and could not tell the two apart.
    ASSERT_EQ(lstat("history.log", &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

}  // namespace
