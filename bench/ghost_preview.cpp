// The ghost preview of one turn (every ghost frame of the default turn, computed in the ghost space)
// next to the cost of one drawn frame of the default match at 960 x 540 on the software renderer.
// The preview is computed a frame per drawn frame; it fits when one ghost frame costs well under a frame.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "match/host.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/new_match.h"
#include "match/turn/turn_commit.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "render/camera_world.h"
#include "render/graphics_setup.h"
#include "render/scene_frame.h"
#include "shell/base/program_options.h"

#include "default_match.h"

namespace {

constexpr int STATES[4] = {JS_FORWARD, JS_BACK, JS_HOLD, JS_RELAX};

void start_default_match()
{
    quiet_match_host();
    wire_renderer();
    begin_default_match();
    get_client_state()->selected_player = 0;
    for (int j = 0; j < NUM_JOINTS; ++j) {
        change_joint_state(0, j, STATES[j % 4]);
        change_joint_state(1, j, STATES[(j * 3) % 4]);
    }
}

// Computes every frame of a two-player preview of the next turn.
void BM_GhostPreviewOfOneTurn(benchmark::State& state)
{
    start_default_match();
    const int turn = peek_turnframes_value() - 1;
    for (auto _ : state) {
        clear_ghost_store();
        ghost_both();
        get_world()->ghost_length = turn + 1;  // no restart inside the measured turn
        for (int f = 0; f < turn; ++f) step_ghost_frame();
    }
    ghost_off();
    state.counters["frames"] = turn;
    state.SetLabel("one turn of ghost frames");
}
BENCHMARK(BM_GhostPreviewOfOneTurn)->Unit(benchmark::kMicrosecond);

// One ghost frame, as the frame callback computes it while the store fills.
void BM_GhostFrame(benchmark::State& state)
{
    start_default_match();
    clear_ghost_store();
    ghost_both();
    get_world()->ghost_length = 100;
    for (auto _ : state) step_ghost_frame();
    ghost_off();
}
BENCHMARK(BM_GhostFrame)->Unit(benchmark::kMicrosecond);

// One stored ghost frame replayed (the loop once the store is complete).
void BM_StoredGhostFrame(benchmark::State& state)
{
    start_default_match();
    clear_ghost_store();
    ghost_both();
    WorldState* w = get_world();
    w->ghost_length = 100;
    while (!ghost_store_complete) run_ghost_frame();
    for (auto _ : state) play_stored_ghost_frame();
    ghost_off();
}
BENCHMARK(BM_StoredGhostFrame)->Unit(benchmark::kMicrosecond);

bool window_open = false;

bool open_window()
{
    if (window_open) return true;
    if (std::getenv("DISPLAY") == nullptr) return false;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (chdir(ZK_GAME_DIR) != 0) return false;
    int tries = 0;
    while (SDL_Init(SDL_INIT_VIDEO) != 0 && ++tries < 20) usleep(200000);
    if (tries >= 20 || TTF_Init() != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    if (SDL_SetVideoMode(960, 540, 0, SDL_OPENGL) == nullptr || glewInit() != GLEW_OK) return false;
    option_table[OPT_WIDTH].value = 960;
    option_table[OPT_HEIGHT].value = 540;
    glViewport(0, 0, 960, 540);
    init_render_graphics();
    set_projection_fov(50.0f);
    window_open = true;
    return true;
}

void drawing_frame(int)
{
    draw_frame(get_match_rules(), nullptr);
}

// One drawn frame of the default match with its ghost preview shown, finished on the GPU.
void BM_DrawnFrame(benchmark::State& state)
{
    if (!open_window()) {
        state.SkipWithError("no display");
        return;
    }
    start_default_match();
    ghost_both();
    for (auto _ : state) {
        run_scene_frame(960, 540, drawing_frame, 0);
        glFinish();
        SDL_GL_SwapBuffers();
    }
    ghost_off();
}
BENCHMARK(BM_DrawnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
