#pragma once
// The program's one script state: the libraries it opens, the script functions, the global tables,
// the startup script, script runs by name and the event hooks. Main thread only.
#include <string_view>
#include "script/script_hooks.h"

struct lua_State;

// Where a console line a script runs comes from: a script the user started, or one a game server
// started with a RUN line (the console applies the server's allow-list to those).
enum class ScriptCmdOrigin { script = 0, server = 1 };
using ConsoleDispatcher = int (*)(const char* utf8_line, ScriptCmdOrigin origin);

class ScriptHost {
public:
    lua_State* state = nullptr;  // null before init and after close
    int last_error = 0;          // the last run_script: 0 success, 1 failure (get_errno)

    // The console's line runner (run_cmd); null until the console is wired in.
    ConsoleDispatcher console = nullptr;

    // The player mouse picking skips (disable_player_select); -1 none.
    int unpickable_player = -1;

    // state null, last_error 0, then init (which runs "startup.lua").
    explicit ScriptHost(ConsoleDispatcher console_dispatcher = nullptr);
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // Builds the state; the result is that of the startup script's run.
    int init();
    // command: a file name below "data/script/", optionally a blank and one argument word (ARG1).
    // restricted: the run comes from a server RUN line; from then on, until a run that is not
    // restricted, the script's run_cmd lines carry the server origin.
    int run_script(std::string_view command, bool restricted = false);
    void close();
    bool restricted() const { return restricted_; }
    // Runs a console line for a script (run_cmd); 1 while no console is wired in.
    int run_console_line(const char* utf8_line);

    // The hooks.
    void clear_event_hooks();
    int set_event_hook(int slot, int function_index);   // stores the function at that stack index
    bool hook_set(int slot) const;
    void call_remove_hooks(const char* name);
    void call_announce_callback(int number, const char* text);

    void call_hook_new_game();
    void call_hook_new_mp_game();
    void call_hook_enter_frame();
    void call_hook_end_game(int result);
    void call_hook_leave_game();
    void call_hook_enter_freeze();
    void call_hook_exit_freeze();
    int call_hook_key(int key, int down);
    int call_hook_mouse_button(int button, int down, int x, int y);
    int call_hook_mouse_move(int x, int y);
    void call_hook_player_select(int player);
    void call_hook_joint_select(int player, int joint);
    void call_hook_body_select(int player, int body);
    void call_hook_draw2d();
    void call_hook_draw3d();
    void call_hook_play();
    int call_hook_camera();
    // text: 8-bit (Windows-1252) chat line before wrapping; kept to 299 bytes.
    int call_hook_console(const char* text, int type);

    // 1 unless disable_player_select named this player.
    int player_pickable(int player) const { return player != unpickable_player || player < 0 ? 1 : 0; }

    // The host a script function runs for.
    static ScriptHost* of(lua_State* state);

private:
    int hooks_[kHookTableSize];
    bool restricted_ = false;
    int run_depth_ = 0;
    int server_lines_ = 0;  // console lines of the server origin being run now

    int call_hook(int slot, const int* arguments, int count, bool answer, const char* text = nullptr);
    int run_one(const char* name, const char* argument);
};

// The program's host (the last one made and not yet destroyed), or null.
ScriptHost* get_script_host();

// Script runs nest (a script's run_cmd can start another); deeper than this is refused.
inline constexpr int kMaxScriptNesting = 8;
