// Reading and playing back a whole default match headless, next to the live simulation of the same match.
// Both report the time per simulated frame ("time_per_frame", in seconds with its SI prefix; "items" are
// frames); reading alone reports the bytes read a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "match/flow/replay_control.h"
#include "match/lines/replay_file.h"
#include "match/host.h"
#include "match/turn/history_store.h"
#include "match/turn/match_step.h"
#include "match/turn/turn_commit.h"
#include "match/turn/new_match.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "match/turn/ghost_preview.h"

#include "default_match.h"

namespace {

std::string replay_path() { return (std::filesystem::temp_directory_path() / "zk_bench_replay.rpl").string(); }

void setup_hosts()
{
    quiet_match_host();
}

void start_default_match()
{
    physics_start();  // once: a second call does nothing
    setup_hosts();
    begin_default_match();
}

// The same scripted inputs every run: a few joints of each fighter change every turn.
void script_turn(int turn)
{
    WorldState* w = get_world();
    w->game_paused = 1;
    for (int player = 0; player < 2; ++player)
        for (int k = 0; k < 3; ++k)
            change_joint_state(player, (turn * 7 + k * 5 + player * 3) % 20, 1 + (turn + k + player) % 4);
}

// A whole live match; the number of frames simulated.
int play_live_match()
{
    start_default_match();
    WorldState* w = get_world();
    int frames = 0;
    for (int turn = 0; !w->game_over && turn < 1000; ++turn) {
        script_turn(turn);
        end_ghost_preview();
        run_turn(0);
        while (frames < 100000) {
            update_turn_countdown();
            if (w->game_paused || w->turn_frame == 0) break;
            step_game_frame(0);
            ++frames;
        }
        w->game_paused = 1;
    }
    return frames;
}

void BM_LiveMatch(benchmark::State& state)
{
    long frames = 0;
    for (auto _ : state) frames += play_live_match();
    state.SetItemsProcessed(frames);
    // Frames a second, inverted: the seconds one frame takes.
    state.counters["time_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LiveMatch)->Unit(benchmark::kMillisecond);

void BM_ReplayReadAndPlay(benchmark::State& state)
{
    const int live_frames = play_live_match();
    if (file_save_history(replay_path().c_str(), 0) != 0) {
        state.SkipWithError("could not save the replay");
        return;
    }
    const long size = static_cast<long>(std::filesystem::file_size(replay_path()));
    long frames = 0;
    for (auto _ : state) {
        if (read_replay_file(replay_path().c_str()) != 0) {
            state.SkipWithError("could not read the replay");
            return;
        }
        start_replay_playback(0);
        WorldState* w = get_world();
        while (w->match_frame < live_frames) {
            if (w->game_paused) unpause_game();
            step_game_frame(0);
            ++frames;
        }
    }
    state.SetItemsProcessed(frames);
    // Frames a second, inverted: the seconds one frame takes.
    state.counters["time_per_frame"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_ReplayReadAndPlay)->Unit(benchmark::kMillisecond);

void BM_ReplayReadOnly(benchmark::State& state)
{
    play_live_match();
    file_save_history(replay_path().c_str(), 0);
    const long size = static_cast<long>(std::filesystem::file_size(replay_path()));
    for (auto _ : state) benchmark::DoNotOptimize(read_replay_file(replay_path().c_str()));
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ReplayReadOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
