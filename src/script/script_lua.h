#pragma once
// Small helpers every script function uses: the protected call, result-table fields, and argument
// readers that never hand a NaN or an out-of-range number on as an index.
#include <lua.hpp>

// Protected call of the function under `arguments` values on the stack. On failure writes
// "Lua script error: %s\n" to the error stream, pops the error and returns the non-zero code.
int lua_call_checked(lua_State* state, int arguments, int results);

// The error object on the stack top as text ("(error object is not a string)" for other values).
const char* lua_error_text(lua_State* state);

// Fields of the table on the stack top.
void lua_set_int_field(lua_State* state, const char* key, int value);
void lua_set_number_field(lua_State* state, const char* key, float value);
void lua_set_string_field(lua_State* state, const char* key, const char* value);
void lua_set_bool_field(lua_State* state, const char* key, bool value);
// Reads key of the table on the stack top as a float; a missing key (or a non-number) reads as 0.
float lua_get_number_field(lua_State* state, const char* key);
// A table {x, y, z} pushed on the stack.
void lua_push_xyz(lua_State* state, double x, double y, double z);

// Raises a script error with exactly this text (no position prefix). Never returns.
int script_error(lua_State* state, const char* text);
// Raises `usage` unless at least `count` arguments were given. `exact`: exactly `count`.
void script_need_args(lua_State* state, int count, const char* usage, bool exact = false);

// Argument i as an integer: checked like luaL_checknumber, then truncated towards zero. NaN and
// numbers outside the int range give kBadInt, which every range check refuses.
constexpr int kBadInt = -2147483647 - 1;
int script_int_arg(lua_State* state, int i);
// Argument i as a finite number; `ok` false for NaN and infinities.
double script_number_arg(lua_State* state, int i, bool* ok);
// Any Lua number as an int by the same rule (0 for non-numbers): hook answers and table entries.
int script_number_to_int(lua_Number n);
