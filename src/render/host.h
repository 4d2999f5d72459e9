#pragma once
// The renderer's one host: what the scene, the HUD and the markers ask of the layers above the renderer
// (the interface, online play, scripts, appearance), one slot per need, grouped by the layer that provides it.
// What the match and the platform below give (the players, the impact markers, the selection, the cursors,
// the options) is read directly. Every slot starts with a harmless default: the element then draws from what
// the match records hold, or not at all. src/shell/entry fills each slot in one place, one file per provider;
// the program's wiring test fails on a slot left at its default unless it lists it with the issue that fills
// it. Tests put fakes in. A new slot: a member in its group here, its default and its table row in host.cpp.
#include "shell/base/host_slots.h"

// The screen of the current action (menus, about) as the scene frame needs it.
struct SceneScreen {
    int action;        // the action id (0 playing, 27 chat input)
    int show3d;        // 0: the 2D screen alone; 1: over the 3D scene; 2: over the scene, no floor texture
    void (*draw)();    // the 2D screen, or null
};

struct CentreMessageView {
    const char* lines[3];
    int font;
    int colour;
    int shadow;
    int end_time;
};

// A shout placed in the scene (time 0: never used).
struct ShoutView {
    const float* pos;
    const float* dir;
    const char* text;
    int time;
};

struct RenderHost {
    // --- interface: the current screen, the chat panel, the centre message, shouts, joint words ---
    const SceneScreen* (*current_scene_screen)();    // null: the match is shown with its HUD (action 0)
    int (*chat_visible_rows)();                       // rows the chat view shows
    const char16_t* (*chat_row_text)(int row, int* colour_id);  // text of visible row r, null when empty
    int (*chat_row_y)(int row);                       // window y of row r
    CentreMessageView* (*centre_message)();           // null: no message
    void (*clear_centre_message)();                   // when it has run out
    int (*shout)(int i, ShoutView* out);              // i 0..3; 1 when the entry exists
    const char* (*joint_action_word)(int state, int joint);  // "EXTENDING" and the like; null: no joint line
    const char* (*joint_display_name)(int joint);

    // --- online: the game-server link, the room's members and queue ---
    int (*server_link_up)();
    int (*own_fighting)();   // 1 when the own client is among the fighting room members, 0 when not,
                             // -1 while there is no member list (the match's bout list decides)
    int (*queue_position)();

    // --- scripts: their drawing and camera hooks ---
    void (*draw3d)();
    void (*draw2d)();
    int (*script_camera)();  // non-zero: the script moved the camera itself

    // --- appearance: flames, trails, the players' blood colour, the money record ---
    void (*update_flames)();
    void (*draw_trails)();
    void (*draw_flames)();
    int (*blood_colour_of_player)(int player);        // 0: the default blood colour
    int (*money)(int* amount);                        // 1 and the amount when the money record is valid
};

RenderHost* render_host();
// Puts every slot back to its default.
void reset_render_host();
// The defaults and the slot table, for the wiring test.
HostView render_host_view();
