/*
 * Runs the program from loading the settings to the final release. run_application opens SDL, the
 * GL state, the graphics and the GUI, then alternates handle_events and end_frame until
 * app_running is zero. end_frame draws and presents one frame and applies a waiting window size
 * only afterwards. A null callback skips its step, except that a null scene_frame falls back to
 * run_plain_scene_frame.
 */
#include "shell/platform/run_loop.h"

#include <GL/gl.h>
#include <SDL/SDL.h>

#include "shell/base/frame_report.h"
#include "shell/base/program_options.h"
#include "shell/platform/app_callbacks.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/fps_caption.h"
#include "shell/platform/frame_limiter.h"
#include "shell/platform/graphics_hooks.h"
#include "shell/platform/pick_ray.h"
#include "shell/platform/sound_device.h"
#include "shell/platform/video_mode.h"
#include "shell/platform/video_requests.h"



// The scene frame when no renderer is registered: the frame callback once, twice at frame rate 30.
static void run_plain_scene_frame(const AppCallbacks* callbacks)
{
    if (callbacks->frame == nullptr) return;
    callbacks->frame(0);
    if (option_table[OPT_FRAMERATE].value == 30) callbacks->frame(0);
}

void end_frame(const AppCallbacks* callbacks)
{
    // Stays in scope for the whole pass, because reset_video below takes its callbacks from
    // app_callbacks() and not from a parameter.
    const AppCallbacksInUse in_use(callbacks);
    if (callbacks->scene_frame != nullptr) {
        callbacks->scene_frame(option_table[OPT_WIDTH].value, option_table[OPT_HEIGHT].value, callbacks->frame);
    } else {
        run_plain_scene_frame(callbacks);
    }
    if (callbacks->gui_logic_and_draw != nullptr) callbacks->gui_logic_and_draw();
    SDL_GL_SwapBuffers();
    // The rest of this pass still runs after a quit request; the loop condition is tested only at
    // the next turn.
    if (frame_report_presented() != 0) request_quit();
    if (pov_capture.active != 0) {
        // Counted up before the call, so a capture whose counter stands at 0 passes 1 first.
        ++pov_capture.frame;
        if (callbacks->pov_anim_frame != nullptr) callbacks->pov_anim_frame(pov_capture.frame);
    }
    char caption[256];
    if (fps_caption_step(fps_caption, SDL_GetTicks(), caption, sizeof(caption)) != 0)
        SDL_WM_SetCaption(caption, nullptr);
    if (pending_size.pending != 0) {
        // The options must hold the new size before reset_video, which reads them to set the mode.
        option_table[OPT_WIDTH].value = pending_size.width;
        option_table[OPT_HEIGHT].value = pending_size.height;
        reset_video();
        pending_size.pending = 0;
    }
}

void run_application(const AppCallbacks* callbacks)
{
    const AppCallbacksInUse in_use(callbacks);
    option_table[OPT_CHATCACHE].value = 3;
    if (callbacks->load_settings != nullptr) callbacks->load_settings();
    frame_report_init();
    // Must follow load_settings, which can change the width and height options read here.
    init_sdl(option_table[OPT_WIDTH].value, option_table[OPT_HEIGHT].value);
    init_gl_state();
    if (callbacks->init_world_look != nullptr) callbacks->init_world_look();
    build_graphics();
    if (callbacks->create_gui_manager != nullptr) callbacks->create_gui_manager();
    if (callbacks->prepare_client != nullptr) callbacks->prepare_client();
    if (callbacks->start != nullptr) callbacks->start();
    reset_frame_clock();
    while (app_running != 0) {
        handle_events(callbacks);
        end_frame(callbacks);
    }
    if (callbacks->save_settings != nullptr) callbacks->save_settings();
    if (callbacks->stop != nullptr) callbacks->stop();
    // GL objects need a live context, so they go before shutdown_sdl ends the video.
    free_graphics();
    shutdown_sdl();
    if (audio_open_failed == 0) sound_free_all();
    if (callbacks->delete_gui_manager != nullptr) callbacks->delete_gui_manager();
}
