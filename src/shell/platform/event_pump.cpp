/*
 * Takes pending SDL events one by one through the built-in window, key and mouse handling and the
 * callbacks of the given record, with the GUI last. A pass first lets the frame limiter wait, then
 * drains the queue, then ticks the camera keys, so the camera moves after the pass's input is in.
 * Mouse look, the running flag and the game view's keyboard state are plain globals that other
 * code can read and change between events.
 */
#include "shell/platform/event_pump.h"

#include <SDL/SDL.h>
#include <cstdio>

#include "shell/base/program_options.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/frame_limiter.h"
#include "shell/platform/pick_ray.h"
#include "shell/platform/video_mode.h"
#include "shell/platform/video_requests.h"

int app_running = 1;
int mouse_look = 0;
int game_view_active = 1;
PovCapture pov_capture;

void request_quit() { app_running = 0; }

static constexpr int kInGameMessage = 4;

static void echo(const char* text) { app_echo(text, kInGameMessage); }

// The held camera keys are the camera's; the game view's changes of the keyboard let go of them.
static void clear_camera_keys()
{
    if (app_callbacks().clear_camera_keys != nullptr) app_callbacks().clear_camera_keys();
}

// A refused grab is only reported: the cursor stays hidden until release_input shows it again.
void grab_input()
{
    SDL_ShowCursor(SDL_DISABLE);
    if (SDL_WM_GrabInput(SDL_GRAB_ON) != SDL_GRAB_ON) std::fputs("Failed to set GrabInput to SDL_GRAB_ON\n", stderr);
}

void release_input()
{
    if (SDL_WM_GrabInput(SDL_GRAB_OFF) != SDL_GRAB_OFF) std::fputs("Failed to unset GrabInput\n", stderr);
    SDL_ShowCursor(SDL_ENABLE);
}

int app_has_input_focus() { return (SDL_GetAppState() & SDL_APPINPUTFOCUS) != 0 ? 1 : 0; }

int app_has_mouse_focus() { return (SDL_GetAppState() & SDL_APPMOUSEFOCUS) != 0 ? 1 : 0; }

void game_view_off()
{
    // Acts only on a real change, so the held camera keys are cleared once per switch and a
    // repeated call does nothing.
    if (game_view_active != 1) return;
    clear_camera_keys();
    game_view_active = 0;
}

void game_view_on()
{
    if (game_view_active != 0) return;
    clear_camera_keys();
    game_view_active = 1;
}

// Starts or stops the capture. active goes up before the file is opened and comes down again if
// that fails; a record without an open slot counts as a failure, hence the 1. frame restarts at 0
// here and is the count reported at the stop.
static void toggle_pov_capture()
{
    if (pov_capture.active != 0) {
        pov_capture.active = 0;
        char text[64];
        std::snprintf(text, sizeof(text), "Wrote %i animation frames", pov_capture.frame);
        echo(text);
        if (app_callbacks().pov_anim_close != nullptr) app_callbacks().pov_anim_close();
        return;
    }
    pov_capture.active = 1;
    pov_capture.frame = 0;
    const int opened = app_callbacks().pov_anim_open != nullptr ? app_callbacks().pov_anim_open("raytrace/animation.pov") : 1;
    if (opened != 0) {
        echo("Unable to open raytrace/animation.pov");
        pov_capture.active = 0;
    } else {
        echo("Saving frames to raytrace/animation.pov. Hit ctrl-F7 to stop.");
    }
}

static void handle_key_down(const SDL_KeyboardEvent& key, const AppCallbacks* callbacks)
{
    const int consumed = callbacks->key != nullptr
                             ? callbacks->key(key.keysym.sym, static_cast<char16_t>(key.keysym.unicode),
                                              key.keysym.mod, 1)
                             : 0;
    // The key callback sees the press first, so the game can keep Ctrl+F7 for itself by returning
    // non-zero.
    if (consumed == 0 && key.keysym.sym == SDLK_F7 && (key.keysym.mod & KMOD_CTRL) != 0) toggle_pov_capture();
}

// The modifiers are compared whole, not bit by bit, so an extra one spoils the match: left Ctrl
// with Shift and Return gives 0. Num Lock is accepted only with left Ctrl, and keypad Enter only
// with both.
int is_fullscreen_key_release(int key, int modifiers)
{
    if (key == SDLK_RETURN && (modifiers == KMOD_LCTRL || modifiers == KMOD_RCTRL)) return 1;
    if (modifiers == (KMOD_LCTRL | KMOD_NUM) && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) return 1;
    return 0;
}

static void handle_key_up(const SDL_KeyboardEvent& key, const AppCallbacks* callbacks)
{
    // A release that switches full screen stops here and does not reach the key callback; the GUI
    // still gets it from dispatch_event.
    if (is_fullscreen_key_release(key.keysym.sym, key.keysym.mod)) {
        toggle_fullscreen();
        return;
    }
    if (callbacks->key != nullptr)
        callbacks->key(key.keysym.sym, static_cast<char16_t>(key.keysym.unicode), key.keysym.mod, 0);
}

static void click_under(const AppCallbacks* callbacks, int shift, int pressed, int x, int y)
{
    // Tested first so that no ray is worked out when nobody takes it.
    if (callbacks->click == nullptr) return;
    double near_point[3], far_point[3];
    unproject_ray(static_cast<float>(x), static_cast<float>(y), near_point, far_point);
    callbacks->click(shift, pressed, near_point, far_point, x, y);
}

void dispatch_event(const SDL_Event& event, const AppCallbacks* callbacks)
{
    // Makes the record visible to helpers that read app_callbacks(), such as the capture toggle;
    // it nests inside the scope of handle_events. The cases below leave by break, not return,
    // because the GUI hand-over stands after the switch.
    const AppCallbacksInUse in_use(callbacks);
    switch (event.type) {
    case SDL_QUIT:
        app_running = 0;
        break;
    case SDL_KEYDOWN:
        handle_key_down(event.key, callbacks);
        break;
    case SDL_KEYUP:
        handle_key_up(event.key, callbacks);
        break;
    case SDL_MOUSEBUTTONDOWN: {
        const SDL_MouseButtonEvent& b = event.button;
        if (b.button == SDL_BUTTON_LEFT) click_under(callbacks, SDL_GetModState() & 3, 1, b.x, b.y);
        // Mouse look is on before the mouse_button callback hears of the press, and on release it
        // is still on when the callback runs.
        if (b.button == SDL_BUTTON_RIGHT) {
            mouse_look = 1;
            grab_input();
        }
        if (callbacks->mouse_button != nullptr) callbacks->mouse_button(SDL_MOUSEBUTTONDOWN, b.button, b.x, b.y);
        break;
    }
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        if (callbacks->mouse_button != nullptr) callbacks->mouse_button(SDL_MOUSEBUTTONUP, b.button, b.x, b.y);
        // The wheel-up release ends mouse look too.
        if (mouse_look != 0 && (b.button == SDL_BUTTON_RIGHT || b.button == SDL_BUTTON_WHEELUP)) {
            release_input();
            mouse_look = 0;
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        const SDL_MouseMotionEvent& m = event.motion;
        // Under mouse look only relative motion counts, with no drag or hover. The movement is
        // passed unscaled: 5 pixels right with Shift held arrive as factor 2, dx 5.
        if (mouse_look == 1) {
            const int factor = (SDL_GetModState() & KMOD_SHIFT) != 0 ? 2 : 1;
            if (callbacks->camera_mouse != nullptr) callbacks->camera_mouse(factor, m.xrel, m.yrel);
            break;
        }
        if (SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE) SDL_ShowCursor(SDL_ENABLE);
        // state is the mask of held buttons: non-zero is a drag, zero a hover, sent through the
        // click slot with pressed 0.
        if (m.state != 0) {
            if (callbacks->mouse_drag != nullptr) callbacks->mouse_drag(m.x, m.y);
        } else {
            click_under(callbacks, 0, 0, m.x, m.y);
        }
        break;
    }
    case SDL_ACTIVEEVENT:
        // Gaining SDL_APPACTIVE means the window came back from its icon; the video is then reset
        // unless the noreload option is on.
        if (event.active.gain == 1 && (event.active.state & SDL_APPACTIVE) != 0 &&
            option_table[OPT_NORELOAD].value == 0)
            reset_video();
        break;
    default:
        break;
    }
    // Every event reaches the GUI, also one the program's own handling consumed.
    if (callbacks->gui_push_input != nullptr) callbacks->gui_push_input(&event);
}

void update_camera_and_hover()
{
    const AppCallbacks& host = app_callbacks();
    const int held = host.camera_key_tick != nullptr ? host.camera_key_tick() : 0;
    // When held keys move the camera, the world slides under a resting pointer and no motion event
    // tells of it, so the pick is repeated here from the current mouse position.
    if (game_view_active != 0 && held != 0 && host.hover_pick != nullptr) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        double near_point[3], far_point[3];
        unproject_ray(static_cast<float>(x), static_cast<float>(y), near_point, far_point);
        host.hover_pick(0, 0, near_point, far_point, x, y);
    }
}

void handle_events(const AppCallbacks* callbacks)
{
    const AppCallbacksInUse in_use(callbacks);
    // The wait comes before the polling, so input that arrives during it is still handled in this
    // pass.
    if (option_table[OPT_FIXEDFRAMERATE].value != 0) limit_frame(frame_clock, option_table[OPT_FRAMERATE].value);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) dispatch_event(event, callbacks);
    update_camera_and_hover();
}
