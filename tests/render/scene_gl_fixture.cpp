#include "scene_gl_fixture.h"

#include <GL/glu.h>
#include <SDL/SDL_ttf.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "shell/base/program_options.h"

namespace {
int state = -1;  // -1 not tried, 0 open, 1 failed

int set_mode(int width, int height)
{
    // SDL 1.2 keeps GL attributes on its video device: with video closed (another suite's SDL_Quit)
    // setting one would write through a null device.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        std::fprintf(stderr, "open_scene_window: SDL video is not running\n");
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    if (!SDL_SetVideoMode(width, height, 0, SDL_OPENGL)) {
        std::fprintf(stderr, "open_scene_window: %s\n", SDL_GetError());
        return 1;
    }
    GLenum glew = glewInit();
    if (glew != GLEW_OK && SDL_SetVideoMode(width, height, 0, SDL_OPENGL))
        glew = glewInit();  // a context made right after another was closed may need a second try
    if (glew != GLEW_OK) {
        std::fprintf(stderr, "open_scene_window: %s\n", reinterpret_cast<const char*>(glewGetErrorString(glew)));
        return 1;
    }
    option_table[OPT_WIDTH].value = width;
    option_table[OPT_HEIGHT].value = height;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    return 0;
}
}  // namespace

int scene_context_generation = 0;

int open_scene_window(int width, int height)
{
    // Another suite in this binary may have closed SDL and its window: open a new one then.
    if (state == 0 && (!SDL_GetVideoSurface() || !TTF_WasInit())) {
        state = -1;
        ++scene_context_generation;
    }
    if (state >= 0)
        return state;
    state = 1;
    if (!std::getenv("DISPLAY"))
        return state;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Never a text-mode video driver: while a display server resets, SDL would fall back to one.
    setenv("SDL_VIDEODRIVER", "x11", 0);
    if (chdir(ZK_GAME_DIR) != 0) {
        std::fprintf(stderr, "open_scene_window: no program folder %s\n", ZK_GAME_DIR);
        return state;
    }
    // A display server started just before the tests may need a moment to accept clients.
    int tries = 0;
    while (SDL_Init(SDL_INIT_VIDEO) != 0 && ++tries < 10)
        usleep(200000);
    if (tries >= 10 || TTF_Init() != 0) {
        std::fprintf(stderr, "open_scene_window: %s\n", SDL_GetError());
        return state;
    }
    state = set_mode(width, height);
    return state;
}

int reset_scene_video_mode(int width, int height)
{
    // Reopens SDL and the window first when another suite closed them.
    if (open_scene_window(width, height) != 0)
        return 1;
    ++scene_context_generation;  // a new mode is a new context: graphics built before it are gone
    return set_mode(width, height);
}

bool scene_window_open() { return state == 0; }

Rgb read_pixel(int x, int y)
{
    unsigned char p[4] = {0, 0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, option_table[OPT_HEIGHT].value - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

Rgb median_patch(int x, int y)
{
    std::vector<int> r, g, b;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const Rgb c = read_pixel(x + dx, y + dy);
            r.push_back(c.r);
            g.push_back(c.g);
            b.push_back(c.b);
        }
    std::nth_element(r.begin(), r.begin() + 12, r.end());
    std::nth_element(g.begin(), g.begin() + 12, g.end());
    std::nth_element(b.begin(), b.begin() + 12, b.end());
    return {r[12], g[12], b[12]};
}

int count_pixels(int x0, int y0, int x1, int y1, bool (*accept)(Rgb))
{
    const int h = option_table[OPT_HEIGHT].value;
    const int w = x1 - x0, rows = y1 - y0;
    if (w <= 0 || rows <= 0)
        return 0;
    std::vector<unsigned char> buf(size_t(w) * rows * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x0, h - y1, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
    int n = 0;
    for (size_t i = 0; i + 3 < buf.size(); i += 4)
        n += accept({buf[i], buf[i + 1], buf[i + 2]}) ? 1 : 0;
    return n;
}

void project_current(const double p[3], double out[3])
{
    GLdouble model[16], proj[16];
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    gluProject(p[0], p[1], p[2], model, proj, view, &out[0], &out[1], &out[2]);
}

int save_ppm(const std::string& path)
{
    const int w = option_table[OPT_WIDTH].value, h = option_table[OPT_HEIGHT].value;
    std::vector<unsigned char> buf(size_t(w) * h * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, buf.data());
    std::FILE* f = std::fopen((path + ".tmp").c_str(), "wb");
    if (!f)
        return 1;
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (int row = h - 1; row >= 0; --row)
        std::fwrite(&buf[size_t(row) * w * 3], 1, size_t(w) * 3, f);
    int bad = std::fclose(f) != 0;
    if (bad || std::rename((path + ".tmp").c_str(), path.c_str()) != 0)
        return 1;
    return 0;
}
