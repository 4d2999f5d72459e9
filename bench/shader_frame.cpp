// One drawn frame of a default local match at 960 x 540 on the software renderer, three ways in one run:
// the fixed-function path, the GLSL path as it starts by default (-shaders 1), and the GLSL path with
// every effect on (sun shadows, ray-traced reflections, depth of field, fluid blood in flight and stains
// on the floor). Each GLSL frame reports its time against the fixed-function frame of the same run.
#include <GL/glew.h>

#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "render/blood_drops.h"
#include "render/camera_world.h"
#include "render/graphics_setup.h"
#include "render/scene_frame.h"
#include "render/shader/shader_renderer.h"
#include "render/world_look.h"
#include "shell/base/program_options.h"

#include "default_match.h"

namespace {

constexpr int kWidth = 960, kHeight = 540;

void drawing_frame(int) { draw_frame(get_match_rules(), nullptr); }

int open_window()
{
    if (chdir(ZK_GAME_DIR) != 0) return 1;
    setenv("SDL_VIDEODRIVER", "x11", 0);
    int tries = 0;
    while (SDL_Init(SDL_INIT_VIDEO) != 0 && ++tries < 10) usleep(200000);
    if (tries >= 10 || TTF_Init() != 0) {
        std::fprintf(stderr, "bench_shader_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the window the GLSL path asks for
    if (!SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL) || glewInit() != GLEW_OK) return 1;
    option_table[OPT_WIDTH].value = kWidth;
    option_table[OPT_HEIGHT].value = kHeight;
    glViewport(0, 0, kWidth, kHeight);
    quiet_match_host();
    wire_renderer();
    return begin_default_match();
}

bool window_ready()
{
    static const int ready = open_window() == 0 ? 1 : 0;
    return ready != 0;
}

// The graphics built again for the path the options ask for, the match as it stands.
bool build_for(int shaders)
{
    if (graphics_ready()) free_render_graphics();
    option_table[OPT_SHADERS].value = shaders;
    init_render_graphics();
    set_projection_fov(50.0f);
    return graphics_ready() && (shaders == 0 || shader_renderer_ready());
}

// Every effect on: the options the path reads at its start.
void every_effect_options()
{
    option_table[OPT_RAYTRACING].value = 1;
    option_table[OPT_DEPTHOFFIELD].value = 1;
}

// Once the path runs: the sun of the look, blood in the air and stains on the floor below it.
void every_effect_scene()
{
    world_look.sharp_shadow = 1;
    for (int k = 0; k < 3; ++k) world_look.ambient_color[k] = 0.5f, world_look.sunshine_color[k] = 0.5f;
    const double dir[3] = {0.3, 0.2, 1.0};
    for (int i = 0; i < 120; ++i) {
        const double at[3] = {0.6 + 0.005 * i, 0.4, 1.0 + 0.01 * (i % 40)};
        emit_blood_drop(i % 2, 3, at, dir, 1.0 + 0.02 * i, 1.5);
        if (i % 3 == 0) blood_drop_hit(blood_spawn_cursor() - 1, 1.0);
    }
}

void every_effect_off()
{
    option_table[OPT_RAYTRACING].value = 0;
    option_table[OPT_DEPTHOFFIELD].value = 0;
    init_world_look();
    reset_blood_drops();
}

double fixed_function_ms = 0.0;

// Frames drawn and finished in the loop; returns the mean milliseconds a frame.
double draw_frames(benchmark::State& state)
{
    long frames = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        run_scene_frame(kWidth, kHeight, drawing_frame, 0);
        glFinish();
        ++frames;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    return frames > 0 ? ms / double(frames) : 0.0;
}

void report_ratio(benchmark::State& state, double ms)
{
    state.counters["ms_per_frame"] = ms;
    if (fixed_function_ms > 0.0) state.counters["ratio_to_fixed_function"] = ms / fixed_function_ms;
    if (glGetError() != GL_NO_ERROR) state.SkipWithError("GL error while drawing");
}

void BM_FixedFunctionFrame(benchmark::State& state)
{
    if (!window_ready() || !build_for(0)) {
        state.SkipWithError("no GL window or match");
        return;
    }
    fixed_function_ms = draw_frames(state);
    state.counters["ms_per_frame"] = fixed_function_ms;
}
BENCHMARK(BM_FixedFunctionFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ShaderFrame(benchmark::State& state)
{
    if (!window_ready() || !build_for(1)) {
        state.SkipWithError("no GLSL path on this driver");
        return;
    }
    report_ratio(state, draw_frames(state));
}
BENCHMARK(BM_ShaderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ShaderFrameEveryEffect(benchmark::State& state)
{
    if (!window_ready()) {
        state.SkipWithError("no GL window or match");
        return;
    }
    every_effect_options();
    if (!build_for(1) || option_table[OPT_RAYTRACING].value == 0 || option_table[OPT_DEPTHOFFIELD].value == 0) {
        state.SkipWithError("an effect did not start on this driver");
        every_effect_off();
        return;
    }
    every_effect_scene();
    report_ratio(state, draw_frames(state));
    every_effect_off();
}
BENCHMARK(BM_ShaderFrameEveryEffect)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
