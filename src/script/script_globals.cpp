/*
 * Publishes the constants scripts use as Lua globals: small fixed tables are copied from the rows
 * below, and the joint and body tables are built from the program's own name lists.
 */
#include "script/script_globals.h"
#include <lua.hpp>
#include "match/host.h"
#include "match/world/body_defs.h"
#include "script/script_lua.h"
#include "shell/base/text_helpers.h"

namespace {

struct NamedValue {
    const char* name;
    int value;
};

constexpr NamedValue kJointStates[] = {{"FORWARD", 1}, {"BACK", 2}, {"HOLD", 3}, {"RELAX", 4}};
constexpr NamedValue kFonts[] = {{"BIG", 0}, {"SMALL", 1}, {"MEDIUM", 2}};
constexpr NamedValue kMessageTypes[] = {
    {"NONE", HOST_MSG_NONE},     {"SERVER", HOST_MSG_SERVER}, {"URL", HOST_MSG_URL},
    {"INGAME", HOST_MSG_INGAME}, {"USER", HOST_MSG_USER},     {"PLAYER", HOST_MSG_PLAYER},
};

// The array is passed by reference so that N, its row count, is deduced and cannot disagree with
// the rows.
template <std::size_t N>
void set_table(lua_State* state, const char* global, const NamedValue (&rows)[N])
{
    lua_createtable(state, 0, int(N));
    for (const NamedValue& row : rows) lua_set_int_field(state, row.name, row.value);
    lua_setglobal(state, global);
}

// Built-in row names upper-cased into a 32-character buffer (31 kept) become the keys.
template <class Row>
void set_name_table(lua_State* state, const char* global, const Row* rows, int count)
{
    // The count reserves room for the keys. lua_setglobal later pops the table, so the stack ends
    // as it began.
    lua_createtable(state, 0, count);
    for (int i = 0; i < count; ++i) {
        char key[32];
        n_strncpyz(key, rows[i].name, sizeof key);
        text_upper(key);
        // The value is the row's position from 0, so reordering the built-in rows changes the
        // numbers scripts see. Two names that match after cutting and upper-casing would share a
        // key, and the later row would win.
        lua_set_int_field(state, key, i);
    }
    lua_setglobal(state, global);
}

}  // namespace

void set_script_globals(lua_State* state)
{
    lua_pushstring(state, kScriptVersion);
    lua_setglobal(state, "ZELKADON_VERSION");
    set_name_table(state, "JOINTS", BUILTIN_JOINTS, NUM_JOINTS);
    set_table(state, "JOINT_STATE", kJointStates);
    set_name_table(state, "BODYPARTS", BUILTIN_BODIES, NUM_BODIES);
    set_table(state, "FONTS", kFonts);
    set_table(state, "MSGTYPE", kMessageTypes);
}
