// Cost of one frame of the default two-fighter match against bare physics on the same bodies and
// joints, and of a whole default local match simulated headless.
#include <benchmark/benchmark.h>
#include <cstring>
#include "match/host.h"
#include "match/turn/match_step.h"
#include "match/turn/turn_commit.h"
#include "match/turn/new_match.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/physics.h"
#include "match/world/players.h"

#include "default_match.h"
#include "match/turn/ghost_preview.h"

namespace {

constexpr int STATES[4] = {JS_FORWARD, JS_BACK, JS_HOLD, JS_RELAX};

void start_default_match() {
    quiet_match_host();
    init_game();
    get_client_state()->replay_mode = 0;
    get_client_state()->game_type = 0;
    memset(get_match_rules(), 0, sizeof(MatchRules));
    apply_default_rules(0, get_local_rules());
    new_match(0, 0, get_local_rules(), 0);
    end_ghost_preview();  // the start's preview: the benchmarks measure the match without it
}

void request_turn(int turn) {
    WorldState* w = get_world();
    w->game_paused = 1;
    end_ghost_preview();  // the freeze showed the preview; the turn's requests come without one
    for (int j = 0; j < NUM_JOINTS; ++j) {
        change_joint_state(0, j, STATES[(turn + j) % 4]);
        change_joint_state(1, j, STATES[(turn * 3 + j) % 4]);
    }
    run_turn(0);
}

// The frame of the match: game work, collide with the contact rules, step, impacts.
void BM_MatchFrame(benchmark::State& state) {
    start_default_match();
    int frame = 0, turn = 0;
    request_turn(turn);
    for (auto _ : state) {
        step_game_frame(0);
        if (++frame % 10 == 0) request_turn(++turn);
        if (frame % 500 == 0) {
            state.PauseTiming();
            start_default_match();
            request_turn(turn);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MatchFrame);

void bare_near(void*, dGeomID o1, dGeomID o2) {
    dBodyID b1 = dGeomGetBody(o1), b2 = dGeomGetBody(o2);
    if (b1 && b2 && dAreConnectedExcluding(b1, b2, dJointTypeContact)) return;
    dContact c[8];
    int n = dCollide(o1, o2, 8, &c[0].geom, sizeof(dContact));
    // The same surfaces as the match: fighter pairs, and the floor's friction for the rest.
    bool fighters = b1 && b2;
    for (int i = 0; i < n; ++i) {
        c[i].surface.mode = dContactBounce | dContactSoftCFM;
        c[i].surface.mu = fighters ? 0.3 : 10000;
        c[i].surface.bounce = 0.1;
        c[i].surface.bounce_vel = fighters ? 0.05 : 0.3;
        c[i].surface.soft_cfm = 0.1;
        dJointAttach(dJointCreateContact(get_physics_world(), get_contact_group(), &c[i]), b1, b2);
    }
}

// The same world, bodies and joints, driven by collide and step alone.
void BM_BareOdeFrame(benchmark::State& state) {
    start_default_match();
    int frame = 0, turn = 0;
    request_turn(turn);
    for (auto _ : state) {
        dSpaceCollide(get_player_space(), nullptr, bare_near);
        dWorldStep(get_physics_world(), STEP_SIZE);
        dJointGroupEmpty(get_contact_group());
        if (++frame % 10 == 0) {
            ++turn;
            for (int j = 0; j < NUM_JOINTS; ++j) {
                apply_joint_state(0, j, STATES[(turn + j) % 4]);
                apply_joint_state(1, j, STATES[(turn * 3 + j) % 4]);
            }
        }
        if (frame % 500 == 0) {
            state.PauseTiming();
            start_default_match();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_BareOdeFrame);

// A whole default local match: 500 frames in turns of 10, joints cycling through their states.
void BM_WholeLocalMatch(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        start_default_match();
        state.ResumeTiming();
        WorldState* w = get_world();
        for (int turn = 0; !w->game_over && turn < 100; ++turn) {
            request_turn(turn);
            while (true) {
                update_turn_countdown();
                if (w->game_paused || w->turn_frame == 0) break;
                step_game_frame(0);
            }
        }
        benchmark::DoNotOptimize(w->match_frame);
    }
}
BENCHMARK(BM_WholeLocalMatch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (physics_start() != 0) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    physics_stop();
    return 0;
}
