// open_menu and run_tutorial against a real headless match: the numbers the scripts use map onto the action
// table, and the screen is entered only after the script has returned, so a hook that starts a lesson (a new
// script that replaces the hooks) never runs the lesson inside itself.
#include "gui/actions/action_table.h"
#include "match/host.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "script/script_actions.h"
#include "script_fixture.h"

namespace {

// Checks that a script's open_menu and run_tutorial calls only queue a request, which
// run_requested_script_actions carries out later. A menu request then shows up in current_action,
// while a lesson request goes through the match host's run_script callback, which notes the name
// here and runs the file on the current ScriptHost. The queue, current_action and this list are
// shared by all the tests, so the fixture clears them before each one.
std::vector<std::string> scripts_started;

int start_script_in_host(const char* name)
{
    // The name is noted before the run, so a lesson that fails still appears in the list. Without
    // a host the result is 1, the same value run_script gives for a failure.
    scripts_started.push_back(name);
    ScriptHost* host = get_script_host();
    return host != nullptr ? host->run_script(name) : 1;
}

class ScriptMenus : public ScriptFolderTest {
protected:
    void SetUp() override
    {
        ScriptFolderTest::SetUp();
        start_test_match();
        clear_requested_script_actions();
        current_action = 0;
        scripts_started.clear();
        // The callback is set after start_test_match, and TearDown takes it out again through
        // reset_match_host.
        match_host()->run_script = start_script_in_host;
    }
    void TearDown() override
    {
        clear_requested_script_actions();
        current_action = 0;
        reset_match_host();
        ScriptFolderTest::TearDown();
    }
};

TEST_F(ScriptMenus, OpenMenuEntersItsActionAfterTheScriptReturns)
{
    ScriptHost host;
    struct Case {
        int menu;
        int action;  // -1: nothing
    };
    // The fraction .75 added below is cut off, not rounded: open_menu(13.75) means menu 13 and
    // action 18, where rounding would give menu 14 and action 10. Numbers without a menu are
    // ignored and raise no error.
    const Case cases[] = {{3, 11}, {5, 13}, {6, 2}, {7, 3}, {8, 7}, {9, 4}, {10, 6}, {13, 18}, {14, 10},
                          {11, -1}, {0, -1}, {15, -1}, {-1, -1}};
    for (const Case& c : cases) {
        // Starting from 0 each time keeps the action entered by the previous case from passing as
        // the result of this one.
        current_action = 0;
        ASSERT_EQ(run_lua(host, "open_menu(" + std::to_string(c.menu) + ".75)"), "") << c.menu;
        EXPECT_EQ(current_action, 0) << "nothing is entered while the script runs";
        EXPECT_EQ(requested_script_action_count(), c.action < 0 ? 0 : 1) << c.menu;
        run_requested_script_actions();
        EXPECT_EQ(current_action, c.action < 0 ? 0 : c.action) << "open_menu(" << c.menu << ")";
    }
    EXPECT_EQ(run_lua(host, "open_menu()"), "Usage: open_menu(int menu)");
    EXPECT_EQ(run_lua(host, "run_tutorial()"), "Usage: run_tutorial(integer index)\n");
    EXPECT_NE(run_lua(host, "open_menu('x')").find("number expected"), std::string::npos);
    // 0/0 is NaN in Lua. It and the lesson numbers 5 and 0 are ignored silently, so the whole
    // chunk runs to its end and the queue stays empty.
    EXPECT_EQ(run_lua(host, "open_menu(0/0) run_tutorial(0/0) run_tutorial(5) run_tutorial(0)"), "");
    EXPECT_EQ(requested_script_action_count(), 0);
}

TEST_F(ScriptMenus, ALessonAskedForInAHookStartsAfterTheHookInAStateOfItsOwn)
{
    // The hook's 2.9 is cut to 2, which starts tutorial7.lua; the next test shows that 1 starts
    // tutorial6.lua. The file is replaced by one line that leaves a mark.
    write_file("data/script/tutorial/tutorial7.lua", "LESSON = 'punch'\n");
    ScriptHost host;
    ASSERT_EQ(run_lua(host,
                      "HOOKED = 0\n"
                      "set_event_hook('enter_frame', function() HOOKED = HOOKED + 1; run_tutorial(2.9) end)"),
              "");
    host.call_hook_enter_frame();
    EXPECT_EQ(global_text(host, "HOOKED"), "1");
    EXPECT_TRUE(scripts_started.empty()) << "the lesson waits until the hook has returned";
    EXPECT_EQ(run_requested_script_actions(), 1);
    EXPECT_EQ(scripts_started, std::vector<std::string>{"tutorial/tutorial7.lua"});
    EXPECT_EQ(global_text(host, "LESSON"), "punch");
    EXPECT_EQ(current_action, 0) << "the lesson is played in the game view";
    host.call_hook_enter_frame();
    // HOOKED is still readable because globals outlive the run; it stays at 1 because the function
    // that raised it is no longer hooked.
    EXPECT_EQ(global_text(host, "HOOKED"), "1") << "the lesson's run took the old script's hooks away";
    EXPECT_EQ(requested_script_action_count(), 0);
}

TEST_F(ScriptMenus, ScreensAskedForByTheEnteredScreensWaitForTheNextFrame)
{
    write_file("data/script/tutorial/tutorial6.lua", "open_menu(5)\n");
    ScriptHost host;
    ASSERT_EQ(run_lua(host, "run_tutorial(1)"), "");
    // Only the request that was waiting when the call began is run. Running new ones in the same
    // call could loop without end if a lesson kept asking for itself.
    EXPECT_EQ(run_requested_script_actions(), 1);
    EXPECT_EQ(scripts_started, std::vector<std::string>{"tutorial/tutorial6.lua"});
    EXPECT_EQ(requested_script_action_count(), 1) << "the lesson's own request waits";
    EXPECT_EQ(run_requested_script_actions(), 1);
    EXPECT_EQ(current_action, 13);
    // Requests past kScriptActionQueue are dropped without an error, so the script itself cannot
    // tell.
    ASSERT_EQ(run_lua(host, "for i = 1, 20 do open_menu(3) end"), "");
    EXPECT_EQ(requested_script_action_count(), kScriptActionQueue) << "a runaway script asks for at most a few";
}

}  // namespace
