// One drawn frame of the default local match at 960 x 540 on the software renderer with both fighters
// flaming (one flame each, kept at its 10,000 particles, 20,000 in all) and trailing (every trail holding
// its live segments), next to the plain match frame of the same fighters in the same run. The flames'
// own share is split into their step (emission and simulation, on the processor) and their drawing.
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include <ode/ode.h>

#include "match/world/body_defs.h"
#include "match/world/players.h"
#include "particles/flame_params.h"
#include "render/flames.h"
#include "render/player_customs.h"
#include "render/scene_frame.h"
#include "render/trails.h"

#include "bench_window.h"
#include "default_match.h"

namespace {

// About 100 births a frame living 100 frames: the group stays at its 10,000 once it has filled.
FlameSettings full_flame(int body)
{
    FlameSettings s{};
    default_flame_settings(s);
    set_flame_param(s, FLAME_BODYPART, static_cast<float>(body));
    set_flame_param(s, FLAME_EMIT_AMOUNT, 183);
    set_flame_param(s, FLAME_AGE_LIMIT, 100);
    set_flame_param(s, FLAME_BLEND, 1);
    return s;
}

void drawing_frame(int) { draw_frame(get_match_rules(), nullptr); }

void draw_one_frame()
{
    run_scene_frame(kBenchWidth, kBenchHeight, drawing_frame, 0);
    glFinish();
    SDL_GL_SwapBuffers();
}

// The default match with the program's renderer and appearance slots; every customisation cleared, so the
// fighters wear the default looks and nothing burns or trails.
bool start_plain_match()
{
    if (!open_bench_window()) return false;
    quiet_match_host();
    wire_renderer();
    static AppCallbacks callbacks{};
    fill_appearance_slots(Hosts{&callbacks, base_host(), match_host(), render_host()});
    if (begin_default_match() != 0) return false;
    for (int p = 0; p < 2; ++p)
        for (int k = 0; k < CUSTOMS_FLAMES; ++k) get_player(p)->customs.flames[k] = FlameSettings{};
    reset_trails();
    return true;
}

// Both fighters flaming from the head, their limbs swept through 60 frames so every trail holds segments,
// the flames stepped until both groups are full.
void light_both_fighters()
{
    for (int p = 0; p < 2; ++p) {
        get_player(p)->customs.flames[0] = full_flame(BODY_HEAD);
        for (int k = 0; k < TRAILS_PER_PLAYER; ++k) get_player(p)->customs.trail_colours[k] = 10 + k;
        load_player_trails(p);
    }
    for (int frame = 0; frame < 60; ++frame) {
        for (int p = 0; p < 2; ++p)
            for (int k = 0; k < TRAILS_PER_PLAYER; ++k) {
                dBodyID end = get_player(p)->body[trail_ends[k].a];
                const dReal* at = dBodyGetPosition(end);
                dBodySetPosition(end, at[0], at[1] + (frame % 20 < 10 ? 0.03 : -0.03), at[2] + 0.005);
            }
        update_trails();
    }
    for (int frame = 0; frame < 150; ++frame) update_flames();
}

// The match for one benchmark, lit or plain; false (the benchmark skipped) without a window.
bool start_match_for(benchmark::State& state, bool lit)
{
    if (!start_plain_match()) {
        state.SkipWithError("no GL window or match");
        return false;
    }
    if (lit) light_both_fighters();
    return true;
}

void report(benchmark::State& state)
{
    int particles = 0, segments = 0;
    for (int p = 0; p < 2; ++p) {
        // Particles that burn: a slot without an age limit is neither stepped nor drawn.
        if (get_player(p)->customs.flames[0].raw[FLAME_AGE_LIMIT] > 0) particles += flame_context(p, 0)->GetGroupCount();
        for (int k = 0; k < TRAILS_PER_PLAYER; ++k) segments += get_trail(p, k)->live_count();
    }
    state.counters["particles"] = particles;
    state.counters["trail_segments"] = segments;
}

void BM_PlainMatchFrame(benchmark::State& state)
{
    if (!start_match_for(state, false)) return;
    for (auto _ : state) draw_one_frame();
    report(state);
}
BENCHMARK(BM_PlainMatchFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FlamingTrailingFrame(benchmark::State& state)
{
    if (!start_match_for(state, true)) return;
    // Every drawn frame of the match start steps the flames too (frame 0 advances them as it is drawn).
    for (auto _ : state) draw_one_frame();
    report(state);
}
BENCHMARK(BM_FlamingTrailingFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The trails alone: the frame with every trail full and no flame burning.
void BM_TrailingFrame(benchmark::State& state)
{
    if (!start_match_for(state, true)) return;
    for (int p = 0; p < 2; ++p) get_player(p)->customs.flames[0] = FlameSettings{};
    for (auto _ : state) draw_one_frame();
    report(state);
}
BENCHMARK(BM_TrailingFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The flames' drawing alone, in the view of the match frame, with the fragments it leaves after the alpha test:
// on the software renderer the flames' cost is these blended, textured fragments of 40,000 small triangles.
void BM_FlameDrawOfBothFighters(benchmark::State& state)
{
    if (!start_match_for(state, true)) return;
    draw_one_frame();
    GLuint query = 0;
    glGenQueries(1, &query);
    GLuint fragments = 0;
    for (auto _ : state) {
        glBeginQuery(GL_SAMPLES_PASSED, query);
        draw_flames();
        glEndQuery(GL_SAMPLES_PASSED);
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &fragments);
    }
    glDeleteQueries(1, &query);
    state.counters["fragments"] = fragments;
    report(state);
}
BENCHMARK(BM_FlameDrawOfBothFighters)->Unit(benchmark::kMillisecond);

// The flames' step alone: emission and simulation of both full groups, no drawing.
void BM_FlameStepOfBothFighters(benchmark::State& state)
{
    if (!start_match_for(state, true)) return;
    for (auto _ : state) update_flames();
    report(state);
}
BENCHMARK(BM_FlameStepOfBothFighters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
