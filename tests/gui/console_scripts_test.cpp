// The console's script commands hand their argument to the script host through the interface's host,
// and report a script that did not run in the chat.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/console/console_dispatch.h"
#include "gui/gui_host.h"
#include "gui_fixture.h"

namespace {

struct ScriptCall {
    std::string what;
    int restricted;
};
// The host takes plain functions, which have no fixture to write to, so the recorded calls live at
// file scope and SetUp empties them for each case.
std::vector<ScriptCall> calls;
// What record_load answers: 0 for a script that ran, 1 for one that failed.
int load_result = 0;

int record_load(const char* command, int restricted)
{
    calls.push_back({std::string("load ") + command, restricted});
    return load_result;
}

void record_remove(const char* name) { calls.push_back({std::string("remove ") + name, 0}); }

class ConsoleScripts : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        calls.clear();
        load_result = 0;
        // Installed after the base SetUp, whose reset_gui_host would otherwise undo both hooks.
        gui_host()->load_script = record_load;
        gui_host()->remove_hooks = record_remove;
    }
};

TEST_F(ConsoleScripts, LoadscriptRunsTheScriptWithItsArgumentAndReportsAFailure)
{
    EXPECT_EQ(run_console_command_utf8("loadscript tutorial/tutorial1.lua  3", ConsoleOrigin::user), CONSOLE_RAN);
    EXPECT_EQ(run_console_command_utf8("ls /tutorial/fight_uke_v01.lua", ConsoleOrigin::script), CONSOLE_RAN);
    ASSERT_EQ(calls.size(), 2u);
    // The two blanks before the 3 survive, so the argument is handed on whole and not split into
    // words.
    EXPECT_EQ(calls[0].what, "load tutorial/tutorial1.lua  3");
    EXPECT_EQ(calls[1].what, "load /tutorial/fight_uke_v01.lua");
    EXPECT_EQ(calls[0].restricted, 0);
    EXPECT_EQ(current_lines(), std::vector<std::string>{}) << "a script that ran prints nothing";

    load_result = 1;
    // A failed script still gives CONSOLE_RAN; the failure shows only in the chat.
    EXPECT_EQ(run_console_command_utf8("ls missing.lua", ConsoleOrigin::file), CONSOLE_RAN);
    EXPECT_EQ(current_lines(), std::vector<std::string>{"Error loading script: missing.lua"});
    EXPECT_EQ(run_console_command_utf8("ls", ConsoleOrigin::user), CONSOLE_REFUSED) << "the file name is required";
    // Two scripts that ran and one that failed make three; the refused "ls" never reached the
    // host.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ConsoleScripts, RemovehooksHandsTheNameOnInTheWireCodePage)
{
    EXPECT_EQ(run_console_command_utf8("removehooks caf\xc3\xa9", ConsoleOrigin::user), CONSOLE_RAN);
    EXPECT_EQ(run_console_command_utf8("rh", ConsoleOrigin::user), CONSOLE_REFUSED);
    ASSERT_EQ(calls.size(), 1u);
    // The two UTF-8 bytes c3 a9 arrive as the single byte e9.
    EXPECT_EQ(calls[0].what, "remove caf\xe9");
}

}  // namespace
