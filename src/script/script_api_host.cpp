// Script functions of the host itself: hooks, the last run's result and console lines.
#include "script/script_api.h"
#include "script/script_host.h"
#include "script/script_lua.h"

// Finds the ScriptHost behind the calling Lua state and uses it to store hook callbacks, report
// the last error number and run console lines.
int script_set_event_hook(lua_State* state)
{
    script_need_args(state, 2, "Usage: set_event_hook(string hook_name, function callback)\n", true);
    int slot = find_hook_slot(luaL_checkstring(state, 1));
    // An unknown hook name gives a negative slot and is ignored without an error; 2 is the
    // callback's stack index.
    if (slot >= 0) ScriptHost::of(state)->set_event_hook(slot, 2);
    return 0;
}

int script_get_errno(lua_State* state)
{
    lua_pushinteger(state, ScriptHost::of(state)->last_error);
    return 1;
}

int script_run_cmd(lua_State* state)
{
    if (lua_gettop(state) < 1 || lua_type(state, 1) != LUA_TSTRING) script_error(state, "Usage: run_cmd(string command)\n");
    ScriptHost* host = ScriptHost::of(state);
    if (!host->console) script_error(state, "run_cmd: no console to run the line");
    host->run_console_line(lua_tostring(state, 1));
    return 0;
}
