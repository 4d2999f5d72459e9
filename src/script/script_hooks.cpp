#include "script/script_hooks.h"
#include <cstring>

const char* const kHookNames[kHookTableSize] = {
    "new_game", "new_mp_game", "enter_frame", "end_game", "leave_game", "enter_freeze", "exit_freeze",
    "key_up", "key_down", "mouse_button_up", "mouse_button_down", "mouse_move", "player_select",
    "joint_select", "body_select", "draw2d", "draw3d", "play", "camera", "console",
    "bout_mouse_down", "bout_mouse_up", "bout_mouse_over", "bout_mouse_outside",
    "spec_mouse_down", "spec_mouse_up", "spec_mouse_over", "spec_mouse_outside",
    // Names of script functions that the table has always carried after the events: a hook set
    // under one of them is kept and never called.
    "zkdata", "get_beginner", "run_tutorial", "reset_camera", "start_zelkshop_camera", "run_frames",
    "set_event_hook", "echo", "run_cmd", "start_new_game", "freeze_game", "unfreeze_game",
    "is_game_frozen", "step_game", "step_to_end", "edit_game", "rewind_replay", "set_ghost",
};

int find_hook_slot(const char* name)
{
    for (int i = 0; i < kHookTableSize; ++i)
        if (std::strcmp(kHookNames[i], name) == 0) return i;
    return -1;
}
