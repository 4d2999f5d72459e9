#pragma once
// The script functions in registration order: each row names its C function, or what it waits for
// while its work needs a part of the program that is not wired in yet.
#include <lua.hpp>

struct ScriptFunctionRow {
    const char* name;
    lua_CFunction function;  // null while the function waits
    const char* waits_for;   // what a waiting function needs; null for a working one
};

inline constexpr int kScriptFunctionCount = 166;
extern const ScriptFunctionRow kScriptFunctions[kScriptFunctionCount];

// Registers every row as a global. A waiting row raises "<name>: not built yet (needs <what>)".
void register_script_functions(lua_State* state);
