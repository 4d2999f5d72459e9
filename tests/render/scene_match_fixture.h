#pragma once
// A default local match on the real physics world, with the renderer's graphics built on the test
// window, ready to be drawn frame by frame.
#include "scene_gl_fixture.h"

// Starts a fresh default local match (single-player rules); 0 on success.
int start_scene_match(int dojo_type = 0, int dojo_size = 0);
// Builds the graphics once (fonts, textures, lists); 0 when they are ready.
int ensure_scene_graphics();

#define SKIP_WITHOUT_GRAPHICS()                                           \
    do {                                                                  \
        if (ensure_scene_graphics() != 0)                                 \
            GTEST_SKIP() << "no display for the GL scene tests";          \
    } while (0)
// One whole scene frame: run_scene_frame with a frame callback that draws (draw_frame).
void draw_scene_frame();
// Window position (top-left origin) of a world point with the current matrices.
void world_to_window(const double p[3], int& x, int& y);
