#include "match_fixture.h"
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include "match/turn/ghost_preview.h"
#include "match/turn/match_step.h"
#include "match/turn/new_match.h"
#include "match/turn/turn_commit.h"
#include "match/world/joint_states.h"
#include "match/world/world_build.h"

namespace {
HostLog log_store;
int fake_hook(int event, int, int) {
    log_store.hooks.push_back(event);
    if (event == HOOK_ENTER_FREEZE) log_store.freezes++;
    return 0;
}
void fake_echo(const char* text, int) { log_store.messages.push_back(text); }
}  // namespace

HostLog& host_log() { return log_store; }

void install_fake_host() {
    reset_match_host();
    log_store = HostLog{};
    MatchHost* h = match_host();
    h->call_hook = fake_hook;
    h->echo_message = fake_echo;
}

void start_test_match(const MatchRules* rules) {
    install_fake_host();
    init_game();
    // As at program start: no rules in force yet, so the first start rebuilds and sets the loaded mod.
    memset(get_match_rules(), 0, sizeof(MatchRules));
    get_client_state()->replay_mode = 0;
    get_client_state()->game_type = 0;
    MatchRules r;
    memset(&r, 0, sizeof r);
    apply_default_rules(0, &r);
    *get_local_rules() = r;
    // The first start after start-up puts the defaults in place; the rules under test come second.
    new_match(0, 0, get_local_rules(), 0);
    if (rules) {
        *get_local_rules() = *rules;
        new_match(0, 0, get_local_rules(), 0);
    }
    // A start shows player 0's ghost preview; the fixture's matches run without one.
    end_ghost_preview();
}

int run_test_turn() {
    WorldState* w = get_world();
    // The turns run without a ghost preview: the one the freeze starts ends here, as a commit ends it.
    end_ghost_preview();
    w->ghost_mode = 0;
    run_turn(0);
    int frames = 0;
    // Countdown first, then the frame, as the frame callback does.
    while (frames < 10000) {
        update_turn_countdown();
        // After the end of a match no freeze comes: the turn is over with the match.
        if (w->game_paused || w->turn_frame == 0 || w->game_over) break;
        step_game_frame(0);
        ++frames;
    }
    end_ghost_preview();
    w->game_paused = 1;
    return frames;
}

void set_every_joint(int player, int state) {
    WorldState* w = get_world();
    int paused = w->game_paused;
    w->game_paused = 1;
    for (int j = 0; j < NUM_JOINTS; ++j) change_joint_state(player, j, state);
    w->game_paused = paused;
}

unsigned long long state_hash() {
    unsigned long long h = 1469598103934665603ull;
    auto mix = [&h](const dReal* v, int n) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(v);
        for (size_t i = 0; i < n * sizeof(dReal); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    for (int i = 0; i < get_world()->num_players; ++i) {
        PlayerRecord* p = get_player(i);
        for (int b = 0; b < NUM_BODIES; ++b) {
            mix(dBodyGetPosition(p->body[b]), 3);
            mix(dBodyGetLinearVel(p->body[b]), 3);
            mix(dBodyGetAngularVel(p->body[b]), 3);
        }
    }
    return h;
}

double body_z(int player, int body) { return dBodyGetPosition(get_player(player)->body[body])[2]; }

std::string test_process_dir(const char* prefix) {
    std::string dir = std::string(ZK_TEST_OUTPUT_DIR) + "/" + prefix + "-" + std::to_string(getpid());
    mkdir(ZK_TEST_OUTPUT_DIR, 0755);
    mkdir(dir.c_str(), 0755);
    return dir;
}
