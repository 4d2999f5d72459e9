// The built world: collision pairs by category, ghost copies, stances and placement, objects.
#include <gtest/gtest.h>
#include <cmath>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include "match/files/mod_files.h"
#include "match/turn/bout_list.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/match_step.h"
#include "match/turn/new_match.h"
#include "match/turn/turn_commit.h"
#include "match/world/env_objects.h"
#include "match/world/joint_states.h"
#include "match/world/mod_lookup.h"
#include "match/world/world_build.h"
#include "match_fixture.h"

namespace {

// The answer comes from the geoms' bits alone, so the two shapes need not touch and no simulation
// step is run. One direction is enough: category 1 with mask 0 against category 2 with mask 1
// gives true, whichever geom is passed first.
bool pair_tested(dGeomID a, dGeomID b) {
    // The engine's own filter: one's category meets the other's mask.
    return (dGeomGetCategoryBits(a) & dGeomGetCollideBits(b)) || (dGeomGetCategoryBits(b) & dGeomGetCollideBits(a));
}

TEST(Collisions, CategoriesDecideWhichPartsMeet) {
    start_test_match();
    PlayerRecord* p0 = get_player(0);
    PlayerRecord* p1 = get_player(1);
    PlayerRecord* g0 = get_player(2);
    EXPECT_TRUE(pair_tested(p0->body_geom[BODY_R_HAND], p0->body_geom[BODY_CHEST])) << "own hand against own body";
    EXPECT_TRUE(pair_tested(p0->body_geom[BODY_R_FOOT], p0->body_geom[BODY_HEAD]));
    // Chest and stomach are linked by the fighter's own hinges, as are a joint's geom and the part
    // beside it. Contacts between such pairs would work against the hinges, so they have to fail
    // the filter.
    EXPECT_FALSE(pair_tested(p0->body_geom[BODY_CHEST], p0->body_geom[BODY_STOMACH])) << "own body parts never";
    EXPECT_FALSE(pair_tested(p0->joint_geom[JOINT_NECK], p0->body_geom[BODY_CHEST]));
    EXPECT_TRUE(pair_tested(p0->body_geom[BODY_CHEST], p1->body_geom[BODY_CHEST])) << "the two fighters";
    EXPECT_FALSE(pair_tested(p0->body_geom[BODY_CHEST], g0->body_geom[BODY_CHEST])) << "never a ghost";
    // The floor is decided per body part and not per fighter: the same plane lets the chest
    // through and stops the head.
    EXPECT_FALSE(pair_tested(p0->body_geom[BODY_CHEST], get_ground_plane(0))) << "the torso passes the floor";
    EXPECT_TRUE(pair_tested(p0->body_geom[BODY_HEAD], get_ground_plane(0)));
    EXPECT_TRUE(pair_tested(get_blood_geom(0), get_ground_plane(0)));
    EXPECT_FALSE(pair_tested(get_blood_geom(0), p0->body_geom[BODY_HEAD])) << "blood meets only the floor";
    EXPECT_FALSE(pair_tested(get_pick_ray(), p0->body_geom[BODY_HEAD]));
}

// In a match of two, slots 0 and 1 are the fighters and slots 2 and 3 their copies. A hinge from a
// copy to a fighter would carry forces between them in the solver, so both ends of every copy's
// hinge are compared with every body of both fighters.
TEST(Collisions, GhostCopiesAreDisabledAndJoinedOnlyAmongThemselves) {
    start_test_match();
    for (int slot = 2; slot < 4; ++slot) {
        PlayerRecord* g = get_player(slot);
        EXPECT_EQ(g->is_ghost_copy, 1);
        EXPECT_EQ(g->disabled, 1);
        for (int j = 0; j < NUM_JOINTS; ++j) {
            dBodyID a = dJointGetBody(g->hinge[j], 0), b = dJointGetBody(g->hinge[j], 1);
            for (int real = 0; real < 2; ++real)
                for (int k = 0; k < NUM_BODIES; ++k) {
                    EXPECT_NE(a, get_player(real)->body[k]);
                    EXPECT_NE(b, get_player(real)->body[k]);
                }
        }
    }
    // ODE wakes a disabled body that is joined to, or in contact with, an enabled one. A copy
    // still disabled after a whole turn therefore also shows that nothing in the live world
    // reached it.
    run_test_turn();
    EXPECT_EQ(dBodyIsEnabled(get_player(2)->body[0]), 0) << "stepping the match leaves the ghosts alone";
}

TEST(Placement, FightersFaceEachOtherAtTheEngageDistance) {
    start_test_match();
    // ODE returns pointers to the bodies' own positions, not copies. They can be read here without
    // copying because nothing moves the bodies in between.
    const dReal* s0 = dBodyGetPosition(get_player(0)->body[BODY_STOMACH]);
    const dReal* s1 = dBodyGetPosition(get_player(1)->body[BODY_STOMACH]);
    // Index 1 is y, the axis along which the fighters stand apart. Player 0 has an exact place on
    // the positive side, while player 1 is only required to be on the negative side.
    EXPECT_NEAR(s0[1], 0.5, 1e-6);
    EXPECT_LT(s1[1], 0.0);
    // Player 1 is turned around: its right hand is on the other side.
    double r0 = dBodyGetPosition(get_player(0)->body[BODY_R_HAND])[0];
    double r1 = dBodyGetPosition(get_player(1)->body[BODY_R_HAND])[0];
    // The same hand of both fighters is compared with the line x = 1. Finding it on opposite sides
    // shows the half turn, which the stomach positions alone would not.
    EXPECT_LT(r0, 1.0);
    EXPECT_GT(r1, 1.0);
    // Feet just above the floor, not in it.
    EXPECT_GT(body_z(0, BODY_R_FOOT), 0.0);
    EXPECT_LT(body_z(0, BODY_R_FOOT), 0.1);
}

TEST(Placement, EngageValuesPlaceEachPlayer) {
    // The order matters: the record is zeroed, the defaults fill it, the options override them,
    // and only then does the start read it to place the fighters.
    MatchRules r{};
    apply_default_rules(0, &r);
    // The six numbers are x, y and z for player 0, then the same for player 1. Only player 0 is
    // also turned, by 90, and its y is checked to 0.1; the unturned player 1 has to be at -2 to
    // within 1e-6.
    set_rule_option("engageplayerpos", "0,2,0.5,0,-2,0.5", &r);
    set_rule_option("engageplayerrot", "0,0,90,0,0,0", &r);
    start_test_match(&r);
    EXPECT_NEAR(dBodyGetPosition(get_player(0)->body[BODY_STOMACH])[1], 2.0, 0.1);
    EXPECT_NEAR(dBodyGetPosition(get_player(1)->body[BODY_STOMACH])[1], -2.0, 1e-6);
    // The third engage number lifts the whole fighter: a foot that normally starts below 0.1 is
    // above 0.4 when the height is 0.5.
    EXPECT_GT(body_z(1, BODY_R_FOOT), 0.4);
}

TEST(Placement, StancesAndMoves) {
    start_test_match();
    EXPECT_STREQ(get_stance(0)->name, "INIT");
    // Fighters with the same body share the stance in slot 0, so slot 1 stays unnamed. A mod that
    // gives them different bodies fills both slots.
    EXPECT_EQ(get_stance(1)->name[0], 0);
    // These calls return 0 when they have acted and 1 when they refuse. An empty slot, a stance
    // number of 40 and a player number of 7 are all refused in the same way.
    EXPECT_EQ(apply_stance(5, 0, 0, 0, 0), 1) << "an empty stance";
    EXPECT_EQ(apply_stance(40, 0, 0, 0, 0), 1);
    EXPECT_EQ(move_player(7, 0, 0, 0), 1);
    // The target is where the head goes, and the other parts follow. The assertion stops the test
    // on a refusal, since the positions read next would then mean nothing.
    ASSERT_EQ(move_player(0, 3, 4, 5), 0);
    const dReal* head = dBodyGetPosition(get_player(0)->body[BODY_HEAD]);
    EXPECT_DOUBLE_EQ(head[0], 3);
    EXPECT_DOUBLE_EQ(head[2], 5);
    ASSERT_EQ(rotate_player(0, 90), 0);
    EXPECT_NEAR(dBodyGetPosition(get_player(0)->body[BODY_HEAD])[0], 3, 1e-9) << "turned about the head";
}

// Returns the folder and not the file's path, because the mod folder is set separately and a mod
// is then named by its bare file name. The process id in the folder name keeps test processes that
// run at the same time from overwriting each other's mods.
std::string write_object_mod(const char* name, const char* text) {
    std::string dir = std::string(ZK_TEST_OUTPUT_DIR) + "/mods-" + std::to_string(getpid());
    // mkdir makes one level at a time, so the parent comes first. The results are not looked at:
    // on later calls both folders exist already and the calls simply fail.
    mkdir(ZK_TEST_OUTPUT_DIR, 0755);
    mkdir(dir.c_str(), 0755);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a caller can load the mod.
    std::ofstream(dir + "/" + name, std::ios::binary) << text;
    return dir;
}

// The mod folder has to be set before this call. The function returns void because the ASSERT
// macros leave by a plain return; a failed one ends this helper and not the test that called it.
void start_mod_match(const char* mod) {
    start_test_match();
    // The option is tried on a copy, and the local rules are replaced only once it is accepted, so
    // a refused name leaves them as they were.
    MatchRules r = *get_local_rules();
    ASSERT_EQ(set_rule_option("mod", mod, &r), 0);
    *get_local_rules() = r;
    new_match(0, 0, get_local_rules(), 0);
    end_ghost_preview();  // the start's preview: these matches run without one
    // A mod that cannot be loaded makes new_match fall back to the classic world. Without this
    // check a test could go on in a world that has none of its objects.
    ASSERT_STREQ(get_loaded_mod(), mod);
}

// The text numbers objects from 1 while get_env_object counts from 0, so env_obj 2, the ball, is
// index 1. The hinge has its anchor at the post's centre (4, 0, 2) and its axis along y, so the
// ball, which starts at x = 4.6, can only move on a circle of radius 0.6 in the xz plane.
TEST(Objects, StaticMovableHingedAndThrust) {
    set_mod_folder(write_object_mod("props.zkm",
                                    "env_obj 1\n   shape box\n   pos 4 0 2\n   sides 0.2 0.2 0.2\n   flag 8\n"
                                    "env_obj 2\n   shape sphere\n   pos 4.6 0 2\n   sides 0.1\n   mass 1\n"
                                    "env_obj_joint 1 1 2\n   pos 4 0 2\n   axis 0 1 0\n"
                                    "env_obj 3\n   shape sphere\n   pos -3 0 0.1\n   sides 0.1\n   mass 0.1\n"
                                    "   thrust 3 0 50 0\n   friction 0\n"
                                    "env_obj 4\n   shape cylinder\n   pos -3 3 1\n   sides 0.1 0.4\n   mass 0.2\n")
                       .c_str());
    start_mod_match("props.zkm");
    EnvObject* post = get_env_object(0);
    EnvObject* ball = get_env_object(1);
    EnvObject* puck = get_env_object(2);
    ASSERT_TRUE(post && ball && puck && get_env_object(3));
    EXPECT_EQ(post->body, nullptr) << "a static object has no body";
    EXPECT_EQ(dGeomGetCategoryBits(post->geom), collide::ENV_STATIC);
    EXPECT_EQ(dGeomGetCategoryBits(ball->geom), collide::ENV_MOVABLE);
    // The copy has a category of its own, which lets the filter tell preview objects from the real
    // ones.
    EXPECT_EQ(dGeomGetCategoryBits(get_env_object_copy(1)->geom), collide::GHOST_ENV_MOVABLE);
    EXPECT_EQ(dBodyIsEnabled(get_env_object_copy(1)->body), 0) << "ghost copies move only in a preview";
    // ODE uses a null body for the world. The post has no body to attach to, so that end of the
    // hinge becomes null.
    EXPECT_EQ(dJointGetBody(get_env_joint(0)->hinge, 1), nullptr) << "the hinge holds the ball to the world";
    set_every_joint(0, JS_HOLD);
    set_every_joint(1, JS_HOLD);
    for (int t = 0; t < 4; ++t) run_test_turn();
    const dReal* b = dBodyGetPosition(ball->body);
    // The distance from the anchor in the xz plane starts at 0.6 and has to stay there, with 0.05
    // allowed for drift in the joint.
    double radius = sqrt(pow(b[0] - 4, 2) + pow(b[2] - 2, 2));
    EXPECT_NEAR(radius, 0.6, 0.05) << "the ball swings about its anchor";
    // A ball that never moved would pass the radius check too, so it must also have dropped below
    // its starting height of 2.
    EXPECT_LT(b[2], 1.95);
    EXPECT_GT(dBodyGetPosition(puck->body)[1], 0.2) << "the thrust pushed the puck along y";
    // A new mass acts at the next match start.
    ball->set_mass(3.0);
    dMass m;
    dBodyGetMass(ball->body, &m);
    EXPECT_NEAR(m.mass, 1.0, 1e-9);
    // set_mass changes only what the object will start with, which is why the body still weighs 1
    // above. This reset gives the body the new mass and also returns it to its defined place, x =
    // 4.6.
    reset_env_objects();
    dBodyGetMass(ball->body, &m);
    EXPECT_NEAR(m.mass, 3.0, 1e-9);
    EXPECT_NEAR(dBodyGetPosition(ball->body)[0], 4.6, 1e-9);
    // A new match with the same rules builds nothing again, yet the fallen ball is back where it began.
    for (int t = 0; t < 4; ++t) run_test_turn();
    // The ball must have fallen again first, or finding it at its starting place later would prove
    // nothing.
    ASSERT_LT(dBodyGetPosition(ball->body)[2], 1.95);
    // The handle is kept to compare after the new match. An equal handle shows that the body was
    // reused, and so that the position read through it belongs to the same ball.
    dBodyID ball_body = ball->body;
    new_match(0, 0, get_local_rules(), 0);
    ASSERT_EQ(get_env_object(1)->body, ball_body) << "no rebuild";
    const dReal* back = dBodyGetPosition(ball_body);
    EXPECT_NEAR(back[0], 4.6, 1e-9);
    EXPECT_NEAR(back[1], 0.0, 1e-9);
    EXPECT_NEAR(back[2], 2.0, 1e-9);
    // The speed has to be cleared as well as the position, or the ball would start the new match
    // already moving.
    EXPECT_NEAR(dLENGTH(dBodyGetLinearVel(ball_body)), 0.0, 1e-9);
    set_mod_folder(nullptr);
}

TEST(Objects, AConstantForceHoldsOnEveryFrame) {
    // Twice its weight upwards: the balloon rises through the turns instead of falling after one push.
    set_mod_folder(write_object_mod("balloon.zkm", "env_obj 1\n   shape sphere\n   pos 3 3 1\n   sides 0.1\n"
                                                   "   mass 0.1\n   force 0 0 1.964\n")
                       .c_str());
    start_mod_match("balloon.zkm");
    EnvObject* balloon = get_env_object(0);
    // A static object has no body, so the body is checked along with the object before its
    // position is read.
    ASSERT_TRUE(balloon && balloon->body);
    set_every_joint(0, JS_HOLD);
    set_every_joint(1, JS_HOLD);
    // ODE clears a body's accumulated force after each step, so the force has to be added again on
    // each frame. The weight is 0.1 * 9.82 = 0.982, which leaves a net 0.982 upwards on a mass of
    // 0.1.
    for (int t = 0; t < 4; ++t) run_test_turn();
    // 40 frames at 9.82 m/s² upwards: about 0.28 m.
    EXPECT_NEAR(dBodyGetPosition(balloon->body)[2], 1.28, 0.05);
    set_mod_folder(nullptr);
}

TEST(Objects, AClosedHandOnAStaticObjectHoldsToTheWorld) {
    set_mod_folder(write_object_mod("bar.zkm", "env_obj 1\n   shape box\n   pos -0.35 0.5 2.3\n"
                                               "   sides 0.3 0.3 0.3\n   flag 8\n")
                       .c_str());
    start_mod_match("bar.zkm");
    PlayerRecord* p = get_player(0);
    set_grip_state(0, BODY_R_HAND, GRIP_CLOSED);
    // With every joint relaxed the fighter cannot hold itself up, so a hand that stays high can
    // only be carried by the grip.
    set_every_joint(0, JS_RELAX);
    set_every_joint(1, JS_HOLD);
    run_test_turn();
    ASSERT_NE(p->grip_joint[BODY_R_HAND], nullptr);
    EXPECT_EQ(p->grip_target[BODY_R_HAND], 0);
    // As with a hinge on a static object, the second body is null: the hand is fixed to the world
    // itself.
    EXPECT_EQ(dJointGetBody(p->grip_joint[BODY_R_HAND], 1), nullptr);
    for (int t = 0; t < 5; ++t) run_test_turn();
    // The box is centred at z = 2.3 with sides of 0.3, so it reaches down to 2.15. A hand that let
    // go would end far below 2.0.
    EXPECT_GT(body_z(0, BODY_R_HAND), 2.0) << "the relaxed fighter hangs from the bar";
    set_mod_folder(nullptr);
}

// The box has the same place and size as the bar that can be gripped, and only its flag differs:
// 24 instead of 8. The added 16 is what turns the grip down, although the hand is set to close.
TEST(Objects, NoGripFlagRefusesTheGrip) {
    set_mod_folder(write_object_mod("slippery.zkm", "env_obj 1\n   shape box\n   pos -0.35 0.5 2.3\n"
                                                    "   sides 0.3 0.3 0.3\n   flag 24\n")
                       .c_str());
    start_mod_match("slippery.zkm");
    set_grip_state(0, BODY_R_HAND, GRIP_CLOSED);
    set_every_joint(0, JS_HOLD);
    run_test_turn();
    EXPECT_EQ(get_player(0)->grip_joint[BODY_R_HAND], nullptr);
    set_mod_folder(nullptr);
}

// Each fighter's file is looked for in a folder with the fighter's name. Only zelk's is written,
// so player 0 is shaped by file and stats, and player 1 by stats alone with a message about the
// missing file.
TEST(RolePlay, FilesAndStatsShapeTheFighters) {
    std::string root = std::string(ZK_TEST_OUTPUT_DIR) + "/custom-" + std::to_string(getpid());
    mkdir(ZK_TEST_OUTPUT_DIR, 0755);
    mkdir(root.c_str(), 0755);
    mkdir((root + "/zelk").c_str(), 0755);
    std::ofstream(root + "/zelk/rpg.zkm") << "joint neck\n   strength 9\n";
    set_custom_root(root.c_str());
    start_test_match();
    *get_rpg_stats(0) = RpgStats{200, 300, 150, 0, 0, 0};
    *get_rpg_stats(1) = RpgStats{0, 0, 0, 100, 100, 120};
    MatchRules r = *get_local_rules();
    r.rpg = 1;
    *get_local_rules() = r;
    // The message about a missing file goes to standard output, so the capture encloses just the
    // call that reads the files.
    testing::internal::CaptureStdout();
    new_match(0, 0, get_local_rules(), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Unable to open mod custom/uke/rpg.zkm"), std::string::npos) << out;
    // The file's value replaces the default and the stat then scales it as a percentage: 9 * 150 /
    // 100 = 13.5. The chest is not in the file, so its default velocity of 20 is scaled by 200 /
    // 100 to 40.
    EXPECT_FLOAT_EQ(player_joint_def(0, JOINT_NECK)->strength, 9 * 1.5f);
    EXPECT_FLOAT_EQ(player_joint_def(0, JOINT_CHEST)->velocity, 20 * 2.0f);
    EXPECT_EQ(player_joint_def(0, JOINT_CHEST)->dm_threshold, 300);
    // The last stat, 120, gives the factor 1.2: 1.2 * 1.95 - 0.05 = 2.29.
    EXPECT_NEAR(player_body_def(1, BODY_CHEST)->pos[2], 1.2f * 1.95f - 0.05f, 1e-5) << "player 1 is taller";
    EXPECT_EQ(get_player(0)->rpg[2], 150);
    // Any path in the name is refused, even one that ends in an existing folder's name. A good
    // folder name does not help a player number that is out of range either.
    EXPECT_EQ(read_rpg_file(0, "../zelk"), 1) << "a folder is a bare name";
    EXPECT_EQ(read_rpg_file(5, "zelk"), 1);
    // The custom root and the stats outlive the match, so they are cleared here to keep them out
    // of later tests.
    set_custom_root(nullptr);
    *get_rpg_stats(0) = RpgStats{};
    *get_rpg_stats(1) = RpgStats{};
}

TEST(ResetGame, PutsTheMatchBackWithoutRebuilding) {
    start_test_match();
    // The fighter has to leave its starting pose first, or the reset would have nothing to put
    // back.
    set_every_joint(0, JS_FORWARD);
    run_test_turn();
    int builds = get_world_build_count();
    double start = 0;
    ASSERT_EQ(reset_game(0), 0);
    EXPECT_EQ(get_world()->match_frame, 0);
    EXPECT_EQ(get_world_build_count(), builds);
    start = body_z(0, BODY_HEAD);
    // The stance keeps the head's reference height, and the fighter is placed 0.01 below it.
    EXPECT_NEAR(start, get_stance(0)->position[BODY_HEAD][2] - 0.01, 1e-6);
    // Frame 300 is accepted, but the index it leads to stops at 255. A negative frame is refused
    // outright.
    EXPECT_EQ(set_frame(300), 0);
    EXPECT_EQ(get_world()->replay_index, 255) << "a frame number is never an index past the history";
    EXPECT_EQ(set_frame(-1), 1);
}

}  // namespace

namespace {

// With one fighter the ghost moves up to slot 1 and only two records are made, so code must not
// assume that ghosts begin at slot 2.
TEST(OnePlayer, AMatchOfOneBuildsItsGhostInSlotOneAndEndsAtOnceUnderDq) {
    MatchRules r{};
    apply_default_rules(0, &r);
    r.num_players = 1;
    start_test_match(&r);
    EXPECT_EQ(get_world()->num_players, 1);
    EXPECT_EQ(get_players_created(), 2);
    EXPECT_EQ(get_player(1)->is_ghost_copy, 1);
    set_every_joint(0, JS_HOLD);
    run_test_turn();
    EXPECT_EQ(get_world()->game_over, 0) << "no disqualification rule: the match goes on";
    r.flags = 3;
    *get_local_rules() = r;
    // The changed flags count only once a new match has read them from the local rules. The match
    // then ends after its first turn, and the lone fighter is not marked as the winner.
    new_match(0, 0, get_local_rules(), 0);
    run_test_turn();
    EXPECT_EQ(get_world()->game_over, 1);
    EXPECT_EQ(get_world()->winner_flags[0], 0);
}

TEST(HostileRules, AModNamedLikeAPathFallsBackToTheClassicWorld) {
    start_test_match();
    MatchRules r{};
    int n = parse_newgame_line("500 10 0 0 0 2 100 0 0 ../../../etc/passwd 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 0 0 "
                               "-9.82 0 0",
                               &r);
    // The parser returns how many values it read, here the full 30. It takes the mod name as it
    // stands; the name is refused later, when new_match tries to load it.
    ASSERT_EQ(n, 30);
    // The log is emptied so that the count of one below covers only what this new_match reports.
    host_log().messages.clear();
    testing::internal::CaptureStderr();
    new_match(0, 0, &r, 1);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(host_log().messages.size(), 1u);
    EXPECT_EQ(host_log().messages[0], "Unable to load mod ../../../etc/passwd");
    EXPECT_EQ(get_env_object(0), nullptr);
    set_every_joint(0, JS_HOLD);
    run_test_turn();
    // The second value of the line is the length of a turn, so one turn brings the match to frame
    // 10. The rest of the rules still apply although the mod was refused.
    EXPECT_EQ(get_world()->match_frame, 10);
}

}  // namespace

namespace {

// Going from a mod to the classic world must not bring back default rules when the server has sent
// its own. The first two values of the line, 120 and 7, are the ones followed through.
TEST(NewMatch, AServerMatchKeepsItsRulesWhenLeavingAMod) {
    set_mod_folder(ZK_SOURCE_DIR "/data/mod");
    start_mod_match("sumo_ring.zkm");
    MatchRules r{};
    ASSERT_EQ(parse_newgame_line("120 7 20 0 0 3 100 0 0 classic 0 0 100 0 0 0 1 0 2 0 0 0 0 0 0 0 0 -9.82 0 0", &r), 30);
    new_match(1, 0, &r, 1);
    EXPECT_STREQ(get_loaded_mod(), "classic");
    EXPECT_EQ(get_match_rules()->matchframes, 120) << "the server's values, not the single-player defaults";
    EXPECT_EQ(get_match_rules()->turnframes[0], 7);
    // The client state is shared by all tests in the process, so the single-player type is put
    // back.
    get_client_state()->game_type = 0;
    set_mod_folder(nullptr);
}

}  // namespace

namespace {

TEST(HostileValues, FarOutOrBrokenNumbersNeverReachTheBodies) {
    start_test_match();
    // NaN makes every ordered comparison false, so a range check has to be written so that NaN
    // fails it. 1e300 is finite, so a test for finite numbers alone would let it through.
    EXPECT_EQ(move_player(0, NAN, 0, 0), 1);
    EXPECT_EQ(move_player(0, 1e300, 0, 0), 1);
    EXPECT_EQ(rotate_player(0, INFINITY), 1);
    EXPECT_EQ(apply_stance(0, 0, 0, NAN, 0), 1);
    PlayerRecord* p = get_player(0);
    double before = body_z(0, BODY_HEAD);
    // A server state with broken numbers: the body keeps what it had.
    for (int b = 0; b < NUM_BODIES; ++b) {
        for (int k = 0; k < 3; ++k) {
            p->rx_position[b][k] = NAN;
            p->rx_linear_velocity[b][k] = 1e200;
        }
        // A quaternion of four zeros has length 0 and cannot be normalised into an orientation.
        for (int k = 0; k < 4; ++k) p->rx_quaternion[b][k] = 0;
    }
    get_client_state()->game_type = 1;
    p->rx_flags = get_player(1)->rx_flags = 0x13f;
    turn_start_multiplayer();
    get_client_state()->game_type = 0;
    EXPECT_DOUBLE_EQ(body_z(0, BODY_HEAD), before);
    EXPECT_TRUE(std::isfinite(dBodyGetLinearVel(p->body[0])[0]));
    // A mod joint with a negative strength drives its motor with a valid force limit.
    JointDef* j = const_cast<JointDef*>(player_joint_def(0, JOINT_NECK));
    float saved = j->strength;
    j->strength = -3;
    ASSERT_EQ(apply_joint_state(0, JOINT_NECK, JS_FORWARD), 0);
    // ODE needs a motor's force limit to be zero or more, so the size of the strength is used: -3
    // gives 3.
    EXPECT_DOUBLE_EQ(dJointGetHingeParam(p->hinge[JOINT_NECK], dParamFMax), 3.0);
    j->strength = saved;
}

}  // namespace


namespace {

// The host's shout hook is a plain function pointer and cannot carry state, so the text is kept in
// a variable outside the test.
std::string last_shout;
void record_shout(const char* text) { last_shout = text; }

// The first two entries of the bout list become players 0 and 1 in order. The client's own id, 22,
// is in the second entry, which makes it player 1.
TEST(ServerStart, RoomMembersNameTheFightersAndFindTheOwnPlayer) {
    start_test_match();
    match_host()->shout = record_shout;
    clear_bout_list();
    BoutEntry* list = get_bout_list();
    strcpy(list[0].name, "alpha");
    list[0].id = 11;
    strcpy(list[1].name, "beta");
    list[1].id = 22;
    get_client_state()->my_client_id = 22;
    get_client_state()->replay_mode = 0;
    MatchRules r = *get_local_rules();
    new_match(1, 0, &r, 1);
    EXPECT_STREQ(get_player(0)->name, "alpha");
    EXPECT_EQ(get_player(1)->client_id, 22);
    EXPECT_EQ(get_client_state()->my_player, 1);
    EXPECT_EQ(find_my_bout_index(), 1);
    EXPECT_EQ(last_shout, "alpha\nvs\nbeta");
    EXPECT_EQ(get_client_state()->banner_shown, 1);
    // A missing fighter: a spectator, default names for the empty places.
    list[1].id = 0;
    new_match(1, 0, &r, 1);
    EXPECT_EQ(get_client_state()->my_player, -1);
    EXPECT_STREQ(get_player(1)->name, "uke");
    // A number past the list gives null and not a pointer beyond it, so callers can test the
    // result.
    EXPECT_EQ(get_bout_entry(32), nullptr);
    clear_bout_list();
    get_client_state()->game_type = 0;
    get_client_state()->my_client_id = -1;
}

}  // namespace

namespace {

TEST(Stances, DifferentBodiesGiveOneStartPosePerPlayer) {
    set_mod_folder(ZK_SOURCE_DIR "/data/mod");
    start_mod_match("steel_fists.zkm");
    EXPECT_STREQ(get_stance(0)->name, "INIT0");
    EXPECT_STREQ(get_stance(1)->name, "INIT1");
    EXPECT_EQ(get_player(1)->stance_slot, 1);
    EXPECT_GT(get_player(0)->total_mass, 0);
    dMass m;
    dBodyGetMass(get_player(0)->body[BODY_R_HAND], &m);
    dMass other;
    dBodyGetMass(get_player(1)->body[BODY_R_HAND], &other);
    // The two hands have the same size, so the ratio of their masses is the ratio of their
    // densities.
    EXPECT_NEAR(m.mass, 2 * other.mass, 1e-9) << "player 0's steel hands are twice as dense";
    set_mod_folder(nullptr);
}

TEST(Stances, TheGroinIsNeverRotated) {
    set_mod_folder(write_object_mod("groin.zkm", "body groin\n   rot 0 0 45\nbody chest\n   rot 0 0 45\n").c_str());
    start_mod_match("groin.zkm");
    const dReal* g = dBodyGetRotation(get_player(0)->body[BODY_GROIN]);
    const dReal* c = dBodyGetRotation(get_player(0)->body[BODY_CHEST]);
    EXPECT_NEAR(g[0], 1.0, 1e-9) << "no sphere to turn about";
    EXPECT_NEAR(c[0], cos(M_PI / 4), 1e-6);
    set_mod_folder(nullptr);
}

}  // namespace
