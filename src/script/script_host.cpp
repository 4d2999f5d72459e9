/*
 * Owns the Lua state and carries calls both ways: it runs script files, and it passes program
 * events to the functions scripts have hooked. Constructing a host makes it the current one and
 * calls init, which builds the state and runs startup.lua. Running any other script first drops
 * all hooks and runs startup.lua again. Hooks are registry references held in hooks_, valid only
 * for the state that made them, so close resets them. run_depth_, server_lines_ and restricted_
 * carry a restriction into nested scripts and decide the origin given to console lines.
 */
#include "script/script_host.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <lua.hpp>
#include "script/script_globals.h"
#include "script/script_lua.h"
#include "script/script_registry.h"
#include "script/script_sandbox.h"
#include "shell/base/program_folder.h"

namespace {

// The host constructed last; this pointer does not own it.
ScriptHost* current_host = nullptr;
const char kHostKey = 0;  // its address keys the host in the state's registry

constexpr char kStartupScript[] = "startup.lua";
constexpr std::size_t kMaxNameLength = 64;
constexpr std::size_t kMaxArgumentLength = 32;
constexpr std::size_t kConsoleTextBytes = 300;

// Libraries, functions and globals; run under lua_cpcall so that a failure is an error, not a panic.
int build_state(lua_State* state)
{
    open_script_libraries(state);
    register_script_functions(state);
    set_script_globals(state);
    return 0;
}

// Unlike isspace, this accepts negative char values, such as bytes of UTF-8 text, and does not
// depend on the locale.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The next blank-separated word of text from *at on.
std::string_view next_word(std::string_view text, std::size_t* at)
{
    // *at moves past the word, so repeated calls walk the text: " a  b" gives "a", then "b", then
    // an empty view for each further call.
    std::size_t i = *at;
    while (i < text.size() && is_blank(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    *at = i;
    return text.substr(start, i - start);
}

// A hook's answer as an int: numbers (and numeric strings) truncated, NaN, nil, booleans and
// everything else 0; a huge answer stays non-zero.
int hook_answer(lua_State* state)
{
    if (!lua_isnumber(state, -1)) return 0;
    lua_Number n = lua_tonumber(state, -1);
    if (std::isnan(n)) return 0;
    // Converting a double outside int's range is undefined in C++, so both ends are clamped before
    // the cast: 1e10 gives 2147483647. A fraction such as 0.5 still truncates to 0.
    if (n >= 2147483647.0) return 2147483647;
    if (n <= -2147483648.0) return -2147483647 - 1;
    return int(n);
}

}  // namespace

ScriptHost* get_script_host() { return current_host; }

ScriptHost::ScriptHost(ConsoleDispatcher console_dispatcher) : console(console_dispatcher)
{
    // Zero is not LUA_NOREF, so slots left at zero would pass for hooks that are set.
    for (int& ref : hooks_) ref = LUA_NOREF;
    current_host = this;
    // Comes last because it already runs startup.lua, whose functions may need the current host
    // and the console dispatcher.
    init();
}

ScriptHost::~ScriptHost()
{
    close();
    // A newer host may have taken over as current, and destroying this one must not clear that.
    if (current_host == this) current_host = nullptr;
}

// Finds the host through the registry, which all coroutines of a state share, so it works from any
// of them. If no host was stored the result is null.
ScriptHost* ScriptHost::of(lua_State* state)
{
    lua_pushlightuserdata(state, const_cast<char*>(&kHostKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
    auto* host = static_cast<ScriptHost*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    return host;
}

int ScriptHost::init()
{
    // Makes init repeatable: an earlier state and its hook references go before a new state is
    // made.
    close();
    state = luaL_newstate();
    if (!state) {
        std::fprintf(stderr, "ScriptHost::init: cannot create the script state\n");
        return 1;
    }
    // Stored before build_state and the startup script run, so that ScriptHost::of already works
    // for whatever they call.
    lua_pushlightuserdata(state, const_cast<char*>(&kHostKey));
    lua_pushlightuserdata(state, this);
    lua_rawset(state, LUA_REGISTRYINDEX);
    // A failure here is printed but does not stop init; its return value comes from the startup
    // script alone.
    if (lua_cpcall(state, build_state, nullptr) != 0) {
        std::fprintf(stderr, "Lua script error: %s\n", lua_error_text(state));
        lua_pop(state, 1);
    }
    clear_event_hooks();
    return run_script(kStartupScript);
}

void ScriptHost::close()
{
    if (!state) return;
    lua_close(state);
    state = nullptr;
    // lua_close has freed the registry, so the references are simply forgotten; releasing them now
    // would use a dead state.
    for (int& ref : hooks_) ref = LUA_NOREF;
}

// The command is a file name and an optional argument: "duel.lua 5 9" runs duel.lua with "5" and
// ignores "9". Returns 0 on success and 1 on refusal or a Lua error, and leaves the same value in
// last_error.
int ScriptHost::run_script(std::string_view command, bool restricted)
{
    last_error = 0;
    std::size_t at = 0;
    std::string_view name = next_word(command, &at);
    std::string_view argument = next_word(command, &at).substr(0, kMaxArgumentLength);
    std::string shown(name.substr(0, kMaxNameLength));
    const char* refusal = nullptr;
    if (!state) refusal = "no script state";
    else if (name.size() > kMaxNameLength) refusal = "file name longer than 64 characters";
    else if (command.find('\0') != std::string_view::npos || !script_name_allowed(name))
        refusal = "file name refused (no \"..\", backslash or NUL)";
    else if (run_depth_ >= kMaxScriptNesting) refusal = "scripts nested too deeply";
    // A refusal returns before the hooks, the restriction or the depth are touched, so whatever
    // was running carries on unchanged.
    if (refusal) {
        std::fprintf(stderr, "Lua script error in file %s: %s\n", shown.c_str(), refusal);
        last_error = 1;
        return 1;
    }
    // A script run from inside a restricted one, or from a console line it ran, stays restricted.
    restricted_ = restricted || (restricted_ && (run_depth_ > 0 || server_lines_ > 0));
    // Counted before startup.lua is run below. That call asks for no restriction itself, and the
    // depth above 0 is what makes it keep the one just set.
    ++run_depth_;
    if (name != kStartupScript) {
        // Old hooks go first, so events reach only functions set by startup.lua and by the script
        // that follows it. A failed startup run does not stop the named script.
        clear_event_hooks();
        run_script(kStartupScript);
    }
    int result = run_one(shown.c_str(), std::string(argument).c_str());
    --run_depth_;
    // Written again at the end because the nested startup run left its own result here.
    last_error = result;
    return result;
}

// ARG1 is one global for all scripts, an empty string when no argument was given, so a nested run
// replaces the outer script's value.
int ScriptHost::run_one(const char* name, const char* argument)
{
    lua_pushstring(state, argument);
    lua_setglobal(state, "ARG1");
    std::string path = std::string("data/script/") + name;
    // Loading and running share one error path: either failure leaves a single message on the
    // stack, which is printed and popped.
    int code = script_load_file(state, map_path(path.c_str()));
    if (code == 0) code = lua_pcall(state, 0, 0, 0);
    if (code == 0) return 0;
    std::fprintf(stderr, "Lua script error in file %s: %s\n", name, lua_error_text(state));
    lua_pop(state, 1);
    return 1;
}

int ScriptHost::run_console_line(const char* utf8_line)
{
    if (!console) return 1;
    if (!restricted_) return console(utf8_line, ScriptCmdOrigin::script);
    // A counter and not a flag, since a console line may run a script that sends further lines.
    // While it is above 0, run_script keeps the restriction even if no script is running.
    ++server_lines_;
    int result = console(utf8_line, ScriptCmdOrigin::server);
    --server_lines_;
    return result;
}

void ScriptHost::clear_event_hooks()
{
    // Each reference is released so that Lua can collect the function, and the slot is reset so it
    // is not released twice.
    for (int& ref : hooks_) {
        if (state && ref != LUA_NOREF) luaL_unref(state, LUA_REGISTRYINDEX, ref);
        ref = LUA_NOREF;
    }
}

int ScriptHost::set_event_hook(int slot, int function_index)
{
    if (!state || slot < 0 || slot >= kHookTableSize) return 1;
    // A negative index is made absolute so that later pushes cannot shift it: with 3 values on the
    // stack, -1 becomes 3.
    if (function_index < 0) function_index = lua_gettop(state) + 1 + function_index;
    if (hooks_[slot] != LUA_NOREF) luaL_unref(state, LUA_REGISTRYINDEX, hooks_[slot]);
    hooks_[slot] = LUA_NOREF;
    // The old hook is already gone here, so passing nil or any other non-function removes the hook
    // and still counts as success.
    if (lua_type(state, function_index) != LUA_TFUNCTION) return 0;
    lua_pushvalue(state, function_index);
    hooks_[slot] = luaL_ref(state, LUA_REGISTRYINDEX);
    return 0;
}

bool ScriptHost::hook_set(int slot) const
{
    return slot >= 0 && slot < kHookTableSize && hooks_[slot] != LUA_NOREF;
}

// The slot must be in range, as there is no check here. Returns 0 when no hook is set, when the
// call fails or when no answer was asked for, so callers cannot tell these from a hook that
// answers 0.
int ScriptHost::call_hook(int slot, const int* arguments, int count, bool answer, const char* text)
{
    if (!state || hooks_[slot] == LUA_NOREF) return 0;
    // The function itself goes on the stack, so it stays alive for this call even if the hook is
    // replaced or cleared meanwhile.
    lua_rawgeti(state, LUA_REGISTRYINDEX, hooks_[slot]);
    int pushed = 0;
    if (text) {
        // Pushed ahead of the integers, so a console hook receives the text first and the message
        // type second.
        lua_pushstring(state, text);
        ++pushed;
    }
    for (int i = 0; i < count; ++i) lua_pushinteger(state, arguments[i]);
    pushed += count;
    if (lua_call_checked(state, pushed, answer ? 1 : 0) != 0) return 0;
    if (!answer) return 0;
    int result = hook_answer(state);
    lua_pop(state, 1);
    return result;
}

// Calls the script global remove_hooks by name, not through a slot. A null name is sent as empty
// text, because lua_pushstring would turn null into nil.
void ScriptHost::call_remove_hooks(const char* name)
{
    if (!state) return;
    lua_getglobal(state, "remove_hooks");
    lua_pushstring(state, name ? name : "");
    lua_call_checked(state, 1, 0);
}

void ScriptHost::call_announce_callback(int number, const char* text)
{
    if (!state) return;
    lua_getglobal(state, "announce_callback");
    lua_pushinteger(state, number);
    lua_pushstring(state, text ? text : "");
    // lua_pcall removes the function and both arguments in either case; on failure, as when the
    // global does not exist, it leaves one message to pop.
    if (lua_pcall(state, 2, 0, 0) != 0) {
        std::fprintf(stderr, "error running function `announce_callback': %s", lua_error_text(state));
        lua_pop(state, 1);
    }
}

void ScriptHost::call_hook_new_game() { call_hook(HOOK_SLOT_NEW_GAME, nullptr, 0, false); }
void ScriptHost::call_hook_new_mp_game() { call_hook(HOOK_SLOT_NEW_MP_GAME, nullptr, 0, false); }
void ScriptHost::call_hook_enter_frame() { call_hook(HOOK_SLOT_ENTER_FRAME, nullptr, 0, false); }
// The address of the single value serves as a one-element argument array, here and in the other
// one-argument hooks.
void ScriptHost::call_hook_end_game(int result) { call_hook(HOOK_SLOT_END_GAME, &result, 1, false); }
void ScriptHost::call_hook_leave_game() { call_hook(HOOK_SLOT_LEAVE_GAME, nullptr, 0, false); }
void ScriptHost::call_hook_enter_freeze() { call_hook(HOOK_SLOT_ENTER_FREEZE, nullptr, 0, false); }
void ScriptHost::call_hook_exit_freeze() { call_hook(HOOK_SLOT_EXIT_FREEZE, nullptr, 0, false); }

int ScriptHost::call_hook_key(int key, int down)
{
    return call_hook(down ? HOOK_SLOT_KEY_DOWN : HOOK_SLOT_KEY_UP, &key, 1, true);
}

int ScriptHost::call_hook_mouse_button(int button, int down, int x, int y)
{
    const int arguments[3] = {button, x, y};
    return call_hook(down ? HOOK_SLOT_MOUSE_BUTTON_DOWN : HOOK_SLOT_MOUSE_BUTTON_UP, arguments, 3, true);
}

int ScriptHost::call_hook_mouse_move(int x, int y)
{
    const int arguments[2] = {x, y};
    return call_hook(HOOK_SLOT_MOUSE_MOVE, arguments, 2, true);
}

void ScriptHost::call_hook_player_select(int player) { call_hook(HOOK_SLOT_PLAYER_SELECT, &player, 1, false); }

void ScriptHost::call_hook_joint_select(int player, int joint)
{
    const int arguments[2] = {player, joint};
    call_hook(HOOK_SLOT_JOINT_SELECT, arguments, 2, false);
}

void ScriptHost::call_hook_body_select(int player, int body)
{
    const int arguments[2] = {player, body};
    call_hook(HOOK_SLOT_BODY_SELECT, arguments, 2, false);
}

void ScriptHost::call_hook_draw2d() { call_hook(HOOK_SLOT_DRAW2D, nullptr, 0, false); }
void ScriptHost::call_hook_draw3d() { call_hook(HOOK_SLOT_DRAW3D, nullptr, 0, false); }
void ScriptHost::call_hook_play() { call_hook(HOOK_SLOT_PLAY, nullptr, 0, false); }
int ScriptHost::call_hook_camera() { return call_hook(HOOK_SLOT_CAMERA, nullptr, 0, true); }

int ScriptHost::call_hook_console(const char* text, int type)
{
    char line[kConsoleTextBytes];
    // Null becomes empty text, and longer text is cut to 299 bytes plus the closing NUL.
    std::snprintf(line, sizeof line, "%s", text ? text : "");
    return call_hook(HOOK_SLOT_CONSOLE, &type, 1, true, line);
}
