#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gui/chat/chat_log.h"
#include "gui/console/command_history.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/string_ring.h"
#include "gui_fixture.h"

namespace {

class HistoryTest : public GuiTest {};

std::string newest(const StringRing& ring, int n)
{
    char text[STRING_RING_TEXT];
    ring.getNewest(text, sizeof text, n);
    return text;
}

std::string oldest(const StringRing& ring, int n)
{
    char text[STRING_RING_TEXT];
    ring.getOldest(text, sizeof text, n);
    return text;
}

TEST(StringRing, IndexesOfAFullAndAPartlyFilledRing)
{
    StringRing ring;
    for (int i = 1; i <= 130; ++i) ring.pushOverwrite(("line " + std::to_string(i)).c_str());
    EXPECT_EQ(ring.count, 128);
    EXPECT_EQ(ring.read, ring.write);
    struct Index {
        bool newest;
        int n;
        const char* text;
    };
    const Index indexes[] = {
        {false, 0, "line 3"},   {true, 0, "line 130"},  {false, 127, "line 130"}, {true, 127, "line 3"},
        {true, 500, "line 3"},  {false, 128, "line 3"}, {true, 1, "line 129"},    {false, -4, "line 3"},
    };
    for (const Index& i : indexes) EXPECT_EQ(i.newest ? newest(ring, i.n) : oldest(ring, i.n), i.text) << i.n;

    StringRing few;
    few.push("a");
    few.push("b");
    EXPECT_EQ(newest(few, 0), "b");
    EXPECT_EQ(newest(few, 1), "a");
    EXPECT_EQ(newest(few, 2), "") << "beyond the stored lines while not full";
    EXPECT_EQ(oldest(few, 5), "");
}

TEST(StringRing, PushOnAFullRingChangesNothing)
{
    StringRing ring;
    for (int i = 0; i < STRING_RING_SIZE; ++i) EXPECT_EQ(ring.push("x"), 0);
    EXPECT_EQ(ring.push("one too many"), 1);
    EXPECT_EQ(newest(ring, 0), "x");
    char text[STRING_RING_TEXT];
    for (int i = 0; i < STRING_RING_SIZE; ++i) EXPECT_EQ(ring.pop(text, sizeof text), 0);
    EXPECT_EQ(ring.pop(text, sizeof text), 1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(ring.count, 0);
    EXPECT_EQ(oldest(ring, 0), "") << "popped entries are emptied";
}

TEST(StringRing, TextsAreCutAt255Characters)
{
    StringRing ring;
    ring.push(std::string(400, 'k').c_str());
    EXPECT_EQ(newest(ring, 0), std::string(255, 'k'));
}

TEST_F(HistoryTest, SaveAndLoadGiveTheSameRing)
{
    for (int i = 1; i <= 200; ++i) history_add(("typed " + std::to_string(i)).c_str());
    ASSERT_EQ(save_history(), 0);
    const std::string file = read_file("history.log");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 128);
    EXPECT_EQ(file.substr(0, file.find('\n')), "typed 73");

    StringRing saved = command_history();
    command_history() = StringRing();
    ASSERT_EQ(load_history(), 0);
    for (int n = 0; n < STRING_RING_SIZE; ++n) EXPECT_EQ(oldest(command_history(), n), oldest(saved, n)) << n;
}

TEST_F(HistoryTest, TheFileIsTheUsersOnlyAndNeverHoldsASecret)
{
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
    write_file("history.log", "  first  \n\n/login me hunter2\n" + long_line + "\nlast\n");
    ASSERT_EQ(load_history(), 0);
    EXPECT_EQ(oldest(command_history(), 0), "first");
    EXPECT_EQ(oldest(command_history(), 1), std::string(254, 'a')) << "cut before the split character";
    EXPECT_EQ(oldest(command_history(), 2), "last");
    EXPECT_EQ(oldest(command_history(), 3), "");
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
    ASSERT_EQ(lstat("history.log", &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

}  // namespace
