// Script functions of the online side: the main server's spectators, the own nick, the download queue and the
// server's reset line.
#include <cstring>
#include <mutex>
#include <string>
#include <vector>
#include "match/turn/bout_list.h"
#include "online/server_session.h"
#include "online/web/download_queue.h"
#include "script/script_api.h"
#include "script/script_lua.h"

namespace {

constexpr int kMainTab = 0;

// The main tab's spectator names up to the first empty one, copied so no Lua error can leave a lock held.
std::vector<std::string> main_spectators()
{
    std::vector<std::string> names;
    const SpectatorList* list = get_spectator_list(kMainTab);
    if (!list) return names;
    for (const auto& name : list->names) {
        if (name[0] == '\0') break;
        names.emplace_back(name, strnlen(name, sizeof name));
    }
    return names;
}

}  // namespace

int script_get_spectators(lua_State* state)
{
    std::vector<std::string> names = main_spectators();
    lua_createtable(state, int(names.size()), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        lua_pushlstring(state, names[i].data(), names[i].size());
        lua_rawseti(state, -2, int(i) + 1);
    }
    return 1;
}

int script_get_spectator_info(lua_State* state)
{
    script_need_args(state, 1, "Usage: get_spectator_info(integer spec_index)\n");
    int index = script_int_arg(state, 1);
    if (index < 0 || index >= kSpectatorNames) script_error(state, "player index out of range");
    const SpectatorList* list = get_spectator_list(kMainTab);
    const char* name = list ? list->names[index] : "";
    if (name[0] == '\0') script_error(state, "player not a spectator");
    lua_createtable(state, 0, 1);
    lua_pushlstring(state, name, strnlen(name, sizeof list->names[index]));
    lua_setfield(state, -2, "nick");
    return 1;
}

int script_get_master(lua_State* state)
{
    const ServerSession& session = server_session();
    lua_createtable(state, 0, 1);
    lua_createtable(state, 0, 1);
    lua_pushlstring(state, session.account_name, strnlen(session.account_name, sizeof session.account_name));
    lua_setfield(state, -2, "nick");
    lua_setfield(state, -2, "master");
    return 1;
}

int script_get_downloads(lua_State* state)
{
    std::vector<std::string> entries = download_queue_entries();
    lua_createtable(state, int(entries.size()), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        lua_pushlstring(state, entries[i].data(), entries[i].size());
        lua_rawseti(state, -2, int(i) + 1);
    }
    return 1;
}

int script_reset_server(lua_State*)
{
    // -1: the link broke; 1 (no link, nothing sent) leaves the session as it is.
    if (send_to_link(server_session(), kMainTab, "reset\n") < 0) {
        drop_server_link(server_session(), program_session_calls());
    }
    return 0;
}
