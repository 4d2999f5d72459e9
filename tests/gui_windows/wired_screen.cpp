/*
 * Brings the program up step by step and leaves at the first failure it tests for, with a fixed
 * text as the reason. SDL video comes before the window, the window before the graphics, and the
 * graphics before the game. When stopping, the graphics are freed while SDL is still up.
 */
#include "wired_screen.h"

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <cstdlib>

#include "gui/manager/gui_manager.h"
#include "match/host.h"
#include "render/host.h"
#include "shell/base/base_host.h"
#include "shell/base/file_lists.h"
#include "shell/base/program_options.h"
#include "shell/entry/app_callbacks_fill.h"
#include "shell/platform/event_pump.h"
#include "shell/platform/graphics_hooks.h"
#include "shell/platform/video_mode.h"
#include "match/turn/new_match.h"

const char* start_wired_screen(AppCallbacks& callbacks, int width, int height)
{
    if (std::getenv("DISPLAY") == nullptr) return "no DISPLAY (run under xvfb-run)";
    // A driver forced by the environment, such as the dummy one, would give no GL window.
    unsetenv("SDL_VIDEODRIVER");
    int started = -1;
    // Ten tries with 300 ms after each failure wait three seconds at most.
    for (int attempt = 0; attempt < 10 && started != 0; ++attempt) {
        started = SDL_Init(SDL_INIT_VIDEO);
        if (started != 0) SDL_Delay(300);
    }
    if (started != 0) return "SDL video could not start";
    reset_base_host();
    reset_match_host();
    reset_render_host();
    fill_app_callbacks(callbacks);
    option_table[OPT_WIDTH].value = width;
    option_table[OPT_HEIGHT].value = height;
    option_table[OPT_FULLSCREEN].value = 0;
    if (TTF_Init() != 0) return "SDL_ttf did not start";
    const AppCallbacksInUse in_use(&callbacks);
    set_video_mode(width, height);
    init_gl_state();
    build_graphics();
    create_file_lists();
    if (init_game() != 0) return "no game";
    return nullptr;
}

void stop_wired_screen()
{
    delete_gui_manager();
    free_graphics();
    delete_file_lists();
    TTF_Quit();
    SDL_Quit();
    clear_graphics_hooks();
}
