#include "script/script_sandbox.h"
#include <strings.h>
#include <cstdio>
#include <string>
#include <lua.hpp>

namespace {

// Calls f on every "/"-separated step of path (empty steps included).
template <class F>
bool every_step(std::string_view path, F f)
{
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('/', start);
        std::string_view step = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        if (!f(step)) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

bool plain_text(std::string_view path)
{
    return path.find('\0') == std::string_view::npos && path.find('\\') == std::string_view::npos;
}

bool is_login_file(std::string_view step)
{
    return step.size() == std::char_traits<char>::length(kLoginFileName) &&
           strncasecmp(step.data(), kLoginFileName, step.size()) == 0;
}

// Refuses a path before anything opens it: the error message on the stack, 1; else 0.
int refuse_path(lua_State* state, int index)
{
    std::size_t length = 0;
    const char* path = lua_tolstring(state, index, &length);
    if (script_path_allowed(std::string_view(path, length))) return 0;
    lua_pushfstring(state, "%s: path refused (scripts open only relative paths inside the program folder)", path);
    return 1;
}

// upvalue 1: the library's own function; argument 1 a file name when it is a string (a number
// counts, Lua turns it into one). `raise`: refuse by raising an error, else answer nil and a message.
int guarded_file_call(lua_State* state, bool raise)
{
    if ((lua_type(state, 1) == LUA_TSTRING || lua_type(state, 1) == LUA_TNUMBER) && refuse_path(state, 1)) {
        if (raise) return lua_error(state);
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    int given = lua_gettop(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, given, LUA_MULTRET);
    return lua_gettop(state);
}

int guarded_returning(lua_State* state) { return guarded_file_call(state, false); }
int guarded_raising(lua_State* state) { return guarded_file_call(state, true); }

constexpr char kBinaryRefused[] = "precompiled chunks are refused";

int safe_loadfile(lua_State* state)
{
    const char* path = luaL_checkstring(state, 1);
    if (refuse_path(state, 1) || script_load_file(state, path) != 0) {
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    return 1;
}

int safe_dofile(lua_State* state)
{
    const char* path = luaL_checkstring(state, 1);
    if (refuse_path(state, 1) || script_load_file(state, path) != 0) return lua_error(state);
    int base = lua_gettop(state) - 1;
    lua_call(state, 0, LUA_MULTRET);
    return lua_gettop(state) - base;
}

// upvalue 1: the original loadstring.
int safe_loadstring(lua_State* state)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    if (length > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushnil(state);
        lua_pushstring(state, kBinaryRefused);
        return 2;
    }
    int given = lua_gettop(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, given, LUA_MULTRET);
    return lua_gettop(state);
}

// The reader handed to the original load: upvalue 1 the script's reader, upvalue 2 whether the
// first piece was seen.
int checked_reader(lua_State* state)
{
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_call(state, 0, 1);
    if (!lua_toboolean(state, lua_upvalueindex(2)) && lua_isstring(state, -1)) {
        std::size_t length = 0;
        const char* piece = lua_tolstring(state, -1, &length);
        if (length == 0) return 1;
        if (piece[0] == LUA_SIGNATURE[0]) {
            lua_pushstring(state, kBinaryRefused);
            return lua_error(state);
        }
        lua_pushboolean(state, 1);
        lua_replace(state, lua_upvalueindex(2));
    }
    return 1;
}

// upvalue 1: the original load.
int safe_load(lua_State* state)
{
    luaL_checktype(state, 1, LUA_TFUNCTION);
    lua_pushvalue(state, 1);
    lua_pushboolean(state, 0);
    lua_pushcclosure(state, checked_reader, 2);
    lua_replace(state, 1);
    int given = lua_gettop(state);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, given, LUA_MULTRET);
    return lua_gettop(state);
}

struct GuardedFunction {
    const char* table;  // null: a global of the base library
    const char* name;
    lua_CFunction guard;
};

// io.open answers nil and a message on a refused path; the others raise, as their originals do on
// a file they cannot open.
constexpr GuardedFunction kGuarded[] = {
    {"io", "open", guarded_returning}, {"io", "lines", guarded_raising},   {"io", "input", guarded_raising},
    {"io", "output", guarded_raising}, {nullptr, "loadstring", safe_loadstring}, {nullptr, "load", safe_load},
};

// Replaced outright: they open files themselves.
constexpr luaL_Reg kReplaced[] = {{"loadfile", safe_loadfile}, {"dofile", safe_dofile}, {nullptr, nullptr}};

constexpr lua_CFunction kOpeners[] = {luaopen_base, luaopen_math, luaopen_string, luaopen_table, luaopen_io};

void guard(lua_State* state, const GuardedFunction& row)
{
    if (row.table) lua_getglobal(state, row.table);
    else lua_pushvalue(state, LUA_GLOBALSINDEX);
    lua_getfield(state, -1, row.name);
    lua_pushcclosure(state, row.guard, 1);
    lua_setfield(state, -2, row.name);
    lua_pop(state, 1);
}

}  // namespace

int script_path_allowed(std::string_view path)
{
    if (path.empty() || path.front() == '/' || !plain_text(path)) return 0;
    return every_step(path, [](std::string_view step) { return step != ".." && !is_login_file(step); }) ? 1 : 0;
}

int script_name_allowed(std::string_view name)
{
    if (name.empty() || !plain_text(name)) return 0;
    return every_step(name, [](std::string_view step) { return step != ".."; }) ? 1 : 0;
}

void open_script_libraries(lua_State* state)
{
    for (lua_CFunction opener : kOpeners) {
        lua_pushcfunction(state, opener);
        lua_call(state, 0, 0);
    }
    // io.popen would run any shell command; scripts never start programs.
    lua_getglobal(state, "io");
    lua_pushnil(state);
    lua_setfield(state, -2, "popen");
    lua_pop(state, 1);
    for (const GuardedFunction& row : kGuarded) guard(state, row);
    for (const luaL_Reg* row = kReplaced; row->name; ++row) lua_register(state, row->name, row->func);
}

int script_load_file(lua_State* state, const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        lua_pushfstring(state, "cannot open %s", path);
        return LUA_ERRFILE;
    }
    std::string text;
    char buffer[8192];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        lua_pushfstring(state, "cannot read %s", path);
        return LUA_ERRFILE;
    }
    // A first line starting with '#' is skipped, as the stock loader does.
    std::size_t start = 0;
    if (!text.empty() && text[0] == '#') {
        start = text.find('\n');
        if (start == std::string::npos) start = text.size();
    }
    if (start < text.size() && text[start] == LUA_SIGNATURE[0]) {
        lua_pushfstring(state, "%s: %s", path, kBinaryRefused);
        return LUA_ERRSYNTAX;
    }
    lua_pushfstring(state, "@%s", path);
    int code = luaL_loadbuffer(state, text.data() + start, text.size() - start, lua_tostring(state, -1));
    lua_remove(state, -2);  // the chunk name under the chunk or the message
    return code;
}
