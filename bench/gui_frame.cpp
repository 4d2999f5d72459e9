// Time to draw one frame of the default local match at 960 x 540 on the software renderer with the
// interface over it: the main menu open (the menu backdrop over the scene, the menu's captions) and the
// chat bar open (the match with its HUD, the bar's field and tab), each next to the bare match frame
// that draw_frame measures, in the same run.
#include <GL/glew.h>

#include <benchmark/benchmark.h>

#include "gui/actions/action_table.h"
#include "gui/manager/gui_manager.h"
#include "match/world/match_rules.h"
#include "render/scene_frame.h"

#include "default_match.h"
#include "gl_window.h"

namespace {

void drawing_frame(int) { draw_frame(get_match_rules(), nullptr); }

int prepare()
{
    if (open_bench_window("bench_gui_frame") != 0) return 1;
    quiet_match_host();
    wire_renderer();
    static AppCallbacks callbacks{};
    fill_interface_slots(Hosts{&callbacks, base_host(), match_host(), render_host()});
    if (begin_default_match() != 0) return 1;
    return create_gui_manager();
}

// The screen the benchmark measures: the game (0), the main menu (15) or the chat bar (27).
void open_screen(int action)
{
    if (current_action == 27) close_current_display();  // the bar has no display to hide
    if (current_action != 0) back_to_game(current_action);
    if (action != 0) runAction(action);
}

void frames(benchmark::State& state, int action, bool with_gui)
{
    static int ready = prepare() == 0 ? 1 : 0;
    if (!ready) {
        state.SkipWithError("no GL window, match or GUI");
        return;
    }
    open_screen(action);
    for (auto _ : state) {
        run_scene_frame(kBenchWidth, kBenchHeight, drawing_frame, 0);
        if (with_gui) gui_manager->logicAndDraw();
        glFinish();
    }
    open_screen(0);
}

void BM_MatchFrame(benchmark::State& state) { frames(state, 0, false); }
void BM_MainMenuFrame(benchmark::State& state) { frames(state, 15, true); }
void BM_ChatBarFrame(benchmark::State& state) { frames(state, 27, true); }

BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ChatBarFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
