// Cost of a script's enter_frame hook that reads every body of both fighters (get_body_info on the 21
// bodies of players 0 and 1: position, rotation and sizes), per frame: the match frame without the hook,
// the same frame with it, and the hook called alone, in one run.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cstdio>
#include <lua.hpp>
#include "default_match.h"
#include "match/turn/match_step.h"
#include "match/turn/turn_commit.h"
#include "match/world/joint_states.h"
#include "match/world/physics.h"
#include "script/script_host.h"

namespace {

constexpr char kBodyReadingHook[] = R"(
    set_event_hook("enter_frame", function()
        local height = 0
        for player = 0, 1 do
            for body = 0, 20 do height = height + get_body_info(player, body).pos.z end
        end
        HEIGHTS = height
    end)
)";

// A fresh default match whose fighters move: every tenth frame a new turn with the joints cycling
// through forward, back, hold and relax.
struct MovingMatch {
    int frame = 0;

    MovingMatch()
    {
        begin_default_match();
        next_turn();
    }
    void next_turn()
    {
        get_world()->game_paused = 1;
        end_ghost_preview();
        const int turn = frame / 10;
        for (int j = 0; j < NUM_JOINTS; ++j) {
            change_joint_state(0, j, 1 + (turn + j) % 4);
            change_joint_state(1, j, 1 + (turn + 2 * j) % 4);
        }
        run_turn(0);
    }
    void step()
    {
        step_game_frame(0);
        if (++frame % 10 == 0) next_turn();
    }
    bool worn_out() const { return frame >= 400; }
};

// The program's wiring of the match's hooks, silent match messages, and a script host with or without
// the hook.
void wire(bool with_hook, ScriptHost& host)
{
    quiet_match_host();
    static AppCallbacks callbacks{};
    fill_script_slots(Hosts{&callbacks, base_host(), match_host(), render_host()});
    if (with_hook && luaL_dostring(host.state, kBodyReadingHook) != 0) std::fprintf(stderr, "%s\n", lua_tostring(host.state, -1));
}

void frames(benchmark::State& state, bool with_hook)
{
    ScriptHost host;
    wire(with_hook, host);
    MovingMatch* match = new MovingMatch;
    for (auto _ : state) {
        match->step();
        if (match->worn_out()) {
            state.PauseTiming();
            delete match;
            match = new MovingMatch;
            state.ResumeTiming();
        }
    }
    delete match;
}

void BM_MatchFrame(benchmark::State& state) { frames(state, false); }
BENCHMARK(BM_MatchFrame);

void BM_MatchFrameWithBodyReadingHook(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_MatchFrameWithBodyReadingHook);

// The hook alone, as the frame calls it: 42 body reads and their result tables.
void BM_BodyReadingHookAlone(benchmark::State& state)
{
    ScriptHost host;
    wire(true, host);
    MovingMatch match;
    for (auto _ : state) host.call_hook_enter_frame();
}
BENCHMARK(BM_BodyReadingHookAlone);

}  // namespace

int main(int argc, char** argv)
{
    // The script host runs the program's startup script from the program folder.
    if (chdir(ZK_GAME_DIR) != 0 || physics_start() != 0) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    physics_stop();
    return 0;
}
