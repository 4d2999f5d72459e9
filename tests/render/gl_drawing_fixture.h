#pragma once
// The GL fixture of the drawing tests: a real GL context (SDL 1.2 window, Mesa under Xvfb) with the shape
// resources and fonts loaded, an orthographic view down onto the floor, and pixel probes.
#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "particles/palette.h"
#include "render/bump_mesh.h"
#include "render/draw_colour.h"
#include "render/shapes.h"
#include "render/text.h"
#include "render/texture.h"
#include "render/tga_write.h"
#include "shell/base/program_options.h"

namespace gl_drawing {

constexpr int kSize = 256;     // window pixels
constexpr float kHalf = 8.0f;  // the view spans -8..8 world units: 16 pixels a unit
const float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
const float kZero[3] = {0, 0, 0};

// Keeps the GL driver loaded past SDL_Quit, so leak reports can still name the driver's own allocations.
inline int keep_resident(dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    if (name != nullptr && (std::strstr(name, "/dri/") != nullptr || std::strstr(name, "libGLX_") != nullptr ||
                            std::strstr(name, "libgallium") != nullptr))
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

struct Pixel {
    int r, g, b;
};

class GlDrawing : public testing::Test {
protected:
    static inline bool ready = false;
    static inline const char* why = "no DISPLAY (run under xvfb-run)";

    static void SetUpTestSuite()
    {
        if (std::getenv("DISPLAY") == nullptr) return;
        unsetenv("SDL_VIDEODRIVER");
        why = "SDL video could not start";
        // A display shared by many test runs can be slow to accept the first connection.
        int started = -1;
        for (int attempt = 0; attempt < 10 && started != 0; ++attempt) {
            started = SDL_Init(SDL_INIT_VIDEO);
            if (started != 0) SDL_Delay(300);
        }
        if (started != 0) return;
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        why = "no OpenGL window";
        if (SDL_SetVideoMode(kSize, kSize, 0, SDL_OPENGL) == nullptr) return;
        dl_iterate_phdr(keep_resident, nullptr);
        why = "GLEW or SDL_ttf did not start";
        if (glewInit() != GLEW_OK || TTF_Init() != 0) return;
        option_table[OPT_WIDTH].value = kSize;
        option_table[OPT_HEIGHT].value = kSize;
        // Fonts are opened relative to the program folder.
        why = "no program folder";
        if (chdir(ZK_GAME_DIR) != 0) return;
        why = "shape resources or fonts did not load";
        if (init_shape_resources() != 0 || init_font_ttf() != 0) return;
        bump_mapping_available = bump_extensions_present() != 0;
        if (bump_mapping_available) {
            build_normalisation_cube_map();
            init_bump_meshes();
        }
        ready = true;
    }

    static void TearDownTestSuite()
    {
        if (ready) {
            free_bump_meshes();
            close_fonts();
            free_shape_resources();
        }
        TTF_Quit();
        SDL_Quit();
        ready = false;
    }

    void SetUp() override
    {
        if (!ready) GTEST_SKIP() << why << ": " << SDL_GetError();
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-kHalf, kHalf, -kHalf, kHalf, -20, 20);  // looking down on the floor, x right, y up
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat light[4] = {0, 0, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        clear_colour[0] = clear_colour[1] = clear_colour[2] = 1.0f;  // shadows: 0.8 grey
    }

    static Pixel at_world(float x, float y)
    {
        return at_pixel(static_cast<int>((x + kHalf) * 16.0f), static_cast<int>((y + kHalf) * 16.0f));
    }
    static Pixel at_pixel(int px, int py)  // py from the bottom
    {
        glFinish();
        unsigned char rgb[3] = {0, 0, 0};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(px, py, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }
    static void expect_red(Pixel p, const char* where) { EXPECT_TRUE(p.r > 120 && p.g < 90 && p.b < 90) << where << " " << p.r << "," << p.g << "," << p.b; }
    static void expect_blue(Pixel p, const char* where) { EXPECT_TRUE(p.b > 120 && p.r < 90 && p.g < 90) << where << " " << p.r << "," << p.g << "," << p.b; }
    static void expect_shadow(Pixel p, const char* where) { EXPECT_TRUE(p.r == 204 && p.g == 204 && p.b == 204) << where << " " << p.r << "," << p.g << "," << p.b; }
    static void expect_black(Pixel p, const char* where) { EXPECT_TRUE(p.r < 10 && p.g < 10 && p.b < 10) << where << " " << p.r << "," << p.g << "," << p.b; }
};
}  // namespace gl_drawing
