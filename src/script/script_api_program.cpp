// Script functions of the program: options, the keyboard's shift state, sound, screenshots, web pages.
#include <SDL/SDL.h>
#include "script/script_api.h"
#include "script/script_lua.h"
#include "shell/base/program_folder.h"
#include "shell/base/program_options.h"
#include "shell/platform/screenshot_write.h"
#include "shell/platform/shell_open.h"
#include "shell/base/sound_play.h"

// lua_pushstring makes Lua's own copy of the mapped path, so the script's string does not depend
// on the storage map_path returns.
int script_zkdata(lua_State* state)
{
    script_need_args(state, 1, "Usage: zkdata(string path)\n");
    lua_pushstring(state, map_path(luaL_checkstring(state, 1)));
    return 1;
}

int script_get_beginner(lua_State* state)
{
    lua_pushnumber(state, option_table[OPT_BEGINNER].value);
    return 1;
}

int script_get_shift_key_state(lua_State* state)
{
    // The result is a bit mask: 1 for the left shift key, 2 for the right, 3 for both. Lua counts
    // 0 as true, so a script has to compare the result with 0.
    lua_pushinteger(state, SDL_GetModState() & (KMOD_LSHIFT | KMOD_RSHIFT));
    return 1;
}

int script_get_window_size(lua_State* state)
{
    // Width is pushed before height, and the return of 2 hands both to the script in that order.
    lua_pushinteger(state, option_table[OPT_WIDTH].value);
    lua_pushinteger(state, option_table[OPT_HEIGHT].value);
    return 2;
}

int script_get_option(lua_State* state)
{
    script_need_args(state, 1, "Usage: value = get_option(string option_name)\n");
    int value = 0;
    // A failed lookup returns no value, which a script reads as nil, so it can be told apart from
    // an option whose value is 0.
    if (get_option_by_name(luaL_checkstring(state, 1), &value) != 0) return 0;
    lua_pushinteger(state, value);
    return 1;
}

int script_set_option(lua_State* state)
{
    script_need_args(state, 2, "Usage: set_option(string option_name, integer value)\n");
    const char* name = luaL_checkstring(state, 1);
    int value = script_int_arg(state, 2);
    // Tested before the store, so kBadInt is refused here and never becomes an option's value.
    if (value == kBadInt) script_error(state, "option value out of range");
    set_option_by_name(name, value);
    return 0;
}

int script_screenshot(lua_State* state)
{
    script_need_args(state, 1, "Usage: screenshot(string filename, [number filetype])\n");
    const char* name = luaL_checkstring(state, 1);
    // Without a second argument the kind is 0. A kind such as 2 makes the script receive -1 with
    // no attempt to save.
    int kind = lua_gettop(state) >= 2 ? script_int_arg(state, 2) : 0;
    // The name becomes a bare file name inside "screenshots/" (no folder steps).
    lua_pushinteger(state, kind == 0 || kind == 1 ? save_script_screenshot(name, kind) : -1);
    return 1;
}

int script_open_url(lua_State* state)
{
    script_need_args(state, 1, "Usage: open_url(string URL)\n");
    // Only web addresses and files inside the program folder are opened, never through a shell.
    open_with_shell(luaL_checkstring(state, 1));
    return 0;
}

int script_disable_sound(lua_State*)
{
    sound_mute();
    return 0;
}

int script_enable_sound(lua_State*)
{
    sound_unmute();
    return 0;
}

int script_set_volume(lua_State* state)
{
    script_need_args(state, 1, "Usage: set_volume(integer volume)\n");
    int volume = script_int_arg(state, 1);
    // Out-of-range volumes are clamped, not refused: -5 becomes 0 and 200 becomes 128.
    sound_set_volume(volume < 0 ? 0 : volume > 128 ? 128 : volume);
    return 0;
}

int script_get_volume(lua_State* state)
{
    lua_pushinteger(state, sound_get_volume());
    return 1;
}
