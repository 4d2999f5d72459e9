// Time to draw and show one frame of a default local match at 960 x 540 on the software renderer, with the
// game's own window (4x antialiasing) and buffer swap, next to a clear-and-swap frame of the same context
// (the ratio to that floor is reported), and the number of GL draw calls and state changes a frame. The counts come from thin wrappers defined here:
// the program's own GL calls (and GLU's) bind to these first, which count and pass on to the driver.
#include <GL/glew.h>

#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "match/host.h"
#include "match/turn/new_match.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "render/camera_world.h"
#include "render/graphics_setup.h"
#include "render/scene_frame.h"
#include "shell/base/program_options.h"
#include "shell/platform/video_mode.h"

#include "default_match.h"
#include "gl_window.h"

namespace {
long draw_calls = 0;
long state_changes = 0;

template <typename F>
F next_gl(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

#define COUNTED(counter, name, params, args)                                       \
    extern "C" void name params                                                   \
    {                                                                             \
        static auto real = next_gl<void(*) params>(#name);                         \
        ++counter;                                                                \
        real args;                                                                \
    }

COUNTED(draw_calls, glBegin, (GLenum mode), (mode))
COUNTED(draw_calls, glCallList, (GLuint list), (list))
COUNTED(draw_calls, glCallLists, (GLsizei n, GLenum type, const GLvoid* lists), (n, type, lists))
COUNTED(draw_calls, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
COUNTED(draw_calls, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices),
        (mode, count, type, indices))
COUNTED(state_changes, glEnable, (GLenum cap), (cap))
COUNTED(state_changes, glDisable, (GLenum cap), (cap))
COUNTED(state_changes, glBindTexture, (GLenum target, GLuint texture), (target, texture))
COUNTED(state_changes, glBlendFunc, (GLenum s, GLenum d), (s, d))
COUNTED(state_changes, glDepthMask, (GLboolean flag), (flag))
COUNTED(state_changes, glDepthFunc, (GLenum f), (f))
COUNTED(state_changes, glShadeModel, (GLenum m), (m))
COUNTED(state_changes, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* v), (face, pname, v))
COUNTED(state_changes, glMaterialf, (GLenum face, GLenum pname, GLfloat v), (face, pname, v))
COUNTED(state_changes, glLightfv, (GLenum light, GLenum pname, const GLfloat* v), (light, pname, v))
COUNTED(state_changes, glTexEnvi, (GLenum target, GLenum pname, GLint v), (target, pname, v))
COUNTED(state_changes, glClipPlane, (GLenum plane, const GLdouble* eq), (plane, eq))

namespace {
void drawing_frame(int) { draw_frame(get_match_rules(), nullptr); }

// The program's own window: its video mode (with the game's default of 4x antialiasing) and GL state.
int open_window()
{
    if (start_bench_display("bench_draw_frame") != 0)
        return 1;
    option_table[OPT_WIDTH].value = 960;
    option_table[OPT_HEIGHT].value = 540;
    set_video_mode(960, 540);
    if (glewInit() != GLEW_OK)
        return 1;
    init_gl_state();
    init_render_graphics();
    set_projection_fov(50.0f);
    return 0;
}

int start_default_match()
{
    quiet_match_host();
    wire_renderer();
    if (init_game() != 0)
        return 1;
    get_client_state()->replay_mode = 0;
    get_client_state()->game_type = 0;
    MatchRules r;
    std::memset(&r, 0, sizeof r);
    apply_default_rules(0, &r);
    *get_local_rules() = r;
    const int result = new_match(0, 0, get_local_rules(), 0);
    end_ghost_preview();  // the start's preview: the frame is drawn without it
    return result;
}

bool ready()
{
    static int ok = open_window() == 0 && start_default_match() == 0 ? 1 : 0;
    return ok != 0;
}

double floor_seconds = 0;  // a clear-and-swap frame of the same context, measured first

// The floor of every frame on this context: clear, swap, and wait for the driver.
void BM_ClearAndSwapFrame(benchmark::State& state)
{
    if (!ready()) {
        state.SkipWithError("no GL window or match");
        return;
    }
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        SDL_GL_SwapBuffers();
        glFinish();
    }
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations() > 0)
        floor_seconds = total / static_cast<double>(state.iterations());
    state.counters["gl_samples"] = samples;
}
BENCHMARK(BM_ClearAndSwapFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A drawn frame of the default match as the program shows it: the scene, then the buffer swap.
void BM_DrawFrame(benchmark::State& state)
{
    if (!ready()) {
        state.SkipWithError("no GL window or match");
        return;
    }
    long frames = 0, draws_before = draw_calls, changes_before = state_changes;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        run_scene_frame(960, 540, drawing_frame, 0);
        SDL_GL_SwapBuffers();
        glFinish();
        ++frames;
    }
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (frames > 0) {
        state.counters["gl_draw_calls_per_frame"] = double(draw_calls - draws_before) / frames;
        state.counters["gl_state_changes_per_frame"] = double(state_changes - changes_before) / frames;
        if (floor_seconds > 0)
            state.counters["to_clear_and_swap"] = total / frames / floor_seconds;
    }
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
}  // namespace

BENCHMARK_MAIN();
