/*
 * Gives each test a fresh program folder filled with the Lua test scripts, and moves the process
 * into it until the test ends. The Lua helpers work straight on a ScriptHost's state, running
 * source there and reading globals back as text. They leave the Lua stack at the height they found
 * it, so they can be called between any two steps of a test.
 */
#include "script_fixture.h"
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <lua.hpp>

namespace fs = std::filesystem;

void ScriptFolderTest::SetUp()
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::path(ZK_TEST_OUTPUT_DIR) / "script" / (std::string(info->test_suite_name()) + "." + info->name());
    // Clearing first keeps files left by an earlier run out of this one, as TearDown deletes
    // nothing.
    fs::remove_all(dir);
    fs::create_directories(dir / "data" / "script");
    for (const auto& entry : fs::directory_iterator(fs::path(ZK_SOURCE_DIR) / "tests" / "script" / "lua"))
        fs::copy_file(entry.path(), dir / "data" / "script" / entry.path().filename());
    folder = dir.string();
    // Must be read before the move below, since TearDown goes back to it.
    previous = fs::current_path().string();
    fs::current_path(dir);
}

void ScriptFolderTest::TearDown() { fs::current_path(previous); }

void ScriptFolderTest::write_file(const std::string& relative, const std::string& text)
{
    fs::path path = fs::path(folder) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

bool ScriptFolderTest::file_exists(const std::string& relative) const
{
    return fs::exists(fs::path(folder) / relative);
}

std::string ScriptFolderTest::run_lua(ScriptHost& host, const std::string& source)
{
    lua_State* L = host.state;
    int top = lua_gettop(L);
    // The "=" makes Lua use the chunk name as it stands, so a runtime error starts with "test:2:",
    // the line counted inside the source.
    if (luaL_loadbuffer(L, source.data(), source.size(), "=test") != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        std::string error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no text)";
        lua_settop(L, top);
        return error;
    }
    lua_settop(L, top);
    return "";
}

std::string ScriptFolderTest::global_text(ScriptHost& host, const char* name)
{
    lua_State* L = host.state;
    lua_getglobal(L, name);
    // Nil and booleans are handled first because lua_tostring gives null for them; a plain table
    // ends up as "?".
    std::string text = lua_isnil(L, -1) ? "nil" : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                                                 : lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    return text;
}

std::vector<std::string> case_failures(ScriptHost& host, int* cases)
{
    lua_State* L = host.state;
    std::vector<std::string> out;
    lua_getglobal(L, "TEST_CASES");
    *cases = int(lua_tointeger(L, -1));
    lua_pop(L, 1);
    lua_getglobal(L, "TEST_FAILURES");
    if (lua_istable(L, -1)) {
        for (int i = 1;; ++i) {
            lua_rawgeti(L, -1, i);
            if (lua_isnil(L, -1)) {
                lua_pop(L, 1);
                break;
            }
            out.push_back(lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
            lua_pop(L, 1);
        }
    } else {
        // A missing table is itself a failure, so a runner that stopped early cannot pass with an
        // empty list.
        out.push_back("the case runner left no TEST_FAILURES table");
    }
    lua_pop(L, 1);
    return out;
}
