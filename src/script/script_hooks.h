#pragma once
// The hook table: the names a script hands to set_event_hook, in slot order. Slots 0..19 are
// events the program fires; 20..27 (room-list and spectator-list mouse events) and the 18 script
// function names after them are accepted and kept, and nothing fires them.

enum HookSlot : int {
    HOOK_SLOT_NEW_GAME = 0, HOOK_SLOT_NEW_MP_GAME, HOOK_SLOT_ENTER_FRAME, HOOK_SLOT_END_GAME,
    HOOK_SLOT_LEAVE_GAME, HOOK_SLOT_ENTER_FREEZE, HOOK_SLOT_EXIT_FREEZE, HOOK_SLOT_KEY_UP,
    HOOK_SLOT_KEY_DOWN, HOOK_SLOT_MOUSE_BUTTON_UP, HOOK_SLOT_MOUSE_BUTTON_DOWN, HOOK_SLOT_MOUSE_MOVE,
    HOOK_SLOT_PLAYER_SELECT, HOOK_SLOT_JOINT_SELECT, HOOK_SLOT_BODY_SELECT, HOOK_SLOT_DRAW2D,
    HOOK_SLOT_DRAW3D, HOOK_SLOT_PLAY, HOOK_SLOT_CAMERA, HOOK_SLOT_CONSOLE,
};

inline constexpr int kEventHookCount = 28;   // the event names, fired or not
inline constexpr int kHookTableSize = 46;    // with the 18 accepted function names

extern const char* const kHookNames[kHookTableSize];

// The slot of an exact (case-sensitive) name, or -1.
int find_hook_slot(const char* name);
