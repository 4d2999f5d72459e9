/*
 * Runs single console lines and compares the result code, the main tab's rows and the side effects
 * with a table of expectations. Each case names the line's origin and a game type, because both
 * help decide whether a command runs, is refused or may write to a file. Chat, tabs, centre
 * message, output file and game type are shared state, so they are set anew before each case.
 * Further tests cover long lines, UTF-8 input and the consistency of the command table.
 */
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/console_output.h"
#include "gui/overlay/centre_message.h"
#include "gui_fixture.h"
#include "match/world/players.h"

namespace {

class ConsoleDispatchTest : public GuiTest {};

using Lines = std::vector<std::string>;
// Short names keep the table rows readable; a plain FILE would clash with the C library's type.
constexpr ConsoleOrigin USER = ConsoleOrigin::user, FILE_LINE = ConsoleOrigin::file, SCRIPT = ConsoleOrigin::script,
                        SERVER = ConsoleOrigin::server;

struct LineCase {
    ConsoleOrigin origin;
    // Copied into the client state before the line runs: "kick uke" is refused with 0 and runs
    // with 1.
    int game_type;
    std::string line;
    int result;
    // Compared in full, so an empty list demands that the line printed nothing there.
    Lines chat;  // the main tab afterwards
    // The default lets a row leave the check out and still pass.
    std::function<bool()> effect = [] { return true; };
};

bool no_file(const char* path) { return !file_exists_here(path); }
// Compares the whole file, so "to a file\n" also proves that the blank before '>' is dropped and a
// line end is added.
bool file_holds(const char* path, const std::string& text) { return read_file(path) == text; }

const std::string REFUSED_PATH = " outside the program folder";

// An unknown line prints nothing. CONSOLE_RAN means only that the handler was called: closing the
// main tab or running a missing script still gives it, with the complaint in the chat.
TEST_F(ConsoleDispatchTest, LinesRunRefuseOrAreUnknown)
{
    // Some rows pin down details. "chatlines 99" is limited to 20 rows, and the setting reaches
    // tab 4 too. A missing parameter is reported with the word as typed, "chl", but a refusal to
    // the server names the full command, so "ew" becomes exportworld. In "chatlines   > out.txt"
    // the redirection does not count as a parameter, so the line is refused and no file appears.
    // For script and server lines '>' is ordinary text.
    const LineCase cases[] = {
        // Words: name and alias, exact case; comments and blanks are no commands.
        {USER, 0, "echo hello", CONSOLE_RAN, {"hello"}},
        {USER, 0, "ec hello", CONSOLE_RAN, {"hello"}},
        {USER, 0, "  echo   padded text  ", CONSOLE_RAN, {"padded text"}},
        {USER, 0, "Echo hello", CONSOLE_UNKNOWN, {}},
        {USER, 0, "ECHO hello", CONSOLE_UNKNOWN, {}},
        {USER, 0, "/echo hello", CONSOLE_UNKNOWN, {}},
        {USER, 0, "# echo comment", CONSOLE_UNKNOWN, {}},
        {USER, 0, "   ", CONSOLE_UNKNOWN, {}},
        {USER, 0, "", CONSOLE_UNKNOWN, {}},
        {USER, 0, "nosuchword at all", CONSOLE_UNKNOWN, {}},
        // Arguments.
        {USER, 0, "chatlines", CONSOLE_REFUSED, {"chatlines needs a parameter"}},
        {USER, 0, "chl", CONSOLE_REFUSED, {"chl needs a parameter"}},
        {USER, 0, "chatlines     ", CONSOLE_REFUSED, {"chatlines needs a parameter"}},
        {USER, 0, "chatlines   > out.txt", CONSOLE_REFUSED, {}, [] { return no_file("out.txt"); }},
        {USER, 0, "chatlines 12", CONSOLE_RAN, {}, [] { return chat_log().tabs[0].rows == 12; }},
        {USER, 0, "chatlines 99", CONSOLE_RAN, {}, [] { return chat_log().tabs[4].rows == 20; }},
        {USER, 0, "listbuddy", CONSOLE_RAN,
         {"You didn't add any buddy yet. Use /addbuddy or /ab to add one.", "e.g.: /addbuddy uke"}},
        {USER, 0, "frameskip 1", CONSOLE_RAN, {}},
        {USER, 0, "clear extra words", CONSOLE_RAN, {}},
        // Matches.
        {USER, 0, "kick uke", CONSOLE_REFUSED, {"command is only available during multiplayer"}},
        {USER, 1, "kick uke", CONSOLE_RAN, {}},  // the line goes to the server link (none here)
        {USER, 1, "loadmod sumo.zkm", CONSOLE_RAN, {}},  // no server link: nothing is sent
        // Chat and tabs.
        {USER, 0, "closetab", CONSOLE_RAN, {"main tab can't be closed"}},
        {USER, 0, "addtab friends", CONSOLE_RAN, {},
         [] {
             char name[CHAT_NAME_SIZE];
             chat_get_tab_name(1, name, sizeof name);
             // The command must both open the tab and switch to it.
             return chat_current_tab() == 1 && chat_get_tab_kind(1) == CHAT_TAB_USER && std::strcmp(name, "friends") == 0;
         }},
        {USER, 0, "centerprint Round one", CONSOLE_RAN, {},
         [] { return std::strcmp(get_centre_message()->lines[0], "Round one") == 0 && get_centre_message()->font == 2; }},
        {USER, 1, "cp to the room", CONSOLE_RAN, {},
         [] { return get_centre_message()->lines[0][0] == '\0'; }},
        // Redirection: only the user's lines and script files, never outside the program folder.
        {USER, 0, "echo to a file > out.txt", CONSOLE_RAN, {}, [] { return file_holds("out.txt", "to a file\n"); }},
        {FILE_LINE, 0, "echo from a file >out.txt", CONSOLE_RAN, {}, [] { return file_holds("out.txt", "from a file\n"); }},
        {SCRIPT, 0, "echo 3 > 2", CONSOLE_RAN, {"3 > 2"}, [] { return no_file("2"); }},
        {SERVER, 0, "echo a > out.txt", CONSOLE_RAN, {"a > out.txt"}, [] { return no_file("out.txt"); }},
        {USER, 0, "echo x > /tmp/zk-console-out", CONSOLE_REFUSED, {"refusing to write /tmp/zk-console-out" + REFUSED_PATH},
         [] { return no_file("/tmp/zk-console-out"); }},
        {USER, 0, "echo x > ../out.txt", CONSOLE_REFUSED, {"refusing to write ../out.txt" + REFUSED_PATH}},
        {USER, 0, "echo x > logs/../../out.txt", CONSOLE_REFUSED, {"refusing to write logs/../../out.txt" + REFUSED_PATH}},
        {USER, 0, "echo > out.txt", CONSOLE_REFUSED, {}, [] { return no_file("out.txt"); }},
        {USER, 0, "echo x > no/such/folder.txt", CONSOLE_REFUSED, {"Unable to open no/such/folder.txt"}},
        {USER, 0, "kick x > out.txt", CONSOLE_REFUSED, {"command is only available during multiplayer"},
         [] { return no_file("out.txt"); }},
        {USER, 0, "echo x >", CONSOLE_RAN, {"x >"}},
        {USER, 0, "echo x >  \t ", CONSOLE_RAN, {"x >"}},  // the line's own trim leaves no name
        // Origins: the server runs only display commands.
        {SERVER, 0, "echo from the server", CONSOLE_RAN, {"from the server"}},
        {SERVER, 0, "exec profile.zks", CONSOLE_REFUSED, {"the server may not run exec"}},
        {SERVER, 1, "login me pw", CONSOLE_REFUSED, {"the server may not run login"}},
        {SERVER, 0, "ew stolen.zkm", CONSOLE_REFUSED, {"the server may not run exportworld"}},
        {SCRIPT, 0, "exec missing.zks", CONSOLE_RAN, {"Unable to open missing.zks"}},
    };
    for (const LineCase& c : cases) {
        chat_clear_all();
        // Without this the tab opened by "addtab friends" would still be there, and current, for
        // the cases after it.
        chat_init_tabs();
        clear_centerprint();
        // The file checks would otherwise see what an earlier case wrote. The result is ignored
        // because the file is often absent.
        std::remove("out.txt");
        get_client_state()->game_type = c.game_type;
        const std::u16string line = u16(c.line);
        EXPECT_EQ(run_console_command(line.c_str(), c.origin), c.result) << c.line;
        EXPECT_EQ(tab_lines(0), c.chat) << c.line;
        EXPECT_TRUE(c.effect()) << c.line;
        // Holds for refused lines as well: a redirection left open would take the output of the
        // next case.
        EXPECT_EQ(console_output_depth(), 0) << c.line;
    }
}

TEST_F(ConsoleDispatchTest, OnlyTheLineStartLooksAt255Units)
{
    // "echo " uses 5 of the 255 units, so 250 of the 300 y's remain.
    const std::string line = "echo " + std::string(300, 'y');
    EXPECT_EQ(run_console_command(u16(line).c_str(), USER), CONSOLE_RAN);
    std::string shown;
    // The y's form one long word that is cut inside, so the rows join up without blanks.
    for (const std::string& piece : tab_lines(0)) shown += piece;
    EXPECT_EQ(shown, std::string(250, 'y'));
}

TEST_F(ConsoleDispatchTest, Utf8LinesAreDecoded)
{
    // The bytes are the two-byte UTF-8 forms of a u with umlaut and a sharp s. The chat must give
    // the same bytes back, which fails if they are taken as four separate characters.
    EXPECT_EQ(run_console_command_utf8("echo gr\xc3\xbc\xc3\x9f", USER), CONSOLE_RAN);
    EXPECT_EQ(tab_lines(0), Lines{"gr\xc3\xbc\xc3\x9f"});
    // A null line counts as unknown in both entry points.
    EXPECT_EQ(run_console_command_utf8(nullptr, USER), CONSOLE_UNKNOWN);
    EXPECT_EQ(run_console_command(nullptr, USER), CONSOLE_UNKNOWN);
}

TEST_F(ConsoleDispatchTest, TheTableHasUniqueWordsAndEveryRowAHandler)
{
    std::set<std::string> words;
    // The table ends with a row whose name is null.
    for (const ConsoleCommand* row = console_commands; row->name != nullptr; ++row) {
        // Names and aliases go into one set, and insert reports false for a word already in it. So
        // an alias equal to another command's name fails just like a repeated name.
        EXPECT_TRUE(words.insert(row->name).second) << row->name;
        EXPECT_TRUE(words.insert(row->alias).second) << row->alias;
        EXPECT_NE(row->handler, nullptr) << row->name;
        EXPECT_NE(row->help, nullptr) << row->name;
        // Compares addresses: both words must lead back to this very row, not to one with equal
        // contents.
        EXPECT_EQ(find_console_command(u16(row->name).c_str()), row);
        EXPECT_EQ(find_console_command(u16(row->alias).c_str()), row);
    }
    // Two words per row, so this also fails if the constant and the number of rows drift apart.
    EXPECT_EQ(words.size(), 2u * CONSOLE_COMMAND_COUNT);
    // Exactly login and pass keep their arguments secret.
    for (const ConsoleCommand* row = console_commands; row->name != nullptr; ++row) {
        const bool secret = std::strcmp(row->name, "login") == 0 || std::strcmp(row->name, "pass") == 0;
        // Compared in both directions: a missing flag on login fails, and so does a stray one on
        // another command. The flag matters where script lines are echoed to the chat.
        EXPECT_EQ((row->flags & CMD_SECRET_ARGS) != 0, secret) << row->name;
    }
}

}  // namespace
