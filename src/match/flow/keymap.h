#pragma once
// The match's keyboard: the auto-repeat filter, the held camera keys, and the command keys acted on
// when a key is released. Key and modifier values are the window system's key symbols (SDL 1.2).

#include "match/flow/keymap_actions.h"
#include "match/host.h"
#include "match/turn/selection.h"

struct WorldState;

namespace key {
inline constexpr int kBackspace = 8, kTab = 9, kReturn = 13, kEscape = 27, kSpace = 32, kSlash = 47;
inline constexpr int kLeftBracket = 91, kRightBracket = 93, kLeftBrace = 123, kRightBrace = 125;
inline constexpr int kKeypad2 = 258, kKeypad4 = 260, kKeypad6 = 262, kKeypad8 = 264, kKeypadEnter = 271;
inline constexpr int kUp = 273, kDown = 274, kRight = 275, kLeft = 276;
inline constexpr int kHome = 278, kEnd = 279, kPageUp = 280, kPageDown = 281, kF8 = 289;
inline constexpr int kRightShift = 303, kLeftShift = 304, kRightCtrl = 305, kLeftCtrl = 306;
inline constexpr int kRightAlt = 307, kLeftAlt = 308, kRightMeta = 309, kLeftMeta = 310;
inline constexpr int kModLeftShift = 0x1, kModRightShift = 0x2, kModLeftCtrl = 0x40, kModRightCtrl = 0x80;
inline constexpr int kModLeftAlt = 0x100, kModRightAlt = 0x200, kModLeftMeta = 0x400, kModRightMeta = 0x800;
inline constexpr int kModShift = kModLeftShift | kModRightShift;
inline constexpr int kModCtrl = kModLeftCtrl | kModRightCtrl;
}  // namespace key

struct KeyEvent {
    int key;
    int down;
};

extern KeyEvent last_key_event;
extern int game_camera_keys;                // held camera keys: 1 w, 2 s, 4 a, 8 d, 16 q, 32 e; x64 with Shift
extern unsigned char camera_movement_locked;

// 1 when a script consumed the key, else 0.
int handle_game_key(WorldState* world, int key, int unicode, int modifiers, int down);

// The camera bit of a key (0 for keys that move no camera).
int camera_bit_of(int key);
