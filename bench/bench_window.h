#pragma once
// The drawing benchmarks' window: 960 x 540 with an OpenGL context (Mesa's software renderer under Xvfb),
// entered from the laid-out program folder so the fonts and textures are found, and the renderer's graphics
// built on it. Opened once per run.
#include <GL/glew.h>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <cstdlib>
#include <unistd.h>

#include "render/camera_world.h"
#include "render/graphics_setup.h"
#include "shell/base/program_options.h"

constexpr int kBenchWidth = 960;
constexpr int kBenchHeight = 540;

inline bool open_bench_window()
{
    static int state = -1;  // -1 not tried, 0 open, 1 failed
    if (state >= 0) return state == 0;
    state = 1;
    if (std::getenv("DISPLAY") == nullptr || chdir(ZK_GAME_DIR) != 0) return false;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "x11", 0);
    // A display server started just before may need a moment to accept clients.
    int tries = 0;
    while (SDL_Init(SDL_INIT_VIDEO) != 0 && ++tries < 20) usleep(200000);
    if (tries >= 20 || TTF_Init() != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    if (SDL_SetVideoMode(kBenchWidth, kBenchHeight, 0, SDL_OPENGL) == nullptr || glewInit() != GLEW_OK) return false;
    option_table[OPT_WIDTH].value = kBenchWidth;
    option_table[OPT_HEIGHT].value = kBenchHeight;
    glViewport(0, 0, kBenchWidth, kBenchHeight);
    init_render_graphics();
    set_projection_fov(50.0f);
    state = 0;
    return true;
}
