// The scripts' slots as the program fills them: every hook slot of the match, the renderer and the chat
// reaches the script hook of its event with its arguments, answers come back, the console's script commands
// and the script's console lines go through, and the script textures follow the graphics around a
// video-mode change.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <lua.hpp>

#include "gui/console/console_dispatch.h"
#include "gui/gui_host.h"
#include "gui/overlay/centre_message.h"
#include "match/flow/game_starts.h"
#include "match/flow/replay_control.h"
#include "match/host.h"
#include "match/turn/new_match.h"
#include "match/world/players.h"
#include "render/camera.h"
#include "render/host.h"
#include "script/script_host.h"
#include "script/texture_slots.h"
#include "shell/entry/app_callbacks_fill.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/graphics_hooks.h"

namespace fs = std::filesystem;

namespace {

// Every hook records "<name> <arguments>" in CALLS; the answering ones answer ANSWER.
constexpr char kRecordingHooks[] = R"(
    CALLS = {}
    ANSWER = 0
    local function record(name) return function(...)
        local words = { name }
        for _, v in ipairs({ ... }) do table.insert(words, tostring(v)) end
        table.insert(CALLS, table.concat(words, " "))
        return ANSWER
    end end
    for _, name in ipairs({ "new_game", "new_mp_game", "enter_frame", "end_game", "leave_game", "enter_freeze",
                            "exit_freeze", "key_up", "key_down", "mouse_button_up", "mouse_button_down",
                            "mouse_move", "player_select", "joint_select", "body_select", "draw2d", "draw3d",
                            "play", "camera", "console" }) do
        set_event_hook(name, record(name))
    end
)";

// Each case runs inside its own scratch folder, because the scripts are looked up under
// data/script relative to the working directory. The two small scripts written there leave globals
// behind, which the cases read back to see what ran.
class ScriptWiring : public testing::Test {
protected:
    // Taken when the fixture is constructed, before SetUp changes the directory, so TearDown can
    // return to it.
    fs::path before = fs::current_path();
    AppCallbacks callbacks;

    void SetUp() override
    {
        const fs::path folder = fs::path(ZK_TEST_OUTPUT_DIR) / "script_wiring";
        fs::remove_all(folder);
        fs::create_directories(folder / "data" / "script");
        // An unset counter reads as 0, so two runs in the same Lua state give 2. The temporary
        // stream closes at the end of the statement, so the file is complete before a host reads
        // it.
        std::ofstream(folder / "data" / "script" / "startup.lua") << "STARTUP_RAN = (STARTUP_RAN or 0) + 1\n";
        std::ofstream(folder / "data" / "script" / "hello.lua") << "HELLO = ARG1\n";
        fs::current_path(folder);
        reset_gui_host();
        fill_app_callbacks(callbacks);
    }
    void TearDown() override
    {
        reset_gui_host();
        fs::current_path(before);
    }

    // Runs a chunk and returns its last result as text. Numbers are converted; nil, booleans and
    // no result give "", which is why some callers wrap values in tostring. A failure comes back
    // as "error: ...", so comparing with "" also checks that a setup chunk ran.
    static std::string lua_text(ScriptHost& host, const char* source)
    {
        if (luaL_dostring(host.state, source) != 0) {
            // Copied before the pop, since Lua may free the string once it leaves the stack.
            std::string error = lua_tostring(host.state, -1);
            lua_pop(host.state, 1);
            return "error: " + error;
        }
        std::string text = lua_isstring(host.state, -1) ? lua_tostring(host.state, -1) : "";
        lua_settop(host.state, 0);
        return text;
    }
    // Takes the calls recorded since the last read, in order: "draw2d|key_up 120" becomes two
    // entries. A hook that fired twice therefore shows up as an extra entry.
    static std::vector<std::string> calls(ScriptHost& host)
    {
        std::string joined = lua_text(host, "return table.concat(CALLS, '|')");
        // The recording hooks look up the global CALLS each time they run, so they write to this
        // new table from here on.
        lua_text(host, "CALLS = {}");
        std::vector<std::string> out;
        std::size_t at = 0;
        // With nothing recorded the loop is skipped; otherwise the split would yield one empty
        // entry instead of none.
        while (!joined.empty() && at <= joined.size()) {
            const std::size_t bar = joined.find('|', at);
            out.push_back(joined.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
        return out;
    }
};

// One slot call and the two things it must produce: the line recorded by the script and the value
// returned to the program.
struct SlotCase {
    const char* what;
    std::function<int()> fire;
    std::string call;  // what the script's hook saw
    int answer;        // the slot's answer while the hooks answer 7
};

TEST_F(ScriptWiring, EveryHookSlotReachesItsEventWithItsArguments)
{
    ScriptHost host(run_script_console_line);
    ASSERT_EQ(lua_text(host, kRecordingHooks), "");
    // A non-zero answer separates the slots that hand the hook's result back (7) from those that
    // drop it (0).
    ASSERT_EQ(lua_text(host, "ANSWER = 7"), "");
    MatchHost& m = *match_host();
    RenderHost& r = *render_host();
    // Some slots pass on fewer arguments than they take: a pointer move leaves out the button, and
    // a picked fighter leaves out the last number. Keys arrive as character codes, so 'z' is
    // recorded as 122.
    const SlotCase cases[] = {
        {"new game", [&] { return m.call_hook(HOOK_NEW_GAME, 0, 0); }, "new_game", 0},
        {"new server game", [&] { return m.call_hook(HOOK_NEW_MP_GAME, 0, 0); }, "new_mp_game", 0},
        {"frame", [&] { return m.call_hook(HOOK_ENTER_FRAME, 0, 0); }, "enter_frame", 0},
        {"end", [&] { return m.call_hook(HOOK_END_GAME, 2, 0); }, "end_game 2", 0},
        {"leave", [&] { return m.call_hook(HOOK_LEAVE_GAME, 0, 0); }, "leave_game", 0},
        {"freeze", [&] { return m.call_hook(HOOK_ENTER_FREEZE, 0, 0); }, "enter_freeze", 0},
        {"commit", [&] { return m.call_hook(HOOK_EXIT_FREEZE, 0, 0); }, "exit_freeze", 0},
        {"shop replay runs", [&] { return m.call_hook(HOOK_PLAY, 0, 0); }, "play", 0},
        {"key press", [&] { return m.key_hook(1, 'z'); }, "key_down 122", 7},
        {"key release", [&] { return m.key_hook(0, 'x'); }, "key_up 120", 7},
        {"button press", [&] { return m.mouse_hook(0, 1, 30, 40); }, "mouse_button_down 1 30 40", 7},
        {"wheel", [&] { return m.mouse_hook(0, 4, 5, 6); }, "mouse_button_down 4 5 6", 7},
        {"button release", [&] { return m.mouse_hook(1, 3, 7, 8); }, "mouse_button_up 3 7 8", 7},
        {"pointer move", [&] { return m.mouse_hook(2, 0, 11, 12); }, "mouse_move 11 12", 7},
        {"fighter picked", [&] { return m.select_hook(0, 1, 0); }, "player_select 1", 0},
        {"body picked", [&] { return m.select_hook(1, 0, 5); }, "body_select 0 5", 0},
        {"joint picked", [&] { return m.select_hook(2, 1, 16); }, "joint_select 1 16", 0},
        {"2D pass", [&] { r.draw2d(); return 0; }, "draw2d", 0},
        {"3D pass", [&] { r.draw3d(); return 0; }, "draw3d", 0},
        {"fight camera", [&] { return r.script_camera(); }, "camera", 7},
        {"chat line", [&] { return gui_host()->console_hook("a line", 8); }, "console a line 8", 7},
    };
    // Reading the calls empties the record, so each row is compared with its own event alone.
    for (const SlotCase& c : cases) {
        EXPECT_EQ(c.fire(), c.answer) << c.what;
        EXPECT_EQ(calls(host), std::vector<std::string>{c.call}) << c.what;
    }
    ASSERT_EQ(lua_text(host, "ANSWER = nil"), "");
    EXPECT_EQ(m.key_hook(1, 'z'), 0) << "no answer, nothing consumed";
}

TEST_F(ScriptWiring, PicksRunsAndConsoleLinesGoThroughTheProgramsHost)
{
    // With no host, both slots still answer: everyone is pickable, and running a script returns 1
    // where a successful run returns 0.
    MatchHost& m = *match_host();
    EXPECT_EQ(m.player_pickable(1), 1) << "no script host yet";
    EXPECT_EQ(m.run_script("hello.lua"), 1) << "no script host yet";
    {
        // The inner block bounds the host's life, so the checks after it see the slots fall back
        // to their answers without one.
        ScriptHost host(run_script_console_line);
        ASSERT_EQ(lua_text(host, "disable_player_select(1)"), "");
        EXPECT_EQ(m.player_pickable(1), 0);
        EXPECT_EQ(m.player_pickable(0), 1);
        // The word after the file name reaches the script as ARG1, which hello.lua stores in
        // HELLO.
        EXPECT_EQ(m.run_script("hello.lua from_the_match"), 0);
        EXPECT_EQ(lua_text(host, "return HELLO"), "from_the_match");
        EXPECT_EQ(lua_text(host, "return tostring(STARTUP_RAN)"), "2") << "once at start, once before hello.lua";

        // /loadscript: leave_game for the match being replaced, then the script.
        ASSERT_EQ(lua_text(host, kRecordingHooks), "");
        EXPECT_EQ(run_console_command_utf8("loadscript hello.lua from_the_console", ConsoleOrigin::user), CONSOLE_RAN);
        EXPECT_EQ(lua_text(host, "return HELLO"), "from_the_console");
        EXPECT_EQ(host.hook_set(HOOK_SLOT_KEY_DOWN), false) << "the new script's run cleared the hooks";
        EXPECT_EQ(gui_host()->load_script("../hello.lua", 0), 1);

        // /removehooks asks the script's remove_hooks.
        ASSERT_EQ(lua_text(host, "function remove_hooks(name) REMOVED = name end"), "");
        EXPECT_EQ(run_console_command_utf8("removehooks draw2d", ConsoleOrigin::user), CONSOLE_RAN);
        EXPECT_EQ(lua_text(host, "return REMOVED"), "draw2d");

        // run_cmd reaches the console, with the script's origin.
        ASSERT_EQ(lua_text(host, "run_cmd('ls hello.lua from_run_cmd')"), "");
        // HELLO still held the console's word before this command, so the new value shows that the
        // script ran again.
        EXPECT_EQ(lua_text(host, "return HELLO"), "from_run_cmd");
    }
    EXPECT_EQ(m.player_pickable(1), 1) << "the host is gone: everyone is pickable";
    EXPECT_EQ(render_host()->script_camera(), 0);
}

// The shop as the action table opens it: a local match, then the shop replay the build made, the shop
// script, and the play hook once the replay runs.
TEST_F(ScriptWiring, TheShopRunsOnItsShippedReplayAndStartsAtThePlayHook)
{
    const fs::path game(ZK_GAME_DIR);
    // These relative paths lie in the scratch folder, and copy_file does not create missing parent
    // folders.
    fs::create_directories("replay/system");
    fs::copy_file(game / "replay" / "system" / "zelkshop.rpl", "replay/system/zelkshop.rpl");
    // SetUp has already put files in data/script, and without overwrite_existing a shipped file of
    // the same name would make the copy throw.
    fs::copy(game / "data" / "script", "data/script", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Created after the copy, because the startup script runs as the host starts.
    ScriptHost host(run_script_console_line);
    init_game();
    begin_local_game();
    // Starts from another mode, so the 6 checked below must come from opening the shop.
    current_camera_mode = 0;
    ASSERT_EQ(start_shop_replay("zelkshop/zelkshop2.lua"), 0);
    EXPECT_EQ(host.last_error, 0);
    EXPECT_STREQ(get_centre_message()->lines[0], "The shop");
    EXPECT_EQ(current_camera_mode, 6) << "the shop camera";
    EXPECT_EQ(lua_text(host, "return tostring(SHOP_PART)"), "1");
    // The shop's key hook consumes the key, answering 1, and moves SHOP_PART from 1 to 2.
    EXPECT_EQ(match_host()->key_hook(1, 'n'), 1);
    EXPECT_EQ(lua_text(host, "return tostring(SHOP_PART)"), "2");
    EXPECT_EQ(get_client_state()->replay_mode, 0) << "the shop took the replay over";
}

// Slots that count what the video-mode change asks of them.
int loads = 0, destroys = 0;
// Hands out the address of a static byte as a non-null handle. Every load shares it and the fakes
// never read through it; only the counters matter.
Texture* fake_load(const char*)
{
    ++loads;
    static char texture;
    return reinterpret_cast<Texture*>(&texture);
}
void fake_destroy(Texture*) { ++destroys; }
constexpr TextureLoader kFakeLoader{fake_load, fake_destroy};

TEST_F(ScriptWiring, TheScriptTexturesAreReleasedAndLoadedAgainAroundAVideoModeChange)
{
    // Hooks registered earlier are dropped first, so the free and build steps below act on the
    // script textures through the hooks registered next.
    clear_graphics_hooks();
    register_script_graphics();
    TextureSlots slots(&kFakeLoader);
    set_script_textures(&slots);
    // The counters are globals, so they start from zero here whatever ran before.
    loads = destroys = 0;
    EXPECT_EQ(slots.load("a.tga"), 0);
    EXPECT_EQ(slots.load("b.tga"), 1);
    free_graphics();
    // One destroy for each of the two loaded slots, which then read as null.
    EXPECT_EQ(destroys, 2);
    EXPECT_EQ(slots.get(0), nullptr);
    build_graphics();
    // Two first loads plus two reloads: building the graphics fills both slots again without the
    // script asking.
    EXPECT_EQ(loads, 4);
    EXPECT_NE(slots.get(1), nullptr);
    EXPECT_EQ(slots.load("b.tga"), 1) << "the same slot numbers after the change";
    // The registered pointer refers to a local object, so it is withdrawn before that object goes
    // out of scope.
    set_script_textures(nullptr);
    free_graphics();
    build_graphics();  // no slots: nothing to do
    clear_graphics_hooks();
    // Fills the program's wiring again after the hooks were cleared.
    fill_app_callbacks(callbacks);
}

}  // namespace
