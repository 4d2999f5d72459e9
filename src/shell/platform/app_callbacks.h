#pragma once
// The platform's one host: the record of function slots through which the run loop and the event pump
// drive the game and reach every layer above them. Built by game_main, alive as long as game_main, passed
// by address to run_application.
//
// The first eight slots are the game's callbacks in their fixed order: slots 1 and 6 are never filled and
// never called; start, mouse_button, click and stop are called only when set, and the game leaves stop
// empty. The slots after them are grouped by the layer that fills them. Every slot is null until
// src/shell/entry fills it, one file per provider; a null slot is skipped (the loop then does without it),
// and the program's wiring test fails on a slot left null unless it lists it with the issue that fills it.
// A new slot: a member in its group here, its table row in app_callbacks.cpp, its fill in the provider's
// file under src/shell/entry.
#include "shell/base/host_slots.h"

union SDL_Event;

struct AppCallbacks {
    void (*unused_slot_1)();
    // Once, before the first frame.
    void (*start)();
    // Once or twice a drawn frame; the argument is always 0.
    void (*frame)(int unused);
    // Key symbol, UTF-16 unit, modifier bits, down (1 press, 0 release); non-zero when consumed.
    int (*key)(int key, char16_t unicode, int modifiers, int down);
    // SDL event type (5 press, 6 release), button number, x, y.
    void (*mouse_button)(int type, int button, int x, int y);
    void (*unused_slot_6)();
    // Shift bits (modifiers & 3), pressed (1 left press, 0 hover), the pick ray's near and far world
    // points (three doubles each), x, y.
    void (*click)(int shift, int pressed, const double* near_point, const double* far_point, int x, int y);
    // After the loop; the game leaves it empty.
    void (*stop)();

    // --- match: the settings around the loop, the client, picking ---
    void (*load_settings)();        // before the window opens
    void (*save_settings)();        // after the loop ends
    void (*prepare_client)();       // before the start callback
    // The pick ray under the pointer while the held camera keys move the view (the hover, not a click).
    void (*hover_pick)(int shift, int pressed, const double* near_point, const double* far_point, int x, int y);
    void (*mouse_drag)(int x, int y);  // the pointer moved with a button held
    void (*clear_taskbar_flash)();     // after a video reset

    // --- render: the scene frame, the world look, the camera, the GLSL path, the scene export ---
    // Calls frame once, or twice at frame rate 30, and draws; null: the loop calls frame itself.
    void (*scene_frame)(int width, int height, void (*frame)(int));
    void (*init_world_look)();          // before the graphics are built
    void (*camera_mouse)(int factor, int dx, int dy);  // mouse look moves the camera of the current mode
    int (*camera_key_tick)();           // the held camera keys move the camera; returns them
    void (*clear_camera_keys)();        // the game view lost or got back the keyboard
    int (*shader_path_active)();
    void (*set_shader_path_active)(int on);  // toggle_shaders flips the path with the option
    void (*refresh_player_textures)();  // after a video reset
    int (*write_scene)(const char* path);    // the POV-Ray scene beside a screenshot; 0 written
    int (*pov_anim_open)(const char* path);  // Ctrl+F7: the POV-Ray animation capture; 0 opened
    void (*pov_anim_frame)(int frame);
    void (*pov_anim_close)();

    // --- interface: the chat printer and layout, the GuiManager and its actions ---
    void (*echo_message)(const char* text, int type);  // null: the line goes to the standard output
    void (*chat_reset_layout)();
    void (*create_gui_manager)();       // after the graphics; rebuilt on every video-mode change
    void (*delete_gui_manager)();
    void (*gui_logic_and_draw)();
    void (*gui_push_input)(const SDL_Event* event);
    int (*current_action)();            // -1 when none is open
    void (*back_to_game)();
    void (*run_action)(int action);
    void (*show_hud)();
};

// The record in use: the one run_application (or the pump or frame call in progress) was given; an empty
// record outside them. The platform's calls upward read their slots here.
const AppCallbacks& app_callbacks();

// Makes `record` the record in use while it lives, and restores the previous one after.
class AppCallbacksInUse {
public:
    explicit AppCallbacksInUse(const AppCallbacks* record);
    ~AppCallbacksInUse();
    AppCallbacksInUse(const AppCallbacksInUse&) = delete;
    AppCallbacksInUse& operator=(const AppCallbacksInUse&) = delete;

private:
    const AppCallbacks* previous_;
};

// The slot table and an empty record's defaults, for the wiring test.
HostView app_callbacks_view(const AppCallbacks& record);

// A line for the player: the chat printer when there is one, else the standard output.
void app_echo(const char* text, int type);
