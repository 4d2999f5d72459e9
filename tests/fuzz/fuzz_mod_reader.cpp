// Any bytes as a mod ("data/mod/<name>") or as a fighter's role-play file ("custom/<folder>/rpg.zkm"): the
// reader refuses what the engine cannot take, and the world built from what is left stands a few turns
// of every joint state without the engine ever aborting. The first byte picks the kind of file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "fuzz_support.h"
#include "match/files/mod_files.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/match_step.h"
#include "match/turn/new_match.h"
#include "match/turn/turn_commit.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/mod_lookup.h"
#include "match/world/players.h"
#include "match/world/world_build.h"

namespace {

std::string folder;

void write_file(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// Two turns of ten frames with the joints cycling through their states, and a few frames of the preview.
void play_turns(int pattern)
{
    WorldState* w = get_world();
    for (int turn = 0; turn < 2 && !w->game_over; ++turn) {
        end_ghost_preview();
        w->game_paused = 1;
        for (int p = 0; p < 2; ++p)
            for (int j = 0; j < NUM_JOINTS; ++j) change_joint_state(p, j, 1 + (pattern + turn + j * (p + 1)) % 4);
        start_ghost_preview(1);
        for (int f = 0; f < 5 && w->ghost_mode != 0; ++f) run_ghost_frame();
        end_ghost_preview();
        run_turn(0);
        for (int f = 0; f < 20; ++f) {
            update_turn_countdown();
            if (w->game_paused || w->turn_frame == 0) break;
            step_game_frame(0);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start_match();
    char pattern[] = "/tmp/zk_fuzz_mod_XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    folder = pattern;
    mkdir((folder + "/mod").c_str(), 0755);
    mkdir((folder + "/custom").c_str(), 0755);
    mkdir((folder + "/custom/fuzz").c_str(), 0755);
    set_mod_folder((folder + "/mod").c_str());
    set_custom_root((folder + "/custom").c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const int kind = data[0] & 1;
    const int pattern = data[0] >> 1;
    get_client_state()->replay_mode = 0;
    get_client_state()->game_type = 0;
    get_world()->num_players = 2;
    MatchRules rules;
    std::memset(&rules, 0, sizeof rules);
    apply_default_rules(0, &rules);
    if (kind == 0) {
        write_file(folder + "/mod/fuzz.zkm", data + 1, size - 1);
        std::strcpy(rules.mod, "fuzz.zkm");
    } else {
        write_file(folder + "/custom/fuzz/rpg.zkm", data + 1, size - 1);
        rules.rpg = 1;
        set_player_name(0, "fuzz");
        set_player_name(1, "fuzz");
    }
    *get_local_rules() = rules;
    destroy_world();  // every input builds its world anew
    new_match(0, 0, get_local_rules(), 0);
    end_ghost_preview();
    play_turns(pattern);
    return 0;
}
