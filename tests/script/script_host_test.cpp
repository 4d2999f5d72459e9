// The script state: its libraries, globals, function registry, the startup script and script runs
// by name with their argument and error texts.
#include <cstring>
#include <filesystem>
#include <lua.hpp>
#include "script/script_globals.h"
#include "script/script_hooks.h"
#include "script/script_registry.h"
#include "script_fixture.h"

using testing::HasSubstr;

namespace {

// Builds real ScriptHost objects in a scratch folder of test scripts and checks what a Lua chunk,
// the host's fields and stderr show afterwards. run_lua gives back the error text of a chunk, so
// an empty string means that each assert inside it held, and global_text reads a Lua global as
// text. Constructing a host already runs data/script/startup.lua, so files must be written or
// removed before that, and stderr must be captured before it too. Globals live as long as the
// host, which lets the tests count runs across several run_script calls.
class ScriptHostTest : public ScriptFolderTest {};

TEST_F(ScriptHostTest, OpensBaseMathStringTableAndIoOnly)
{
    ScriptHost host;
    EXPECT_EQ(run_lua(host, R"(
        assert(os == nil and package == nil and debug == nil and require == nil and module == nil, "extra library")
        assert(type(math.floor) == "function" and type(string.format) == "function" and type(table.insert) == "function")
        assert(type(io) == "table" and type(io.open) == "function" and type(io.write) == "function")
        assert(io.popen == nil, "io.popen present")
        assert(type(pcall) == "function" and type(print) == "function" and type(dofile) == "function")
    )"), "");
}

TEST_F(ScriptHostTest, SetsVersionAndTheNameTables)
{
    ScriptHost host;
    // The absent names (SPLEX, THORAX) and the entry counts, 20 joints and 21 body parts, catch
    // additions that the checks of single values would let through.
    EXPECT_EQ(run_lua(host, R"(
        assert(ZELKADON_VERSION == "3.9")
        assert(JOINTS.NECK == 0 and JOINTS.CHEST == 1 and JOINTS.R_PECS == 4 and JOINTS.L_PECS == 7)
        assert(JOINTS.R_ANKLE == 18 and JOINTS.L_ANKLE == 19 and JOINTS.SPLEX == nil)
        assert(BODYPARTS.HEAD == 0 and BODYPARTS.GROIN == 4 and BODYPARTS.L_LEG == 17 and BODYPARTS.R_LEG == 18)
        assert(BODYPARTS.L_FOOT == 20 and BODYPARTS.THORAX == nil)
        local function count(t) local n = 0 for _ in pairs(t) do n = n + 1 end return n end
        assert(count(JOINTS) == 20 and count(BODYPARTS) == 21)
        assert(JOINT_STATE.FORWARD == 1 and JOINT_STATE.BACK == 2 and JOINT_STATE.HOLD == 3 and JOINT_STATE.RELAX == 4)
        assert(FONTS.BIG == 0 and FONTS.SMALL == 1 and FONTS.MEDIUM == 2)
        assert(MSGTYPE.NONE == 0 and MSGTYPE.SERVER == 1 and MSGTYPE.URL == 2 and MSGTYPE.INGAME == 4)
        assert(MSGTYPE.USER == 8 and MSGTYPE.PLAYER == 16)
    )"), "");
}

TEST_F(ScriptHostTest, RegistersTheFunctionsInTheirGroupOrder)
{
    // The first and last name of each registration group, by row number (1-based).
    const struct {
        // Counted from 1, so row 23 is kScriptFunctions[22]. Inserting or removing a function
        // shifts the later rows and fails at the next boundary, which shows the group that
        // changed.
        int row;
        const char* name;
    } boundaries[] = {
        {1, "zkdata"},         {22, "get_shift_key_state"}, {23, "get_world_state"},  {37, "load_player"},
        {38, "get_camera_info"}, {48, "open_upmenu"},      {49, "get_joint_info"},    {80, "select_player"},
        {81, "disable_sound"}, {87, "set_color"},          {88, "get_color_info"},    {113, "set_body_texture"},
        {114, "draw_quad"},    {124, "get_errno"},         {136, "get_blood_vel"},    {137, "get_total_chat_lines"},
        {146, "chat_input_clear"}, {147, "get_obj_pos"},   {165, "reset_server"},     {166, "export_mod"},
    };
    for (const auto& b : boundaries) EXPECT_STREQ(kScriptFunctions[b.row - 1].name, b.name) << "row " << b.row;

    ScriptHost host;
    for (int i = 0; i < kScriptFunctionCount; ++i) {
        const ScriptFunctionRow& row = kScriptFunctions[i];
        // A row has either a function or the text it waits for: both set or both null fails.
        EXPECT_TRUE((row.function == nullptr) != (row.waits_for == nullptr)) << row.name;
        // Names must be unique because each becomes a Lua global, and a second row with the same
        // name would replace the first. Comparing with the earlier rows only still covers each
        // pair once.
        for (int j = 0; j < i; ++j) EXPECT_STRNE(kScriptFunctions[j].name, row.name);
        lua_getglobal(host.state, row.name);
        EXPECT_TRUE(lua_isfunction(host.state, -1)) << row.name;
        // Popping the value keeps the Lua stack at the same height for the next row.
        lua_pop(host.state, 1);
    }
}

TEST_F(ScriptHostTest, AWaitingFunctionRaisesWhatItWaitsFor)
{
    ScriptHost host;
    for (const ScriptFunctionRow& row : kScriptFunctions) {
        if (row.function) continue;
        // The call passes no arguments, so the exact text below also shows that the waiting
        // message comes instead of a usage error.
        std::string error = run_lua(host, std::string(row.name) + "()");
        EXPECT_EQ(error, std::string(row.name) + ": not built yet (needs " + row.waits_for + ")");
    }
}

TEST_F(ScriptHostTest, HookTableHoldsTheEventsThenEighteenFunctionNames)
{
    EXPECT_STREQ(kHookNames[0], "new_game");
    EXPECT_STREQ(kHookNames[HOOK_SLOT_CONSOLE], "console");
    EXPECT_STREQ(kHookNames[kEventHookCount - 1], "spec_mouse_outside");
    // The function names continue the table in registration order: slot kEventHookCount matches
    // row 0, "zkdata". Reordering the first functions therefore moves hook slots as well.
    for (int i = kEventHookCount; i < kHookTableSize; ++i)
        EXPECT_STREQ(kHookNames[i], kScriptFunctions[i - kEventHookCount].name);
    EXPECT_EQ(find_hook_slot("draw2d"), HOOK_SLOT_DRAW2D);
    // Lookup is exact: a different case or a trailing space finds nothing, and -1 is the answer
    // for an unknown name.
    EXPECT_EQ(find_hook_slot("Draw2D"), -1);
    EXPECT_EQ(find_hook_slot("draw2d "), -1);
}

TEST_F(ScriptHostTest, StartupRunsAtInitAndBeforeEveryOtherScriptButNotTwice)
{
    ScriptHost host;
    EXPECT_EQ(host.last_error, 0);
    EXPECT_EQ(global_text(host, "STARTUP_RUNS"), "1");

    // Running the startup script itself: once, and the hooks stay.
    ASSERT_EQ(run_lua(host, "set_event_hook('key_up', function() end)"), "");
    // One more run takes the count from 1 to 2. If the startup script were also run ahead of
    // itself, the count would be 3.
    EXPECT_EQ(host.run_script("startup.lua"), 0);
    EXPECT_EQ(global_text(host, "STARTUP_RUNS"), "2");
    EXPECT_TRUE(host.hook_set(HOOK_SLOT_KEY_UP));

    // Any other script: the hooks go, the startup script runs first (with an empty ARG1), then the file.
    EXPECT_EQ(host.run_script("args.lua word"), 0);
    EXPECT_EQ(global_text(host, "STARTUP_RUNS"), "3");
    EXPECT_EQ(global_text(host, "STARTUP_ARG"), "");
    EXPECT_EQ(global_text(host, "SEEN_ARG1"), "word");
    EXPECT_FALSE(host.hook_set(HOOK_SLOT_KEY_UP));
    EXPECT_TRUE(host.hook_set(HOOK_SLOT_PLAY)) << "the startup script's hook is set again";

    EXPECT_EQ(host.run_script("args.lua"), 0);
    EXPECT_EQ(global_text(host, "SEEN_ARG1"), "");
    // Leading spaces and runs of spaces are skipped, ARG1 takes the word after the file name, and
    // "third" is dropped.
    EXPECT_EQ(host.run_script("  args.lua   second   third"), 0);
    EXPECT_EQ(global_text(host, "SEEN_ARG1"), "second");
    // The argument has 36 characters. It is cut to the first 32, and the run still succeeds.
    EXPECT_EQ(host.run_script("args.lua 123456789012345678901234567890123456"), 0);
    EXPECT_EQ(global_text(host, "SEEN_ARG1"), "12345678901234567890123456789012") << "ARG1 keeps 32 characters";
}

TEST_F(ScriptHostTest, AMissingStartupScriptFailsEachTimeAndTheRequestedScriptStillRuns)
{
    // The file has to go before the host is constructed, because the constructor is what runs it
    // first.
    std::filesystem::remove("data/script/startup.lua");
    testing::internal::CaptureStderr();
    ScriptHost host;
    EXPECT_EQ(host.last_error, 1);
    EXPECT_EQ(host.run_script("args.lua x"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(global_text(host, "SEEN_ARG1"), "x");
    // The startup failure does not stick: last_error goes from 1 back to 0 once the requested
    // script has succeeded.
    EXPECT_EQ(host.last_error, 0);
    const std::string line = "Lua script error in file startup.lua: cannot open data/script/startup.lua\n";
    // The line is expected twice, once from the constructor and once from the startup run that
    // comes before args.lua.
    EXPECT_EQ(err, line + line);
}

TEST_F(ScriptHostTest, GetErrnoReportsTheLastRun)
{
    ScriptHost host;
    testing::internal::CaptureStderr();
    EXPECT_EQ(host.run_script("missing.lua"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Lua script error in file missing.lua: cannot open data/script/missing.lua\n");
    // The result goes through the global E because run_lua returns only error text. The chunk
    // reads the status left by the last run_script.
    ASSERT_EQ(run_lua(host, "E = get_errno()"), "");
    EXPECT_EQ(global_text(host, "E"), "1");
    EXPECT_EQ(host.run_script("args.lua"), 0);
    ASSERT_EQ(run_lua(host, "E = get_errno()"), "");
    EXPECT_EQ(global_text(host, "E"), "0");
}

TEST_F(ScriptHostTest, ScriptErrorsAreReportedAndTheProgramGoesOn)
{
    ScriptHost host;
    const struct {
        const char* command;
        const char* message;
    } cases[] = {
        {"runtime_error.lua", "Lua script error in file runtime_error.lua: data/script/runtime_error.lua:1: boom\n"},
        {"syntax_error.lua", "Lua script error in file syntax_error.lua: data/script/syntax_error.lua:1: '=' expected near 'is'\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(host.run_script(c.command), 1);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(host.last_error, 1);
        // A good run after each failure proves that the same Lua state is still usable. It also
        // puts last_error back to 0, so the next case's check for 1 cannot pass on an old value.
        EXPECT_EQ(host.run_script("args.lua again"), 0) << "the state works after " << c.command;
    }
}

TEST_F(ScriptHostTest, RunScriptRefusesNamesThatLeaveTheScriptFolder)
{
    // Both files exist, so a refused name cannot be mistaken for a file that was not found.
    write_file("data/script/sub/ok.lua", "SUB_RAN = true\n");
    write_file("outside.lua", "OUTSIDE_RAN = true\n");
    ScriptHost host;
    const std::string refused = "file name refused (no \"..\", backslash or NUL)";
    const struct {
        // A std::string with an explicit length is needed for the name holding a NUL: 10
        // characters, the NUL and "../x" make 15. The message prints that name only up to the NUL.
        std::string command;
        std::string message;
    } cases[] = {
        {"../../outside.lua", "Lua script error in file ../../outside.lua: " + refused + "\n"},
        {"sub/../../../outside.lua", "Lua script error in file sub/../../../outside.lua: " + refused + "\n"},
        {"..", "Lua script error in file ..: " + refused + "\n"},
        {"sub\\ok.lua", "Lua script error in file sub\\ok.lua: " + refused + "\n"},
        {std::string("sub/ok.lua\0../x", 15), "Lua script error in file sub/ok.lua: " + refused + "\n"},
        {"", "Lua script error in file : " + refused + "\n"},
        {std::string(65, 'a'), "Lua script error in file " + std::string(64, 'a') + ": file name longer than 64 characters\n"},
    };
    // In the last case the name has 65 characters, one over the limit, and the message shows the
    // first 64.
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(host.run_script(c.command), 1) << c.command;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        EXPECT_EQ(host.last_error, 1);
    }
    // A global that was never set reads as "nil", so the file outside the script folder did not
    // run under any of the names.
    EXPECT_EQ(global_text(host, "OUTSIDE_RAN"), "nil");
    // A leading "/" stays inside: "data/script/" + "/sub/ok.lua".
    EXPECT_EQ(host.run_script("/sub/ok.lua"), 0);
    EXPECT_EQ(global_text(host, "SUB_RAN"), "true");
}

TEST_F(ScriptHostTest, PrecompiledScriptFilesAreRefused)
{
    // The length 12 is given because the content holds zero bytes, and a plain C string would end
    // at the first of them.
    write_file("data/script/compiled.lua", std::string("\x1bLua\x51\x00\x01\x04\x08\x04\x08\x00", 12));
    ScriptHost host;
    testing::internal::CaptureStderr();
    EXPECT_EQ(host.run_script("compiled.lua"), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Lua script error in file compiled.lua: data/script/compiled.lua: precompiled chunks are refused\n");
}

// The console callback receives only a line and its origin, so the host it must run the line on is
// reached through this pointer. The test sets it before the run and clears it before the host goes
// away.
ScriptHost* recursing_host = nullptr;
int run_as_script(const char* line, ScriptCmdOrigin)
{
    return recursing_host->run_script(line);
}

TEST_F(ScriptHostTest, EndlessScriptNestingEndsInAnErrorNotACrash)
{
    ScriptHost host(run_as_script);
    recursing_host = &host;
    testing::internal::CaptureStderr();
    // The outermost run still returns 0: only the innermost one fails, and that error does not
    // travel up through the scripts that started it.
    EXPECT_EQ(host.run_script("recurse.lua"), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, HasSubstr("Lua script error in file recurse.lua: scripts nested too deeply\n"));
    EXPECT_EQ(global_text(host, "RECURSE_DEPTH"), std::to_string(kMaxScriptNesting));
    recursing_host = nullptr;
}

TEST_F(ScriptHostTest, ErrorObjectsThatAreNotTextAreReportedAsSuch)
{
    ScriptHost host;
    // The hook raises a table, which has no text to print, so a fixed phrase takes its place. An
    // error from this hook is also reported without a file name.
    ASSERT_EQ(run_lua(host, "set_event_hook('draw3d', function() error({}) end)"), "");
    testing::internal::CaptureStderr();
    host.call_hook_draw3d();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Lua script error: (error object is not a string)\n");
}

TEST_F(ScriptHostTest, AClosedHostRunsNothing)
{
    ScriptHost host;
    host.close();
    EXPECT_EQ(host.state, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(host.run_script("args.lua"), 1);
    // The captured text is dropped: only the return value counts here, and the capture keeps the
    // message out of the test output.
    testing::internal::GetCapturedStderr();
    host.call_hook_draw2d();
    EXPECT_EQ(host.call_hook_key(32, 1), 0);
    // Closing ends the Lua state but leaves the object registered, so callers of get_script_host
    // must expect a host whose state is null.
    EXPECT_EQ(get_script_host(), &host);
}

TEST(ProgramStartupScript, TheShippedStartupScriptRunsCleanly)
{
    namespace fs = std::filesystem;
    // This test has no folder fixture, so it builds its own tree and changes the working
    // directory, since the host opens data/script/ relative to it. Old output is removed first so
    // that a leftover file cannot affect the result.
    fs::path dir = fs::path(ZK_TEST_OUTPUT_DIR) / "script" / "shipped_startup";
    fs::remove_all(dir);
    fs::create_directories(dir / "data" / "script");
    fs::copy_file(fs::path(ZK_SOURCE_DIR) / "data" / "script" / "startup.lua", dir / "data" / "script" / "startup.lua");
    fs::path previous = fs::current_path();
    fs::current_path(dir);
    testing::internal::CaptureStderr();
    {
        // The inner block destroys the host before stderr is read, so messages printed while it
        // closes would count too. EXPECT lets the function go on after a failure, so the working
        // directory is still put back.
        ScriptHost host;
        EXPECT_EQ(host.last_error, 0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    fs::current_path(previous);
}

}  // namespace
