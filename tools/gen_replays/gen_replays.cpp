// Writes the replays the game ships into the program folder given on the command line: the shop's replay
// "replay/system/zelkshop.rpl", a short local match in which both fighters hold their stance, played here
// on the game's own physics and saved by its own replay writer.
#include <cstdio>
#include <filesystem>
#include <string>

#include "match/lines/replay_file.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/match_step.h"
#include "match/turn/new_match.h"
#include "match/turn/turn_commit.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "match/world/world_build.h"

namespace {

constexpr int kShopTurns = 8;  // 80 frames: the shop runs 50 of them after taking the replay over

// A default local match, every joint of both fighters holding, played for the given turns.
void play_standing_match(int turns)
{
    init_game();
    get_client_state()->replay_mode = 0;
    get_client_state()->game_type = 0;
    apply_default_rules(0, get_local_rules());
    new_match(0, 0, get_local_rules(), 0);
    WorldState* world = get_world();
    for (int turn = 0; turn < turns && !world->game_over; ++turn) {
        world->game_paused = 1;
        end_ghost_preview();
        for (int player = 0; player < 2; ++player)
            for (int joint = 0; joint < NUM_JOINTS; ++joint) change_joint_state(player, joint, JS_HOLD);
        run_turn(0);
        while (true) {
            update_turn_countdown();
            if (world->game_paused || world->turn_frame == 0 || world->game_over) break;
            step_game_frame(0);
        }
    }
    end_ghost_preview();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: zk_gen_replays <program folder>\n");
        return 1;
    }
    const std::string folder = std::string(argv[1]) + "/replay/system";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (physics_start() != 0) return 1;
    play_standing_match(kShopTurns);
    const int result = file_save_history((folder + "/zelkshop.rpl").c_str(), 0);
    destroy_world();
    physics_stop();
    return result;
}
