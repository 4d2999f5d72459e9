// The event hooks: registering, replacing and removing, exact names, the answers the program
// obeys, errors, and every caller the rest of the program uses.
#include <climits>
#include <functional>
#include <lua.hpp>
#include "script_fixture.h"

using testing::HasSubstr;

namespace {

// Adds nothing to the folder fixture; the suite name goes into each test's folder, such as
// ScriptHooks.NamesAreExactCase.
class ScriptHooks : public ScriptFolderTest {};

TEST_F(ScriptHooks, RegisteringAgainReplacesAndNilRemoves)
{
    ScriptHost host;
    ASSERT_EQ(run_lua(host, R"(
        set_event_hook("key_down", function(key) FIRST = key return 0 end)
        set_event_hook("key_down", function(key) SECOND = key return 1 end)
    )"), "");
    // The second argument picks the hook: 1 fires key_down, 0 fires key_up. The answer 1 comes
    // from the second function alone, as FIRST staying nil confirms.
    EXPECT_EQ(host.call_hook_key(65, 1), 1);
    EXPECT_EQ(global_text(host, "FIRST"), "nil");
    EXPECT_EQ(global_text(host, "SECOND"), "65");

    ASSERT_EQ(run_lua(host, "set_event_hook('draw2d', function() DRAWS = (DRAWS or 0) + 1 end)"), "");
    host.call_hook_draw2d();
    ASSERT_EQ(run_lua(host, "set_event_hook('draw2d', nil)"), "");
    // This call finds no hook, so DRAWS stays at the 1 counted before the removal.
    host.call_hook_draw2d();
    EXPECT_EQ(global_text(host, "DRAWS"), "1");
    EXPECT_FALSE(host.hook_set(HOOK_SLOT_DRAW2D));
    // Any value that is not a function also removes.
    ASSERT_EQ(run_lua(host, "set_event_hook('key_down', 5)"), "");
    // The function registered above answered 1, so 0 shows both that it is gone and that a caller
    // without a hook answers 0.
    EXPECT_EQ(host.call_hook_key(65, 1), 0);
}

TEST_F(ScriptHooks, NamesAreExactCase)
{
    ScriptHost host;
    ASSERT_EQ(run_lua(host, R"(
        set_event_hook("Draw2D", function() CALLED = true end)
        set_event_hook("DRAW2D", function() CALLED = true end)
        set_event_hook("draw2d ", function() CALLED = true end)
    )"), "");
    host.call_hook_draw2d();
    EXPECT_EQ(global_text(host, "CALLED"), "nil");
    // A new host already has its play hook set, so that slot is expected to be filled and the
    // others empty. A name in the wrong case, or with a trailing space, raises no Lua error; it
    // just fills no slot.
    for (int slot = 0; slot < kHookTableSize; ++slot) EXPECT_EQ(host.hook_set(slot), slot == HOOK_SLOT_PLAY) << slot;
}

TEST_F(ScriptHooks, AnErroringHookIsReportedAndStaysRegistered)
{
    ScriptHost host;
    ASSERT_EQ(run_lua(host, R"(
        set_event_hook("mouse_move", function(x, y) CALLS = (CALLS or 0) + 1 error("bad move") end)
    )"), "");
    // Two rounds show that an error does not unregister the hook: it runs and reports again, and
    // CALLS reaches 2.
    for (int i = 0; i < 2; ++i) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(host.call_hook_mouse_move(3, 4), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Lua script error: test:2: bad move\n");
    }
    EXPECT_EQ(global_text(host, "CALLS"), "2");
    EXPECT_TRUE(host.hook_set(HOOK_SLOT_MOUSE_MOVE));
}

TEST_F(ScriptHooks, AnswersConvertToIntegers)
{
    // The rows pin down the conversion: a fraction is cut towards zero (2.9 gives 2), a numeric
    // string counts as its number, a value too large stops at INT_MAX, and of several results the
    // first is used. Booleans, tables, other text and NaN give 0, so a hook that returns true
    // answers the same as one that returns nothing.
    const struct {
        const char* body;
        int answer;
    } cases[] = {
        {"return 1", 1},           {"return true", 0},      {"return false", 0},  {"return nil", 0},
        {"", 0},                   {"return 2.9", 2},       {"return -1", -1},    {"return '3'", 3},
        {"return 'yes'", 0},       {"return {}", 0},        {"return 0/0", 0},    {"return 1e20", INT_MAX},
        {"return 0.5", 0},         {"return 7, 8", 7},
    };
    ScriptHost host;
    for (const auto& c : cases) {
        ASSERT_EQ(run_lua(host, std::string("set_event_hook('camera', function() ") + c.body + " end)"), "");
        // Taken after run_lua so that only the hook call is measured; a value left behind by a
        // call would pile up on the state.
        int top = lua_gettop(host.state);
        EXPECT_EQ(host.call_hook_camera(), c.answer) << c.body;
        EXPECT_EQ(lua_gettop(host.state), top) << "stack left unbalanced by " << c.body;
    }
}

TEST_F(ScriptHooks, EveryCallerFiresItsHookWithItsArguments)
{
    ScriptHost host;
    // Callers without an answer are wrapped to return 0, which lets one loop check both kinds. The
    // up or down state chooses the hook and is not passed on: call_hook_mouse_button(1, 0, 10, 20)
    // fires mouse_button_up with "1,10,20".
    const struct {
        const char* hook;
        std::function<int(ScriptHost&)> call;
        const char* arguments;
        int answer;   // what the caller returns when the hook answers 9 (0 for hooks without an answer)
    } cases[] = {
        {"new_game", [](ScriptHost& h) { h.call_hook_new_game(); return 0; }, "", 0},
        {"new_mp_game", [](ScriptHost& h) { h.call_hook_new_mp_game(); return 0; }, "", 0},
        {"enter_frame", [](ScriptHost& h) { h.call_hook_enter_frame(); return 0; }, "", 0},
        {"end_game", [](ScriptHost& h) { h.call_hook_end_game(3); return 0; }, "3", 0},
        {"leave_game", [](ScriptHost& h) { h.call_hook_leave_game(); return 0; }, "", 0},
        {"enter_freeze", [](ScriptHost& h) { h.call_hook_enter_freeze(); return 0; }, "", 0},
        {"exit_freeze", [](ScriptHost& h) { h.call_hook_exit_freeze(); return 0; }, "", 0},
        {"key_up", [](ScriptHost& h) { return h.call_hook_key(97, 0); }, "97", 9},
        {"key_down", [](ScriptHost& h) { return h.call_hook_key(98, 1); }, "98", 9},
        {"mouse_button_up", [](ScriptHost& h) { return h.call_hook_mouse_button(1, 0, 10, 20); }, "1,10,20", 9},
        {"mouse_button_down", [](ScriptHost& h) { return h.call_hook_mouse_button(4, 1, 30, 40); }, "4,30,40", 9},
        {"mouse_move", [](ScriptHost& h) { return h.call_hook_mouse_move(5, 6); }, "5,6", 9},
        {"player_select", [](ScriptHost& h) { h.call_hook_player_select(1); return 0; }, "1", 0},
        {"joint_select", [](ScriptHost& h) { h.call_hook_joint_select(0, 19); return 0; }, "0,19", 0},
        {"body_select", [](ScriptHost& h) { h.call_hook_body_select(1, 20); return 0; }, "1,20", 0},
        {"draw2d", [](ScriptHost& h) { h.call_hook_draw2d(); return 0; }, "", 0},
        {"draw3d", [](ScriptHost& h) { h.call_hook_draw3d(); return 0; }, "", 0},
        {"play", [](ScriptHost& h) { h.call_hook_play(); return 0; }, "", 0},
        {"camera", [](ScriptHost& h) { return h.call_hook_camera(); }, "", 9},
        {"console", [](ScriptHost& h) { return h.call_hook_console("hello there", 4); }, "hello there,4", 9},
    };
    for (const auto& c : cases) {
        // Joining the arguments lets LAST tell a call without arguments (an empty text) from no
        // call at all ("nil"). It is reset in the same chunk, so a value from the row before
        // cannot pass for this one.
        ASSERT_EQ(run_lua(host, std::string("LAST = nil set_event_hook('") + c.hook +
                                    "', function(...) LAST = table.concat({...}, ',') return 9 end)"), "");
        EXPECT_EQ(c.call(host), c.answer) << c.hook;
        EXPECT_EQ(global_text(host, "LAST"), c.arguments) << c.hook;
        // Only this hook answered: clearing it leaves the caller silent again.
        ASSERT_EQ(run_lua(host, std::string("LAST = nil set_event_hook('") + c.hook + "', nil)"), "");
        // With the hook gone, callers that passed on the 9 fall back to 0. The removal also keeps
        // this row's hook from firing during later rows, which share the host.
        EXPECT_EQ(c.call(host), 0) << c.hook;
        EXPECT_EQ(global_text(host, "LAST"), "nil") << c.hook;
    }
}

TEST_F(ScriptHooks, TheConsoleHookSeesAtMost299Bytes)
{
    ScriptHost host;
    ASSERT_EQ(run_lua(host, "set_event_hook('console', function(text, kind) LENGTH = #text KIND = kind return 0 end)"), "");
    std::string line(500, 'x');
    // The 500-byte line is cut to 299 before the hook sees it, while the kind, 16, arrives
    // unchanged.
    EXPECT_EQ(host.call_hook_console(line.c_str(), 16), 0);
    EXPECT_EQ(global_text(host, "LENGTH"), "299");
    EXPECT_EQ(global_text(host, "KIND"), "16");
}

TEST_F(ScriptHooks, AcceptedNamesThatNothingFiresAreKept)
{
    ScriptHost host;
    ASSERT_EQ(run_lua(host, R"(
        set_event_hook("bout_mouse_down", function() end)
        set_event_hook("spec_mouse_outside", function() end)
        set_event_hook("run_frames", function() end)
    )"), "");
    // find_hook_slot turns the name into the index that hook_set takes. No hook is called here;
    // the test is only that the registration is held.
    EXPECT_TRUE(host.hook_set(find_hook_slot("bout_mouse_down")));
    EXPECT_TRUE(host.hook_set(find_hook_slot("spec_mouse_outside")));
    EXPECT_TRUE(host.hook_set(find_hook_slot("run_frames")));
    // The script function of that name is untouched.
    EXPECT_EQ(run_lua(host, "assert(type(run_frames) == 'function')"), "");
}

TEST_F(ScriptHooks, RunningAnotherScriptClearsTheHooksBeforeTheStartupScript)
{
    ScriptHost host;
    ASSERT_EQ(run_lua(host, "set_event_hook('enter_frame', function() end) set_event_hook('bout_mouse_up', print)"), "");
    // The two hooks set above cover a name that a caller fires and one that nothing fires;
    // run_script must drop both.
    ASSERT_EQ(host.run_script("args.lua"), 0);
    EXPECT_FALSE(host.hook_set(HOOK_SLOT_ENTER_FRAME));
    EXPECT_FALSE(host.hook_set(find_hook_slot("bout_mouse_up")));
    // A play hook that is set after the run shows the order: had the clearing come after the
    // startup script, this slot would be empty too.
    EXPECT_TRUE(host.hook_set(HOOK_SLOT_PLAY));
    host.call_hook_play();
    EXPECT_EQ(global_text(host, "STARTUP_PLAYS"), "1");
}

TEST_F(ScriptHooks, RemoveHooksAndAnnounceCallbackAreCalledByName)
{
    ScriptHost host;
    testing::internal::CaptureStderr();
    // Neither function exists yet, so both calls report to stderr and return to the test. Their
    // order matters to the checks below: the first message ends with a line break and the second
    // does not, and EndsWith can match the second only when it is printed last.
    host.call_remove_hooks("tutorial");
    host.call_announce_callback(3, "winner");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("Lua script error: attempt to call a nil value\n"));
    EXPECT_THAT(err, testing::EndsWith("error running function `announce_callback': attempt to call a nil value"));

    ASSERT_EQ(run_lua(host, R"(
        function remove_hooks(name) REMOVED = name end
        function announce_callback(number, text) ANNOUNCED = number .. " " .. text end
    )"), "");
    // The same host and the same calls now reach the functions, so the names are looked up at each
    // call and a script may define them late. The number and the text arrive in that order, giving
    // "3 winner".
    host.call_remove_hooks("tutorial");
    host.call_announce_callback(3, "winner");
    EXPECT_EQ(global_text(host, "REMOVED"), "tutorial");
    EXPECT_EQ(global_text(host, "ANNOUNCED"), "3 winner");
}

}  // namespace
