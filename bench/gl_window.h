#pragma once
// The window the drawing benchmarks draw into: 960 x 540 with a GL context on the software renderer,
// run from the program's folder, with the renderer's graphics built and the 50 degree projection.
#include <GL/glew.h>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "render/camera_world.h"
#include "render/graphics_setup.h"
#include "shell/base/program_options.h"

inline constexpr int kBenchWidth = 960, kBenchHeight = 540;

// The program's folder entered and SDL's video and fonts started, before any window is opened.
inline int start_bench_display(const char* bench)
{
    if (chdir(ZK_GAME_DIR) != 0)
        return 1;
    setenv("SDL_VIDEODRIVER", "x11", 0);
    // A display server started just before may need a moment to accept clients.
    int tries = 0;
    while (SDL_Init(SDL_INIT_VIDEO) != 0 && ++tries < 10)
        usleep(200000);
    if (tries >= 10 || TTF_Init() != 0) {
        std::fprintf(stderr, "%s: %s\n", bench, SDL_GetError());
        return 1;
    }
    return 0;
}

inline int open_bench_window(const char* bench)
{
    if (start_bench_display(bench) != 0)
        return 1;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    if (!SDL_SetVideoMode(kBenchWidth, kBenchHeight, 0, SDL_OPENGL) || glewInit() != GLEW_OK)
        return 1;
    option_table[OPT_WIDTH].value = kBenchWidth;
    option_table[OPT_HEIGHT].value = kBenchHeight;
    glViewport(0, 0, kBenchWidth, kBenchHeight);
    init_render_graphics();
    set_projection_fov(50.0f);
    return 0;
}
