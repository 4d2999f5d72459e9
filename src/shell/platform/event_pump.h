#pragma once

// The first half of every loop pass: the frame limiter, every pending SDL event to the program's own
// key and mouse handling and the callbacks, then to the GuiManager; then the camera keys and hover.

union SDL_Event;
struct AppCallbacks;

extern int app_running;        // the run loop goes on while it is 1
// Clears app_running (the quit menu action).
void request_quit();

extern int mouse_look;         // 1 while the camera follows the mouse (input grabbed, cursor hidden)
extern int game_view_active;   // 1 while the 3D view has the keyboard

struct PovCapture {
    int active = 0;
    int frame = 0;
};
extern PovCapture pov_capture;

void handle_events(const AppCallbacks* callbacks);
// One event through the program's handling, the callbacks and the GuiManager. Both make the record the
// one in use (app_callbacks) while they run.
void dispatch_event(const SDL_Event& event, const AppCallbacks* callbacks);
// 1 for the releases that switch full screen (Ctrl+Return, Ctrl+Num Lock+Return or keypad Enter).
int is_fullscreen_key_release(int key, int modifiers);
// The held camera keys move the camera; while they do, the hover pick follows the pointer.
void update_camera_and_hover();

void grab_input();
void release_input();
int app_has_input_focus();
int app_has_mouse_focus();
void game_view_off();
void game_view_on();
