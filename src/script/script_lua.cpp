/*
 * Moves values between C++ and the Lua stack, and turns script failures into either a logged code
 * or a raised error. The field setters push a value and store it in the table now one place below
 * it, so the stack ends as it began. The integer reader turns unusable numbers into kBadInt, while
 * the raising helpers leave through lua_error, so a caller's next statement runs only when the
 * check passed.
 */
#include "script/script_lua.h"
#include <cmath>
#include <cstdio>

const char* lua_error_text(lua_State* state)
{
    const char* text = lua_tostring(state, -1);
    return text ? text : "(error object is not a string)";
}

int lua_call_checked(lua_State* state, int arguments, int results)
{
    int code = lua_pcall(state, arguments, results, 0);
    if (code != 0) {
        std::fprintf(stderr, "Lua script error: %s\n", lua_error_text(state));
        // The printed text belongs to the error object, so the pop must come last. After a failure
        // neither the function, its arguments nor any result is left.
        lua_pop(state, 1);
    }
    return code;
}

void lua_set_int_field(lua_State* state, const char* key, int value)
{
    lua_pushinteger(state, value);
    lua_setfield(state, -2, key);
}

void lua_set_number_field(lua_State* state, const char* key, float value)
{
    lua_pushnumber(state, value);
    lua_setfield(state, -2, key);
}

void lua_set_string_field(lua_State* state, const char* key, const char* value)
{
    lua_pushstring(state, value);
    lua_setfield(state, -2, key);
}

void lua_set_bool_field(lua_State* state, const char* key, bool value)
{
    lua_pushboolean(state, value);
    lua_setfield(state, -2, key);
}

float lua_get_number_field(lua_State* state, const char* key)
{
    lua_getfield(state, -1, key);
    // A string that converts counts as a number too: "2.5" reads as 2.5.
    float value = lua_isnumber(state, -1) ? float(lua_tonumber(state, -1)) : 0.0f;
    lua_pop(state, 1);
    return value;
}

void lua_push_xyz(lua_State* state, double x, double y, double z)
{
    // Full precision, so the table reads the same as the three numbers the plain form returns.
    const char* keys[3] = {"x", "y", "z"};
    const double values[3] = {x, y, z};
    lua_createtable(state, 0, 3);
    for (int k = 0; k < 3; ++k) {
        lua_pushnumber(state, values[k]);
        lua_setfield(state, -2, keys[k]);
    }
}

int script_error(lua_State* state, const char* text)
{
    lua_pushstring(state, text);
    return lua_error(state);
}

void script_need_args(lua_State* state, int count, const char* usage, bool exact)
{
    int given = lua_gettop(state);
    if (given < count || (exact && given != count)) script_error(state, usage);
}

int script_number_to_int(lua_Number n)
{
    // Converting NaN or an out-of-range double to int is undefined; such numbers never index anything.
    if (!std::isfinite(n) || n <= -2147483649.0 || n >= 2147483648.0) return kBadInt;
    // The limits leave room for fractions that truncate into range: 2147483647.9 becomes
    // 2147483647, while 2147483648.0 was refused above.
    return int(n);
}

int script_int_arg(lua_State* state, int i)
{
    return script_number_to_int(luaL_checknumber(state, i));
}

double script_number_arg(lua_State* state, int i, bool* ok)
{
    double n = luaL_checknumber(state, i);
    *ok = std::isfinite(n);
    return n;
}
