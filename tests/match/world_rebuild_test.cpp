// A world rebuilt from the definition it was built from is put back in place, and steps exactly as a world
// made anew: the same bits after turns of grips, breaks and torn limbs.
#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "match/turn/new_match.h"
#include "match/world/env_objects.h"
#include "match/world/joint_states.h"
#include "match/world/match_end.h"
#include "match/world/match_rules.h"
#include "match/world/mod_lookup.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "match_fixture.h"

namespace {

std::string rebuild_dir() { return test_process_dir("rebuild"); }

// Every body of the world, fighters, copies and objects: positions, orientations and speeds, bit for bit.
unsigned long long world_hash()
{
    unsigned long long h = 1469598103934665603ull;
    auto mix = [&h](const dReal* v, int n) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(v);
        for (size_t i = 0; i < n * sizeof(dReal); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    auto body = [&mix](dBodyID b) {
        mix(dBodyGetPosition(b), 3);
        mix(dBodyGetQuaternion(b), 4);
        mix(dBodyGetLinearVel(b), 3);
        mix(dBodyGetAngularVel(b), 3);
    };
    for (int slot = 0; slot < get_players_created(); ++slot)
        for (dBodyID b : get_player(slot)->body) body(b);
    for (int i = 0; i < MAX_ENV_OBJECTS; ++i)
        if (EnvObject* o = get_env_object(i); o && o->body) body(o->body);
    return h;
}

// Turns of every joint state with the hands closing: grips, impacts, and with a low threshold torn limbs.
void rough_turns(int turns, int seed)
{
    for (int turn = 0; turn < turns && !get_world()->game_over; ++turn) {
        for (int player = 0; player < 2; ++player) {
            get_world()->game_paused = 1;
            for (int j = 0; j < NUM_JOINTS; ++j) change_joint_state(player, j, 1 + (turn * seed + j * (player + 1)) % 4);
            set_grip_state(player, BODY_L_HAND, 1);
            set_grip_state(player, BODY_R_HAND, (turn + player) % 2);
        }
        run_test_turn();
    }
}

struct RebuildCase {
    const char* name;
    const char* mod;   // "" for the classic world
};

class WorldRebuild : public testing::TestWithParam<RebuildCase> {
protected:
    void SetUp() override { set_mod_folder(rebuild_dir().c_str()); }
    void TearDown() override { set_mod_folder(nullptr); }
};

TEST_P(WorldRebuild, PutBackInPlaceItStepsAsAWorldMadeAnew)
{
    std::ofstream(rebuild_dir() + "/objects.zkm")
        << "env_obj 1\n   shape box\n   pos 1 3 1\n   sides 0.4 0.4 0.4\n   mass 0.5\n"
           "env_obj 2\n   shape sphere\n   pos 1 -3 0.5\n   sides 0.3\n   flag 8\n"
           "env_obj 3\n   shape cylinder\n   pos 1 -2.5 1.5\n   sides 0.1 0.6\n   mass 0.3\n"
           "env_obj_joint 1 2 3\n   pos 1 -2.5 1.8\n   axis 1 0 0\n   range 1 -1\n";
    start_test_match();
    MatchRules rules = *get_local_rules();
    if (GetParam().mod[0] != '\0') {
        ASSERT_EQ(set_rule_option("mod", GetParam().mod, &rules), 0);
    }
    set_rule_option("dismemberthreshold", "5", &rules);
    set_rule_option("dismemberment", "1", &rules);
    *get_local_rules() = rules;
    new_match(0, 0, get_local_rules(), 0);
    rough_turns(12, 3);
    int torn = 0;
    for (int j = 0; j < NUM_JOINTS; ++j) torn += get_player(0)->joint_state_rec[j].broken != 0 ? 1 : 0;
    for (int j = 0; j < NUM_JOINTS; ++j) torn += get_player(1)->joint_state_rec[j].broken != 0 ? 1 : 0;
    EXPECT_GT(torn, 0) << "the rough turns tore something";

    // Built again from the same definition (other rules for the classic world, the mod read again): the
    // world is put back in place, and the start places the fighters.
    const int builds = get_world_build_count();
    if (GetParam().mod[0] != '\0') {
        ASSERT_EQ(load_mod_world(GetParam().mod), 0);
    } else {
        set_rule_option("matchframes", "480", get_local_rules());
    }
    new_match(0, 0, get_local_rules(), 0);
    ASSERT_EQ(get_world_build_count(), builds + 1);
    const unsigned long long at_start_in_place = world_hash();
    rough_turns(8, 5);
    const unsigned long long in_place = world_hash();

    // The same rules on a world made anew.
    destroy_world();
    new_match(0, 0, get_local_rules(), 0);
    EXPECT_EQ(world_hash(), at_start_in_place) << "the match starts from the same state";
    rough_turns(8, 5);
    EXPECT_EQ(world_hash(), in_place) << "and runs to the same bits";
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldRebuild,
                         testing::Values(RebuildCase{"classic", ""}, RebuildCase{"objects", "objects.zkm"}),
                         [](const testing::TestParamInfo<RebuildCase>& info) { return std::string(info.param.name); });

}  // namespace
