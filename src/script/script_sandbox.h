#pragma once
// What scripts may touch on disk. The state opens base, math, string, table and io; io loses popen,
// and every function that opens a file by name (io.open, io.lines, io.input, io.output, dofile,
// loadfile) accepts only a relative path inside the program folder with no ".." step, never the
// login file. load, loadstring, loadfile and dofile take source text only, never precompiled chunks.
#include <cstddef>
#include <string_view>

struct lua_State;

// The login file, which holds the remembered password; no script opens it.
inline constexpr const char* kLoginFileName = "zk_login.dat";

// 1 when a script may open this path: relative, no "..", no backslash, no NUL, not the login file.
int script_path_allowed(std::string_view path);
// 1 when a script file name may follow "data/script/": no ".." step, no backslash, no NUL. A
// leading "/" is fine, the folder prefix keeps it inside.
int script_name_allowed(std::string_view name);

// luaL_loadfile without precompiled chunks (hand-made bytecode can break out of the Lua machine):
// 0 with the chunk on the stack, else an error code with the message on the stack.
int script_load_file(lua_State* state, const char* path);

// Opens the five libraries (each opener called through Lua) and installs the guarded file functions.
void open_script_libraries(lua_State* state);
