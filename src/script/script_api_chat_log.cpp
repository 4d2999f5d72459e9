// Script functions that read and draw the current chat tab's lines, and switch the chat input that
// scripts draw themselves. A line index names a slot of the tab's 128-line ring.
#include "gui/chat/chat_log.h"
#include "gui/text/text_input_buffer.h"
#include "render/scene_chat.h"
#include "render/text.h"
#include "script/script_api.h"
#include "script/script_draw_support.h"
#include "script/script_lua.h"

namespace {

// Argument 1 as a ring slot below the tab's number of stored lines.
int line_arg(lua_State* state)
{
    int index = script_int_arg(state, 1);
    if (index < 0 || index >= chat_get_line_count() || index >= CHAT_RING)
        script_error(state, "message index out of range");
    return index;
}

int push_int(lua_State* state, int value)
{
    lua_pushinteger(state, value);
    return 1;
}

}  // namespace

int script_get_total_chat_lines(lua_State* state) { return push_int(state, chat_get_view()->count); }
int script_get_cur_chat_lines(lua_State* state) { return push_int(state, chat_get_visible_rows()); }
int script_get_compact_chat_lines(lua_State* state) { return push_int(state, chat_compact_lines()); }
int script_get_full_mode_chat_lines(lua_State* state) { return push_int(state, chat_full_mode_lines()); }

int script_get_chat_type(lua_State* state)
{
    script_need_args(state, 1, "Usage: get_chat_type(integer index)\n");
    return push_int(state, chat_get_line_type(line_arg(state)));
}

int script_draw_chat_message(lua_State* state)
{
    script_need_args(state, 3, "Usage: draw_chat_message(integer index, number pos_x, number pos_y)\n");
    int index = line_arg(state);
    float x = float(luaL_checknumber(state, 2)), y = float(luaL_checknumber(state, 3));
    script_need_graphics(state);
    draw_wstring_small(x, y, chat_get_lines()[index].text, 0);
    return 0;
}

// The view is placed so that its last row ends y pixels above the window's bottom, then drawn.
int script_draw_chat_messages(lua_State* state)
{
    script_need_args(state, 2, "Usage: draw_chat_messages(number pos_x, number pos_y)\n");
    int x = script_int_arg(state, 1), y = script_int_arg(state, 2);
    // Far outside any window (and NaN) would overflow the row arithmetic.
    constexpr int kFar = 1000000;
    if (x < -kFar || x > kFar || y < -kFar || y > kFar) script_error(state, "invalid position");
    script_need_graphics(state);
    ScrollList* view = chat_get_view();
    view->setGeometry(x, text_screen_height() - CHAT_ROW_HEIGHT * view->visible - y, CHAT_ROW_HEIGHT);
    draw_chat_lines(float(x), 0, 1);
    return 0;
}

int script_draw_chat_input(lua_State*) { return 0; }

int script_chat_input_activate(lua_State*)
{
    get_text_input()->activate();
    return 0;
}

int script_chat_input_deactivate(lua_State*)
{
    get_text_input()->deactivate();
    return 0;
}

int script_chat_input_is_active(lua_State* state)
{
    lua_pushboolean(state, get_text_input()->isActive());
    return 1;
}

int script_chat_input_clear(lua_State*)
{
    get_text_input()->clear();
    return 0;
}
