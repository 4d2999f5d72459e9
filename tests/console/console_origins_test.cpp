// Which commands each origin of a line may run, with every handler doing its real work: the game
// server's lines run the display commands alone; the user, console script files and scripts run all.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console_fixture.h"
#include "gui/chat/chat_print.h"
#include "gui/chat/chat_tabs.h"
#include "gui/console/console_dispatch.h"
#include "match/world/players.h"

namespace {

class ConsoleOrigins : public ConsoleTest {};

using Lines = std::vector<std::string>;
constexpr ConsoleOrigin USER = ConsoleOrigin::user, FILE_LINE = ConsoleOrigin::file, SCRIPT = ConsoleOrigin::script,
                        SERVER = ConsoleOrigin::server;

// Every command the game server may run, and nothing else: each writes no file, opens no connection,
// touches no login and runs no script or program.
const std::set<std::string> SERVER_ALLOWED = {
    "clear",      "chatlines",   "listbuddy",  "list",       "search",       "history",     "closetab",
    "addtab",     "jointsound",  "frameskip",  "zoomplayer", "smoothcamera", "smartcamera", "altimeter",
    "speedometer", "benchmark",  "clearblood", "worldshader", "echo",        "centerprint", "printrpg",
    "depthoffield", "anaglyphic", "help",      "fullhelp",
};

TEST_F(ConsoleOrigins, EachOriginAgainstTheServerAllowList)
{
    // A server match whose link is down: what the commands would send goes nowhere.
    get_client_state()->game_type = 1;
    int rows = 0;
    for (const ConsoleCommand* row = console_commands; row->name != nullptr; ++row, ++rows) {
        const bool allowed = SERVER_ALLOWED.count(row->name) == 1;
        EXPECT_EQ((row->flags & CMD_SERVER_MAY_RUN) != 0, allowed) << row->name;
        for (ConsoleOrigin origin : {USER, FILE_LINE, SCRIPT, SERVER}) {
            chat_clear_all();
            // exec would look for a file; every other argument is harmless text.
            const std::string line = std::string(row->name) + (std::strcmp(row->name, "exec") == 0 ? " none.zks" : " 1");
            const int result = run_console_command(u16(line).c_str(), origin);
            const bool refused_for_origin = origin == SERVER && !allowed;
            if (refused_for_origin) {
                EXPECT_EQ(result, CONSOLE_REFUSED) << row->name;
                EXPECT_EQ(tab_lines(0), Lines{std::string("the server may not run ") + row->name});
            } else {
                EXPECT_EQ(result, CONSOLE_RAN) << row->name << " from origin " << int(origin);
            }
        }
        chat_close_tab(1);
        chat_select_tab(0);
    }
    EXPECT_EQ(rows, CONSOLE_COMMAND_COUNT);
}

}  // namespace
