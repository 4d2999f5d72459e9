// Worlds no mod, replay, script or server may break: hostile values are refused with their file and line,
// the values at the very ends of their ranges build a world that stands turns of every joint state, and a
// step that still ends in a state beyond any sense ends the match with a message instead of the program.
#include <gtest/gtest.h>
#include <ode/ode.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "match/turn/ghost_preview.h"
#include "match/turn/match_step.h"
#include "match/turn/new_match.h"
#include "match/world/env_objects.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/mod_lookup.h"
#include "match/world/physics.h"
#include "match/world/physics_guard.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "param_names.h"

namespace {

std::string hostile_dir() { return test_process_dir("hostile"); }

struct HostileCase {
    const char* text;      // the mod, lines separated by "|"
    const char* refusal;   // what the reader says about it ("" when every value is taken)
};

class HostileWorlds : public testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override { set_mod_folder(hostile_dir().c_str()); }
    void TearDown() override { set_mod_folder(nullptr); }
};

// Five turns with every joint cycling through its four states, both fighters, each against the other.
void play_every_joint_state()
{
    for (int turn = 0; turn < 5 && !get_world()->game_over; ++turn) {
        for (int player = 0; player < 2; ++player) {
            for (int j = 0; j < NUM_JOINTS; ++j) {
                WorldState* w = get_world();
                w->game_paused = 1;
                change_joint_state(player, j, 1 + (turn + j * (player + 2)) % 4);
            }
        }
        run_test_turn();
        ASSERT_EQ(physics_state_sane(0), 1) << "turn " << turn;
    }
}

TEST_P(HostileWorlds, AreRefusedOrBuildAWorldThatStands)
{
    std::string text = GetParam().text;
    for (char& c : text)
        if (c == '|') c = '\n';
    std::ofstream(hostile_dir() + "/hostile.zkm", std::ios::binary) << text << "\n";
    start_test_match();
    MatchRules rules = *get_local_rules();
    ASSERT_EQ(set_rule_option("mod", "hostile.zkm", &rules), 0);
    *get_local_rules() = rules;
    testing::internal::CaptureStderr();
    new_match(0, 0, get_local_rules(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_STREQ(get_loaded_mod(), "hostile.zkm");
    if (GetParam().refusal[0] != '\0') {
        EXPECT_NE(said.find(GetParam().refusal), std::string::npos) << said;
        EXPECT_NE(said.find("hostile.zkm line"), std::string::npos) << "the file and line are named: " << said;
    } else {
        EXPECT_EQ(said.find("refused"), std::string::npos) << said;
    }
    play_every_joint_state();
    // At the very ends of the ranges the solver may say that it solved a crowded contact only roughly;
    // it never aborts, and that is what these worlds are for.
    if (GetParam().refusal[0] == '\0') physics_reset_complaints();
}

INSTANTIATE_TEST_SUITE_P(
    Values, HostileWorlds,
    testing::Values(
        // The values that made the engine abort.
        HostileCase{"body l_leg|   sides 30", "sides must be from 0.01 to 1"},
        HostileCase{"joint r_knee|   range 1e12 1e12", "range must be within"},
        HostileCase{"joint neck|   range 1e12 -1", "range must be within"},
        HostileCase{"env_obj 1|   mass 0.000001|   force 1000 0 0|   pos 1 3 1", "mass must be from 0.01 to 1000"},
        HostileCase{"body r_hand|   sides 0.3", "body r_hand needs 3 sizes for its shape"},
        HostileCase{"env_obj 1|   shape cylinder|   sides 0.3|   pos 1 3 1", "env_obj 1 needs 2 sizes for its shape"},
        HostileCase{"body chest|   density 1e9", "density must be from 0.01 to 100"},
        HostileCase{"joint l_knee|   strength 1e9|   velocity 1e9", "strength must be within"},
        HostileCase{"body head|   force 1e6 0 0", "force must be within"},
        HostileCase{"env_obj 1|   thrust 1 0 0 1e7", "thrust must be within"},
        // The ends of every range, taken as they are.
        HostileCase{"body l_leg|   sides 1 1|body chest|   sides 1 1 1|body head|   sides 1|   density 100", ""},
        HostileCase{"body head|   sides 0.01|   density 0.01|body r_hand|   sides 0.01 0.01 0.01", ""},
        HostileCase{"joint r_knee|   range 6.283 6.283|joint l_knee|   range -6.283 -6.283", ""},
        HostileCase{"joint neck|   strength 10000|   velocity 1000|joint r_hip|   strength -10000|   velocity -1000", ""},
        HostileCase{"env_obj 1|   mass 0.01|   force 1000 1000 1000|   pos 1 3 1", ""},
        HostileCase{"env_obj 1|   mass 0.01|   thrust 1 1000 -1000 1000|   pos 1 -3 1", ""},
        HostileCase{"env_obj 1|   mass 1000|   sides 20 20 20|   pos 1 0 12", ""},
        HostileCase{"env_obj 1|   mass 0.01|   sides 20 0.01 0.01|   pos 1 0 3", ""},
        HostileCase{"body chest|   force 1000 1000 1000|body l_foot|   thrust 1 -1000 1000 -1000", ""},
        HostileCase{"gamerule|   gravity 1000 -1000 1000", ""}),
    [](const testing::TestParamInfo<HostileCase>& info) { return row_name(info.param.text, info.index); });

// The last guard: whatever state a step leaves that is beyond any sense ends the match at its last sane
// frame, with a message in the chat; the next match starts as usual.
TEST(BrokenSteps, EndTheMatchWithAMessageNotTheProgram)
{
    struct Break {
        const char* what;
        double speed;
    };
    for (const Break& b : {Break{"runaway", 1e12}, Break{"not a number", std::numeric_limits<double>::quiet_NaN()}}) {
        start_test_match();
        set_every_joint(0, JS_FORWARD);
        run_test_turn();
        host_log().messages.clear();
        WorldState* w = get_world();
        w->game_paused = 0;
        const int frame = w->match_frame;
        dBodySetLinearVel(get_player(0)->body[BODY_CHEST], b.speed, 0, 0);
        const FrameEvents events = step_game_frame(0);
        EXPECT_EQ(events.match_ended, 1) << b.what;
        EXPECT_EQ(w->game_over, 1) << b.what;
        EXPECT_EQ(w->game_paused, 1) << b.what;
        ASSERT_EQ(host_log().messages.size(), 1u) << b.what;
        EXPECT_EQ(host_log().messages[0], "The physics of this match broke down, so the match ends here");
        EXPECT_EQ(physics_state_sane(0), 1) << "every body is back at a sane place: " << b.what;
        EXPECT_EQ(w->match_frame, frame + 1);
        // Nothing further moves the broken match; a new one plays as any other.
        const unsigned long long still = state_hash();
        step_game_frame(0);
        EXPECT_EQ(state_hash(), still);
        new_match(0, 0, get_local_rules(), 0);
        EXPECT_EQ(w->game_over, 0);
        run_test_turn();
        EXPECT_EQ(physics_state_sane(0), 1);
    }
}

TEST(BrokenSteps, AGhostPreviewThatBreaksEndsItselfAndTheMatchGoesOn)
{
    start_test_match();
    set_every_joint(0, JS_FORWARD);
    start_ghost_preview(1);
    WorldState* w = get_world();
    ASSERT_NE(w->ghost_mode, 0);
    run_ghost_frame();
    PlayerRecord* ghost = get_player(w->num_players);
    dBodySetLinearVel(ghost->body[BODY_HEAD], 0, std::numeric_limits<double>::infinity(), 0);
    run_ghost_frame();
    EXPECT_EQ(w->ghost_mode, 0) << "the preview ended";
    EXPECT_EQ(physics_state_sane(1), 1);
    EXPECT_EQ(w->game_over, 0) << "the match itself is untouched";
    run_test_turn();
    EXPECT_EQ(physics_state_sane(0), 1);
}

}  // namespace
