// The game's side of the run loop. For now: a cleared screen, and Escape quits.
#include "shell/entry/app_callbacks_fill.h"

#include <GL/gl.h>
#include <SDL/SDL_keysym.h>

#include "shell/app_callbacks.h"
#include "shell/run_loop.h"

static void on_app_start() { glClearColor(0.15f, 0.2f, 0.3f, 1.0f); }

static void on_app_frame(int)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

static int on_app_key(int key, char16_t, int, int down)
{
    if (down == 1 && key == SDLK_ESCAPE) {
        request_quit();
        return 1;
    }
    return 0;
}

void fill_app_callbacks(AppCallbacks& callbacks)
{
    callbacks = AppCallbacks{};
    callbacks.start = on_app_start;
    callbacks.frame = on_app_frame;
    callbacks.key = on_app_key;
    callbacks.stop = nullptr;
}
