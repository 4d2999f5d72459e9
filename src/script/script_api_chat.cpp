// Script functions that print into the chat: script output, and the world exported as a mod file
// with the result line the console's export prints.
#include <string>
#include "gui/chat/chat_print.h"
#include "gui/chat/msg_type.h"
#include "match/files/mod_files.h"
#include "match/world/mod_lookup.h"
#include "match/world/world_def.h"
#include "script/script_api.h"
#include "script/script_lua.h"
#include "shell/base/safe_name.h"

int script_echo(lua_State* state)
{
    script_need_args(state, 1, "Usage: echo(string message)\n");
    // Raw: the console hook never sees what scripts print themselves.
    echo_message_raw(luaL_checkstring(state, 1), MSGTYPE::INGAME, 1);
    return 0;
}

// The file goes into the mod folder under the name made bare, so a script cannot write elsewhere.
int script_export_mod(lua_State* state)
{
    script_need_args(state, 1, "Usage: export_mod(string name)\n");
    const char* name = luaL_checkstring(state, 1);
    std::string path;
    if (safe_path_in(get_mod_folder(), name, path) != 0 || export_world(get_world_def(), path.c_str()) != 0) {
        echo_format(MSGTYPE::INGAME, "unable to export to %s", path.empty() ? name : path.c_str());
        return 0;
    }
    echo_format(MSGTYPE::INGAME, "World information exported to %s", path.c_str());
    return 0;
}
