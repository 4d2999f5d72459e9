/*
 * Runs the console's help commands and checks the lines they leave in chat tab 0, either through
 * the command dispatcher or by calling print_console_help directly. What gets listed depends on
 * the game type in the client state, so it has to be set before printing. The chat is cleared
 * between listings, because tab_lines(0) returns whatever the tab has gathered so far.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_print.h"
#include "gui/console/console_dispatch.h"
#include "gui/console/console_help.h"
#include "gui_fixture.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"

namespace {

using Lines = std::vector<std::string>;

class ConsoleHelpTest : public GuiTest {};

bool has(const Lines& lines, const std::string& line)
{
    // Compares whole lines, so trailing blanks count: "/reset[/rt]" without its two blanks would
    // not be found.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(ConsoleHelpTest, ListingsCountWhatFitsTheMatch)
{
    struct Case {
        const char* line;
        int game_type;
        int lines;
        int rows;  // the chat shows this many afterwards
    };
    // The rows stop at 20: 17 lines give 17 rows, 59 give 20, and a listing that prints nothing
    // leaves 5.
    const Case cases[] = {
        {"help", 0, 17, 17},      {"he", 1, 19, 19},          {"help full", 0, 59, 20},
        {"fullhelp", 1, 78, 20},  {"fh anything", 0, 59, 20}, {"help set", 0, NUM_RULE_OPTIONS, 20},
        {"help other", 0, 0, 5},  {"help", 2, 0, 5},
    };
    for (const Case& c : cases) {
        chat_clear_all();
        get_client_state()->game_type = c.game_type;
        // A help command counts as run even where it prints nothing, as for "help other" or game
        // type 2.
        EXPECT_EQ(run_console_command(u16(c.line).c_str(), ConsoleOrigin::user), CONSOLE_RAN) << c.line;
        EXPECT_EQ(static_cast<int>(tab_lines(0).size()), c.lines) << c.line << " in game type " << c.game_type;
        EXPECT_EQ(chat_log().tabs[0].rows, c.rows) << c.line;
    }
}

TEST_F(ConsoleHelpTest, TheShortListingHidesWhatTheMatchCannotRun)
{
    get_client_state()->game_type = 1;
    print_console_help(nullptr);
    Lines server = tab_lines(0);
    EXPECT_FALSE(has(server, "/loadmod[/lm]  sambo.zkm"));
    EXPECT_TRUE(has(server, "/emote[/em]  message"));
    EXPECT_TRUE(has(server, "/reset[/rt]  "));

    chat_clear_all();
    get_client_state()->game_type = 0;
    print_console_help(nullptr);
    const Lines local = tab_lines(0);
    EXPECT_TRUE(has(local, "/loadmod[/lm]  sambo.zkm"));
    for (const char* hidden : {"/emote[/em]  message", "/spec[/sp]  - Spectate", "/enter[/en]  - Re-join"})
        EXPECT_FALSE(has(local, hidden)) << hidden;
    EXPECT_EQ(local.front(), "/shout[/sh]  message");
    EXPECT_EQ(local.back(), "/fullhelp[/fh]  ");
}

TEST_F(ConsoleHelpTest, HelpSetNamesEveryRuleOption)
{
    print_console_help("set");
    const Lines lines = tab_lines(0);
    // Fatal on a mismatch, since front() on an empty list is undefined.
    ASSERT_EQ(static_cast<int>(lines.size()), NUM_RULE_OPTIONS);
    EXPECT_EQ(lines.front(), std::string(RULE_OPTIONS[0].name) + "[" + RULE_OPTIONS[0].short_name + "]");
}

}  // namespace
