// Script functions that enter the game's screens: the menus and windows of the action table and the
// fight school's lessons. The screen is entered after the script returns (script_actions.h).
#include "script/script_actions.h"
#include "script/script_api.h"
#include "script/script_lua.h"

namespace {

struct MenuRow {
    int menu;    // the script's number
    int action;  // the action table's id
};

constexpr MenuRow kMenus[] = {
    {1, 0}, {2, 1}, {3, 11}, {4, 14}, {5, 13}, {6, 2}, {7, 3}, {8, 7}, {9, 4}, {10, 6}, {12, 9}, {13, 18}, {14, 10},
};

// Lessons 1..4 of the fight school.
constexpr int kTutorialActions[] = {22, 23, 24, 25};

}  // namespace

int script_open_menu(lua_State* state)
{
    script_need_args(state, 1, "Usage: open_menu(int menu)");
    const int menu = script_int_arg(state, 1);
    for (const MenuRow& row : kMenus)
        if (row.menu == menu) request_script_action(row.action);
    return 0;
}

int script_run_tutorial(lua_State* state)
{
    script_need_args(state, 1, "Usage: run_tutorial(integer index)\n");
    const int index = script_int_arg(state, 1);
    if (index >= 1 && index <= static_cast<int>(sizeof kTutorialActions / sizeof kTutorialActions[0]))
        request_script_action(kTutorialActions[index - 1]);
    return 0;
}
