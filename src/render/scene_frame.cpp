/*
 * Prepares each pass's GL state and camera view, updates the frame time and runs the frame
 * callback. At frame rate 30 the callback runs a second time with extra_step_pass raised, which
 * makes draw_frame return before it draws.
 */
#include "render/scene_frame.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>

#include <SDL/SDL.h>

#include "match/world/players.h"
#include "render/camera.h"
#include "render/draw_colour.h"
#include "shell/base/program_options.h"


namespace {
unsigned char extra_step_pass = 0;

// Without a draw callback, draw_frame carries on to the avatars and the HUD.
const SceneScreen playing_screen = {0, 1, nullptr};
}  // namespace


const SceneScreen* scene_screen()
{
    const SceneScreen* s = render_host()->current_scene_screen();
    return s ? s : &playing_screen;
}

unsigned char is_extra_step_pass() { return extra_step_pass; }

void set_scene_light()
{
    const float* e = camera_get_eye();
    double len2 = double(e[0]) * e[0] + double(e[1]) * e[1] + double(e[2]) * e[2];
    double n[3] = {1.0, 0.0, 0.0};
    // An eye at the origin or with non-finite coordinates has no usable direction, so the x axis
    // stands in.
    if (len2 > 0.0 && std::isfinite(len2)) {
        double len = std::sqrt(len2);
        n[0] = e[0] / len;
        n[1] = e[1] / len;
        n[2] = e[2] / len;
    }
    // The final 0 makes the light directional. An eye at (0, 0, 5) gives (1, 0.4, 5). GL
    // transforms this by the current modelview matrix, so the camera view must already be loaded.
    GLfloat pos[4] = {GLfloat(4.0 * n[0] + 1.0), GLfloat(4.0 * n[1] + 0.4), GLfloat(4.0 * n[2] + 1.0), 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, pos);
}

void update_frame_time(WorldState* world, int now_ms)
{
    if (!world)
        return;
    // From 1000 to 1016 gives 16 ms; a jump to 1300, or no advance, gives 200. last_tick moves on
    // in each case.
    int d = now_ms - world->last_tick;
    world->last_tick = now_ms;
    world->frame_ms = (d <= 0 || d > 200) ? 200 : d;
}

void run_scene_frame(int width, int height, void (*frame)(int), int argument)
{
    (void)width;
    (void)height;
    if (!extra_step_pass) {
        glClearDepth(1.0);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glShadeModel(GL_FLAT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glEnable(GL_BLEND);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const float* e = camera_get_eye();
        const float* t = camera_get_target();
        gluLookAt(e[0], e[1], e[2], t[0], t[1], t[2], 0.0, 0.0, 1.0);
        set_scene_light();
        glColor3f(1.0f, 1.0f, 1.0f);
    }
    update_frame_time(get_world(), int(SDL_GetTicks()));
    if (frame)
        frame(argument);
    // Neither the clear nor the clock is repeated, so both passes see the same frame_ms.
    if (option_table[OPT_FRAMERATE].value == 30) {
        extra_step_pass = 1;
        if (frame)
            frame(argument);
        extra_step_pass = 0;
    }
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
}

int render_options(int count, char** arguments)
{
    const float white[3] = {1.0f, 1.0f, 1.0f};
    for (int k = 0; k < 3; ++k)
        clear_colour[k] = white[k];
    // "-notex", "-full", "-noshadow" and "-noshadows" are accepted and change nothing.
    int pause = 0;
    for (int i = 1; i < count; ++i)
        if (arguments[i] && std::strcmp(arguments[i], "-pause") == 0)
            pause = 1;
    return pause;
}
