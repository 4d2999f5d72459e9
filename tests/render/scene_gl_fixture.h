#pragma once
// A GL window for the scene tests (Xvfb with Mesa's software GL under ./test). Opened once per
// process; tests skip when no display is there. Works from the laid-out program folder so the fonts
// and textures are found.
#include <GL/glew.h>

#include <SDL/SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

constexpr int scene_test_width = 960;
constexpr int scene_test_height = 540;

// 0 when the window and the context are up.
int open_scene_window(int width = scene_test_width, int height = scene_test_height);
// A new video mode: SDL makes a new context on X11, so every GL object must be made again.
int reset_scene_video_mode(int width, int height);
bool scene_window_open();
// Counts the GL contexts the fixture has made: graphics built on an older one must be built again.
extern int scene_context_generation;

struct Rgb {
    int r, g, b;
};
// Pixel at window coordinates from the top-left corner, read from the back buffer.
Rgb read_pixel(int x, int y);
// The median colour, by channel, of the 5 x 5 pixels around (x, y) (top-left origin).
Rgb median_patch(int x, int y);
// Counts pixels in a window rectangle (top-left origin) that a predicate accepts.
int count_pixels(int x0, int y0, int x1, int y1, bool (*accept)(Rgb));
// Window position of a world point with the current GL matrices (origin bottom-left, as GL has it).
void project_current(const double p[3], double out[3]);
// Writes the back buffer as a binary PPM; 0 on success.
int save_ppm(const std::string& path);

#define SKIP_WITHOUT_WINDOW()                                             \
    do {                                                                  \
        if (open_scene_window() != 0)                                     \
            GTEST_SKIP() << "no display for the GL scene tests";          \
    } while (0)
