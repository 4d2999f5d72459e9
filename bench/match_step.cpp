// Cost of one frame of the default two-fighter match against bare physics on the very same state, of the
// frame's collision pass alone, and of a whole default local match simulated headless.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "match/host.h"
#include "match/turn/match_step.h"
#include "match/turn/turn_commit.h"
#include "match/turn/new_match.h"
#include "match/world/contacts.h"
#include "match/world/env_objects.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "match/world/world_def.h"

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

// The match the frame benchmarks walk through: turns of ten frames, a new match every 500.
struct FrameWalk {
    int frame = 0, turn = 0;
    void begin() {
        start_default_match();
        request_turn(turn);
    }
    void next() {
        if (++frame % 10 == 0) request_turn(++turn);
        if (frame % 500 == 0) begin();
    }
};

// The frame of the match: game work, collide with the contact rules, step, impacts.
void BM_MatchFrame(benchmark::State& state) {
    FrameWalk walk;
    walk.begin();
    for (auto _ : state) {
        step_game_frame(0);
        state.PauseTiming();
        walk.next();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MatchFrame);

// Every body the match steps: fighters, their ghost copies, objects and blood drops.
std::vector<dBodyID> match_bodies() {
    std::vector<dBodyID> bodies;
    for (int slot = 0; slot < get_players_created(); ++slot)
        for (dBodyID b : get_player(slot)->body)
            if (b) bodies.push_back(b);
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i)
        for (EnvObject* o : {get_env_object(i), get_env_object_copy(i)})
            if (o && o->body) bodies.push_back(o->body);
    for (int i = 0; i < NUM_BLOOD_DROPS; ++i)
        if (dBodyID b = get_blood_body(i)) bodies.push_back(b);
    return bodies;
}

struct BodyState {
    dReal values[19];
    int enabled;
};

std::vector<BodyState> save_bodies(const std::vector<dBodyID>& bodies) {
    std::vector<BodyState> saved(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        dReal* v = saved[i].values;
        std::memcpy(v, dBodyGetPosition(bodies[i]), 3 * sizeof(dReal));
        std::memcpy(v + 3, dBodyGetQuaternion(bodies[i]), 4 * sizeof(dReal));
        std::memcpy(v + 7, dBodyGetLinearVel(bodies[i]), 3 * sizeof(dReal));
        std::memcpy(v + 10, dBodyGetAngularVel(bodies[i]), 3 * sizeof(dReal));
        std::memcpy(v + 13, dBodyGetForce(bodies[i]), 3 * sizeof(dReal));
        std::memcpy(v + 16, dBodyGetTorque(bodies[i]), 3 * sizeof(dReal));
        saved[i].enabled = dBodyIsEnabled(bodies[i]);
    }
    return saved;
}

void restore_bodies(const std::vector<dBodyID>& bodies, const std::vector<BodyState>& saved) {
    for (size_t i = 0; i < bodies.size(); ++i) {
        const dReal* v = saved[i].values;
        dBodySetPosition(bodies[i], v[0], v[1], v[2]);
        dBodySetQuaternion(bodies[i], v + 3);
        dBodySetLinearVel(bodies[i], v[7], v[8], v[9]);
        dBodySetAngularVel(bodies[i], v[10], v[11], v[12]);
        dBodySetForce(bodies[i], v[13], v[14], v[15]);
        dBodySetTorque(bodies[i], v[16], v[17], v[18]);
        saved[i].enabled ? dBodyEnable(bodies[i]) : dBodyDisable(bodies[i]);
    }
}

// Bare physics: every colliding pair gets its contacts with the surfaces the match gives that pair, and
// nothing else happens (no impacts, grips, damage or counters).
void bare_near(void*, dGeomID o1, dGeomID o2) {
    dBodyID b1 = dGeomGetBody(o1), b2 = dGeomGetBody(o2);
    if (b1 && b2 && dAreConnectedExcluding(b1, b2, dJointTypeContact)) return;
    dContact c[8];
    const int n = dCollide(o1, o2, 8, &c[0].geom, sizeof(dContact));
    const GeomInfo* i1 = static_cast<const GeomInfo*>(dGeomGetData(o1));
    const GeomInfo* i2 = static_cast<const GeomInfo*>(dGeomGetData(o2));
    const bool blood = (i1 && i1->kind == GEOM_BLOOD) || (i2 && i2->kind == GEOM_BLOOD);
    const bool fighters = b1 && b2 && !blood;
    for (int i = 0; i < n; ++i) {
        c[i].surface.mode = dContactBounce | dContactSoftCFM;
        c[i].surface.mu = fighters ? 0.3 : get_world_def()->ground_friction;
        c[i].surface.bounce = blood ? 3.0 : 0.1;
        c[i].surface.bounce_vel = fighters ? 0.05 : blood ? 0.01 : 0.3;
        c[i].surface.soft_cfm = 0.1;
        dJointAttach(dJointCreateContact(get_physics_world(), get_contact_group(), &c[i]), b1, b2);
    }
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The game frame and bare physics, timed one after the other from the same saved state of every body, with
// the same joints (the game frame's motor settings stay in place for the bare step) and the same contacts.
// The time reported is the game frame's; "bare_ode_us" is bare physics on that state and "game_to_bare"
// their ratio, measured in the same run.
void BM_MatchFrameAgainstBareOde(benchmark::State& state) {
    FrameWalk walk;
    walk.begin();
    double game = 0, bare = 0;
    for (auto _ : state) {
        const std::vector<dBodyID> bodies = match_bodies();
        const std::vector<BodyState> before = save_bodies(bodies);
        auto start = std::chrono::steady_clock::now();
        step_game_frame(0);
        const double game_frame = seconds_since(start);
        const std::vector<BodyState> after = save_bodies(bodies);
        restore_bodies(bodies, before);
        start = std::chrono::steady_clock::now();
        dSpaceCollide(get_player_space(), nullptr, bare_near);
        dWorldStep(get_physics_world(), STEP_SIZE);
        dJointGroupEmpty(get_contact_group());
        const double bare_frame = seconds_since(start);
        restore_bodies(bodies, after);
        state.SetIterationTime(game_frame);
        game += game_frame;
        bare += bare_frame;
        walk.next();
    }
    if (state.iterations() > 0) {
        state.counters["bare_ode_us"] = bare * 1e6 / static_cast<double>(state.iterations());
        state.counters["game_to_bare"] = bare > 0 ? game / bare : 0;
    }
}
BENCHMARK(BM_MatchFrameAgainstBareOde)->UseManualTime();

// The frame's collision pass alone: the match space collided with the contact rules, the contacts dropped.
// Idle blood drops (256 of them) have no part in it.
void BM_FrameCollision(benchmark::State& state) {
    FrameWalk walk;
    walk.begin();
    for (auto _ : state) {
        dSpaceCollide(get_player_space(), nullptr, collide_callback);
        dJointGroupEmpty(get_contact_group());
        state.PauseTiming();
        step_game_frame(0);
        walk.next();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameCollision);

// The same collision pass with every idle blood drop's geom switched on for it, as each drop took part before
// idle drops were switched off: the floor BM_FrameCollision is to be read against ("idle_drops" switched on).
void BM_FrameCollisionWithIdleDropsOn(benchmark::State& state) {
    FrameWalk walk;
    walk.begin();
    std::vector<dGeomID> idle;
    for (auto _ : state) {
        state.PauseTiming();
        idle.clear();
        for (int i = 0; i < NUM_BLOOD_DROPS; ++i)
            if (dGeomID g = get_blood_geom(i); g && !dGeomIsEnabled(g)) {
                dGeomEnable(g);
                idle.push_back(g);
            }
        state.ResumeTiming();
        dSpaceCollide(get_player_space(), nullptr, collide_callback);
        dJointGroupEmpty(get_contact_group());
        state.PauseTiming();
        for (dGeomID g : idle) dGeomDisable(g);
        state.counters["idle_drops"] = static_cast<double>(idle.size());
        step_game_frame(0);
        walk.next();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameCollisionWithIdleDropsOn);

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
