// Combat rules on the real physics: damage and score, disqualification, breaks, grips, objects.
#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include "match/turn/ghost_preview.h"
#include "match/turn/match_step.h"
#include "match/turn/new_match.h"
#include "match/world/contacts.h"
#include "match/world/ground_rules.h"
#include "match/world/joint_states.h"
#include "match/world/match_end.h"
#include "match/world/mod_lookup.h"
#include "match/world/world_build.h"
#include "match_fixture.h"

namespace {

// The defaults go in first, as they would overwrite the option otherwise. The rules take effect
// once they are handed to start_test_match.
MatchRules rules_with(const char* name, const char* value) {
    MatchRules r{};
    apply_default_rules(0, &r);
    set_rule_option(name, value, &r);
    return r;
}

// Runs up to n frames of the real match, with the ghost off and the pause lifted. It ends early if
// a frame pauses the game, so a caller cannot rely on all n frames having run.
void step_frames(int n) {
    WorldState* w = get_world();
    w->ghost_mode = 0;
    w->game_paused = 0;
    w->turn_frame = n + 1;
    for (int i = 0; i < n && !w->game_paused; ++i) step_game_frame(0);
}

// The head weighs 100, so an impact of 2.0 deals 200. Speed is just a gate: 10.0 and 4.9 give the
// same 200, 0.5 gives nothing. The impact has a lower limit too, as 0.9 deals nothing even at
// speed 10.
TEST(Damage, WeightTimesImpactGoesToTheOtherPlayer) {
    start_test_match();
    PlayerRecord* p0 = get_player(0);
    PlayerRecord* p1 = get_player(1);
    double at[3] = {1, 0, 2};
    EXPECT_FLOAT_EQ(apply_impact_damage(1, 0, BODY_HEAD, 0, 2.0, 10.0, at), 200.0f);
    // The first argument is the player who is hurt, the second the one who scores. Injury and
    // score are checked before the next call, which adds to them again.
    EXPECT_FLOAT_EQ(p1->injury, 200.0f);
    EXPECT_FLOAT_EQ(p0->score, 200.0f);
    EXPECT_FLOAT_EQ(p1->head_impact_sum, 2.0f);
    EXPECT_FLOAT_EQ(apply_impact_damage(1, 0, BODY_HEAD, 0, 2.0, 4.9, at), 200.0f) << "speed above 1 counts";
    EXPECT_FLOAT_EQ(apply_impact_damage(1, 0, BODY_HEAD, 0, 2.0, 0.5, at), 0.0f) << "slow contacts deal nothing";
    EXPECT_FLOAT_EQ(apply_impact_damage(1, 0, BODY_HEAD, 0, 0.9, 10.0, at), 0.0f);
    EXPECT_FLOAT_EQ(apply_impact_damage(0, 0, BODY_R_FOOT, 0, 5.0, 10.0, at), 0.0f) << "feet weigh nothing";
    EXPECT_FLOAT_EQ(apply_impact_damage(-1, 0, BODY_HEAD, 0, 5.0, 10.0, at), 0.0f);
    EXPECT_FLOAT_EQ(apply_impact_damage(0, 1, 99, 0, 5.0, 10.0, at), 0.0f) << "a part out of range";
    // Joints share one numbering with the bodies and come after them, so a joint's part number is
    // NUM_BODIES plus the joint.
    EXPECT_FLOAT_EQ(part_weight(NUM_BODIES + JOINT_R_ANKLE), 10.0f);
    EXPECT_FLOAT_EQ(part_weight(NUM_BODIES + JOINT_R_KNEE), 0.0f);
    EXPECT_FLOAT_EQ(part_weight(NUM_BODIES + JOINT_NECK), 40.0f);
}

// Lifts the kicker so that its right foot is beside the opponent's head, then kicks.
void kick_to_the_head(const MatchRules& r) {
    start_test_match(&r);
    PlayerRecord* p0 = get_player(0);
    PlayerRecord* p1 = get_player(1);
    const dReal* head1 = dBodyGetPosition(p1->body[BODY_HEAD]);
    const dReal* foot = dBodyGetPosition(p0->body[BODY_R_FOOT]);
    const dReal* head0 = dBodyGetPosition(p0->body[BODY_HEAD]);
    // The way from the kicker's foot to its own head. move_player places a fighter by its head, so
    // adding this to the target puts the foot itself there, 0.5 along y from the opponent's head.
    // It must be worked out before the move, as ODE's position pointers follow the bodies.
    double lift[3] = {head0[0] - foot[0], head0[1] - foot[1], head0[2] - foot[2]};
    ASSERT_EQ(move_player(0, head1[0] + lift[0], head1[1] + 0.5 + lift[1], head1[2] + lift[2]), 0);
    dBodySetLinearVel(p0->body[BODY_R_FOOT], 0, -25, 0);
    step_frames(6);
}

// The kick is the one that scores in the next test, so the zeros come from the damage rule and not
// from a miss.
TEST(Damage, UnderDamageTwoAKickBetweenFightersCountsForNothing) {
    MatchRules r = rules_with("flags", "0");
    set_rule_option("damage", "2", &r);
    kick_to_the_head(r);
    EXPECT_EQ(get_player(1)->part_hit[BODY_HEAD], 0.0f) << "no impact record between the two sides";
    EXPECT_FLOAT_EQ(get_player(1)->injury, 0.0f);
    EXPECT_FLOAT_EQ(get_player(0)->score, 0.0f);
}

TEST(Damage, AKickToTheHeadScoresForTheKicker) {
    kick_to_the_head(rules_with("flags", "0"));
    PlayerRecord* p0 = get_player(0);
    PlayerRecord* p1 = get_player(1);
    EXPECT_EQ(p1->part_hit[BODY_HEAD], 1.0f) << "the head took the kick";
    EXPECT_GT(p1->injury, 0.0f);
    EXPECT_FLOAT_EQ(p0->part_hit[BODY_R_FOOT] * part_weight(BODY_R_FOOT), 0.0f) << "the foot takes no damage";
    EXPECT_GT(p0->score, 0.0f);
    // Each side's score is the other's injury, so the two differences are equal: if p1 is hurt for
    // 300 and p0 for 100, both sides of the check give 200.
    EXPECT_FLOAT_EQ(p0->score - p1->score, p1->injury - p0->injury) << "what one side loses the other scores";
}

float self_hit_score_change(const char* damage) {
    MatchRules r = rules_with("damage", damage);
    start_test_match(&r);
    PlayerRecord* p0 = get_player(0);
    // A torn-off hand thrown at its own head: a hit within one side.
    break_joint(0, JOINT_R_WRIST, BREAK_DISMEMBER);
    // Read after the joint is torn, so that what the tear does to the score stays out of the
    // result.
    float before = p0->score;
    const dReal* head = dBodyGetPosition(p0->body[BODY_HEAD]);
    // The hand starts 0.45 to the low x side of the head and flies at it along x. It has to be
    // loose, or the arm would hold it back.
    dBodySetPosition(p0->body[BODY_R_HAND], head[0] - 0.45, head[1], head[2]);
    dBodySetLinearVel(p0->body[BODY_R_HAND], 30, 0, 0);
    step_frames(6);
    return p0->score - before;
}

TEST(Damage, SelfHitsLowerTheOwnScoreOnlyUnderDamageOne) {
    EXPECT_LT(self_hit_score_change("1"), 0.0f);
    EXPECT_FLOAT_EQ(self_hit_score_change("0"), 0.0f);
}

int relaxed_fighter_disqualified(const char* flags) {
    MatchRules r = rules_with("flags", flags);
    start_test_match(&r);
    // A relaxed fighter squats on hands and feet; a slight spin makes it topple.
    for (int b = 0; b < NUM_BODIES; ++b) dBodySetAngularVel(get_player(0)->body[b], 0, 3, 0);
    for (int t = 0; t < 30 && !get_world()->game_over; ++t) {
        set_every_joint(0, JS_RELAX);
        set_every_joint(1, JS_HOLD);
        run_test_turn();
    }
    return get_player(0)->disqualified;
}

// Flags 3 and 2 differ in the lowest bit, which is the one that puts a fallen fighter out. Each
// call starts a match of its own, so the world checks after it belong to that run.
TEST(Disqualification, AFallenFighterIsOutOnlyWhenTheRulesSaySo) {
    EXPECT_EQ(relaxed_fighter_disqualified("3"), 1);
    EXPECT_EQ(get_world()->game_over, 1);
    EXPECT_EQ(get_world()->result, 2);
    // winner_flags holds a player's own number at that player's index, not a yes or no. A draw
    // leaves -1, as the FinalScore tests show.
    EXPECT_EQ(get_world()->winner_flags[1], 1);
    EXPECT_EQ(get_world()->dq_flags[0], 0);
    EXPECT_LE(get_player(0)->score, -3000.0f);
    EXPECT_EQ(relaxed_fighter_disqualified("2"), 0);
    EXPECT_EQ(get_world()->game_over, 0);
}

struct DojoCase {
    int type, size;
    double x, y;
    bool outside;
};
class Dojo : public testing::TestWithParam<DojoCase> {};
// outside_dojo reads the current rules, so no match is needed. The last line takes the size back
// to 0, which means no limits, because the rules are shared with later tests.
TEST_P(Dojo, Bounds) {
    const DojoCase& c = GetParam();
    get_match_rules()->dojotype = c.type;
    get_match_rules()->dojosize = c.size;
    EXPECT_EQ(outside_dojo(c.x, c.y), c.outside) << c.type << " " << c.size << " " << c.x << "," << c.y;
    get_match_rules()->dojosize = 0;
}
// With type 0 and size 100 the edge in x lies just past 1.5 and in y short of 0.41, which fits a
// square reaching 0.5 from its centre at (1, -0.1). For type 1 a point 0.7 from there is inside
// and one about 1.06 away, offset by 0.8 and 0.7, is outside. The unknown type 7 has no limits.
INSTANTIATE_TEST_SUITE_P(Shapes, Dojo,
                         testing::Values(DojoCase{0, 0, 50, 50, false}, DojoCase{0, 100, 1.5, -0.1, false},
                                         DojoCase{0, 100, 1.51, -0.1, true}, DojoCase{0, 100, 1, 0.41, true},
                                         DojoCase{1, 100, 1.7, -0.1, false}, DojoCase{1, 100, 1.8, 0.6, true},
                                         DojoCase{7, 100, 90, 90, false}));

// Sumo 0 allows the hand but not the wrist, 1 allows wrist and ankle, and 2 takes away even the
// hand.
TEST(Disqualification, GroundPartsBySumo) {
    get_match_rules()->sumo = 0;
    EXPECT_TRUE(may_touch_ground(BODY_L_HAND));
    EXPECT_FALSE(may_touch_ground(NUM_BODIES + JOINT_L_WRIST));
    get_match_rules()->sumo = 1;
    EXPECT_TRUE(may_touch_ground(NUM_BODIES + JOINT_L_WRIST));
    EXPECT_TRUE(may_touch_ground(NUM_BODIES + JOINT_R_ANKLE));
    EXPECT_FALSE(may_touch_ground(BODY_HEAD));
    get_match_rules()->sumo = 2;
    EXPECT_FALSE(may_touch_ground(BODY_L_HAND));
    get_match_rules()->sumo = 0;
}

struct BreakCase {
    const char* flags;
    int joint;
    double load_factor;
    int expected;
};
class JointBreak : public testing::TestWithParam<BreakCase> {};

TEST_P(JointBreak, BreaksAboveItsThresholdOnly) {
    const BreakCase& c = GetParam();
    MatchRules r = rules_with("flags", c.flags);
    set_rule_option("fracturethreshold", "100", &r);
    start_test_match(&r);
    set_every_joint(0, JS_HOLD);
    set_every_joint(1, JS_HOLD);
    run_test_turn();
    PlayerRecord* p = get_player(0);
    // The threshold depends on the hinge angle, so it is taken at the pose that check_joint_breaks
    // will find.
    double angle = dJointGetHingeAngle(p->hinge[c.joint]);
    float threshold = (r.flags & RULE_FLAG_DISMEMBER) ? dismember_threshold(0, c.joint, angle)
                                                        : fracture_threshold(0, c.joint, angle);
    // The load of the last real step, made larger or smaller on an axis that always counts.
    int axis = BUILTIN_JOINTS[c.joint].axis[0] == 0 ? 0 : 2;
    // The other components would add to the load, so they are cleared and one force makes up all
    // of it.
    memset(&p->hinge_feedback[c.joint], 0, sizeof(dJointFeedback));
    // The load is the square of the force: for a threshold of 100 and a factor of 1.1 the force is
    // the root of 110, about 10.49.
    p->hinge_feedback[c.joint].f1[axis] = sqrt(threshold * c.load_factor);
    check_joint_breaks(0);
    EXPECT_EQ(p->joint_state_rec[c.joint].broken, c.expected) << joint_name(c.joint) << " threshold " << threshold;
    if (c.expected == BREAK_DISMEMBER) {
        EXPECT_EQ(dJointGetBody(p->hinge[c.joint], 0), nullptr) << "a torn joint holds nothing";
        EXPECT_LE(p->score, -2000.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Loads, JointBreak,
                         testing::Values(BreakCase{"2", JOINT_NECK, 1.1, BREAK_DISMEMBER},
                                         BreakCase{"2", JOINT_NECK, 0.9, BREAK_NONE},
                                         BreakCase{"2", JOINT_R_KNEE, 1.1, BREAK_DISMEMBER},
                                         BreakCase{"2", JOINT_R_KNEE, 0.9, BREAK_NONE},
                                         BreakCase{"8", JOINT_L_WRIST, 1.1, BREAK_FRACTURE},
                                         BreakCase{"8", JOINT_L_WRIST, 0.9, BREAK_NONE},
                                         BreakCase{"0", JOINT_NECK, 100.0, BREAK_NONE}));

TEST(JointBreak, ThresholdsFollowTheRules) {
    MatchRules r = rules_with("dismemberthreshold", "50");
    start_test_match(&r);
    EXPECT_FLOAT_EQ(dismember_threshold(0, JOINT_NECK, 0), 50.0f);
    // A rule value of 0 does not mean that joints break at once: the neck falls back to 100.
    get_match_rules()->dismemberthreshold = 0;
    EXPECT_FLOAT_EQ(dismember_threshold(0, JOINT_NECK, 0), 100.0f);
    get_match_rules()->dismemberthreshold = 100;
    EXPECT_FLOAT_EQ(dismember_threshold(0, JOINT_R_ANKLE, 0), 350.0f);
    EXPECT_FLOAT_EQ(dismember_threshold(0, JOINT_R_KNEE, 2.3), 420.0f) << "a knee at its high stop";
    // part_hit counts bodies first and then joints, hence NUM_BODIES. The 55 below is a quarter,
    // so a chest that was not hit would hold 220.
    get_player(0)->part_hit[NUM_BODIES + JOINT_CHEST] = 1.0f;
    EXPECT_FLOAT_EQ(dismember_threshold(0, JOINT_CHEST, 0), 55.0f) << "a hit joint keeps a quarter";
}

TEST(JointBreak, ATornLimbIsBackAtTheNextMatch) {
    start_test_match();
    PlayerRecord* p = get_player(0);
    ASSERT_EQ(break_joint(0, JOINT_R_KNEE, BREAK_DISMEMBER), 0);
    set_every_joint(1, JS_HOLD);
    run_test_turn();
    ASSERT_EQ(dJointGetBody(p->hinge[JOINT_R_KNEE], 0), nullptr);
    // Since the world is not rebuilt, the next match gets the same hinge objects back and has to
    // attach the torn one again itself.
    int builds = get_world_build_count();
    new_match(0, 0, get_local_rules(), 0);
    EXPECT_EQ(get_world_build_count(), builds) << "the same rules do not rebuild the world";
    EXPECT_EQ(p->joint_state_rec[JOINT_R_KNEE].broken, 0);
    ASSERT_NE(dJointGetBody(p->hinge[JOINT_R_KNEE], 0), nullptr) << "the knee holds the leg again";
    set_every_joint(0, JS_HOLD);
    set_every_joint(1, JS_HOLD);
    for (int t = 0; t < 5; ++t) run_test_turn();
    const dReal* leg = dBodyGetPosition(p->body[BODY_R_LEG]);
    const dReal* thigh = dBodyGetPosition(p->body[BODY_R_THIGH]);
    double d = sqrt(pow(leg[0] - thigh[0], 2) + pow(leg[1] - thigh[1], 2) + pow(leg[2] - thigh[2], 2));
    EXPECT_NEAR(d, 0.6, 0.1) << "leg and thigh stay joined";
    EXPECT_LT(1.0 - body_z(0, BODY_HEAD) / 2.6, 0.1) << "the fighter stands on the mended leg";
}

TEST(JointBreak, AResetMendsTornAndFracturedJoints) {
    start_test_match();
    PlayerRecord* p = get_player(0);
    const double hi = dJointGetHingeParam(p->hinge[JOINT_L_ELBOW], dParamHiStop);
    const double lo = dJointGetHingeParam(p->hinge[JOINT_L_ELBOW], dParamLoStop);
    ASSERT_EQ(break_joint(0, JOINT_R_KNEE, BREAK_DISMEMBER), 0);
    ASSERT_EQ(break_joint(0, JOINT_L_ELBOW, BREAK_FRACTURE), 0);
    set_every_joint(1, JS_HOLD);
    run_test_turn();
    ASSERT_EQ(dJointGetBody(p->hinge[JOINT_R_KNEE], 0), nullptr);
    reset_game(0);
    EXPECT_EQ(p->joint_state_rec[JOINT_R_KNEE].broken, 0);
    EXPECT_EQ(p->joint_state_rec[JOINT_L_ELBOW].broken, 0);
    std::set<dBodyID> held = {dJointGetBody(p->hinge[JOINT_R_KNEE], 0), dJointGetBody(p->hinge[JOINT_R_KNEE], 1)};
    EXPECT_EQ(held, (std::set<dBodyID>{p->body[BODY_R_THIGH], p->body[BODY_R_LEG]})) << "the knee holds the leg again";
    EXPECT_DOUBLE_EQ(dJointGetHingeParam(p->hinge[JOINT_L_ELBOW], dParamHiStop), hi);
    EXPECT_DOUBLE_EQ(dJointGetHingeParam(p->hinge[JOINT_L_ELBOW], dParamLoStop), lo);
    EXPECT_EQ(change_joint_state(0, JOINT_L_ELBOW, JS_FORWARD), 0) << "a mended elbow takes requests again";
}

TEST(JointBreak, ReattachingInAnyPoseKeepsTheHingeAngle) {
    MatchRules r = rules_with("flags", "0");
    start_test_match(&r);
    PlayerRecord* p = get_player(0);
    set_every_joint(0, JS_HOLD);
    change_joint_state(0, JOINT_R_KNEE, JS_BACK);
    run_test_turn();
    run_test_turn();
    double bent = dJointGetHingeAngle(p->hinge[JOINT_R_KNEE]);
    ASSERT_GT(fabs(bent), 0.1);
    dJointAttach(p->hinge[JOINT_R_KNEE], nullptr, nullptr);
    reattach_player_hinges(0);
    ASSERT_NE(dJointGetBody(p->hinge[JOINT_R_KNEE], 0), nullptr);
    // ODE counts a hinge's angle from the pose its bodies had when the axis was set. Attaching in
    // the bent pose must therefore not make that pose the new zero, or the joint's stops would
    // move with it.
    EXPECT_NEAR(dJointGetHingeAngle(p->hinge[JOINT_R_KNEE]), bent, 1e-6) << "the angle counts from the built pose";
}

TEST(Grip, AHandClosedOnTheOpponentHolds) {
    start_test_match();
    PlayerRecord* p = get_player(0);
    // The hand is closed before the opponent comes near, as the grip joint is made at contact.
    set_grip_state(0, BODY_L_HAND, GRIP_CLOSED);
    const dReal* hand = dBodyGetPosition(p->body[BODY_L_HAND]);
    move_player(1, hand[0] + 0.25, hand[1], hand[2]);
    set_every_joint(0, JS_HOLD);
    set_every_joint(1, JS_RELAX);
    run_test_turn();
    ASSERT_NE(p->grip_joint[BODY_L_HAND], nullptr);
    for (int t = 0; t < 5; ++t) {
        set_every_joint(0, JS_HOLD);
        set_every_joint(1, JS_RELAX);
        run_test_turn();
    }
    const dReal* h = dBodyGetPosition(p->body[BODY_L_HAND]);
    const dReal* head = dBodyGetPosition(get_player(1)->body[BODY_HEAD]);
    double d = sqrt(pow(h[0] - head[0], 2) + pow(h[1] - head[1], 2) + pow(h[2] - head[2], 2));
    EXPECT_LT(d, 0.6) << "the relaxed opponent hangs in the grip instead of falling away";
    EXPECT_GT(head[2], 1.2);
    // A later contact never makes a second grip joint.
    dJointID first = p->grip_joint[BODY_L_HAND];
    run_test_turn();
    EXPECT_EQ(p->grip_joint[BODY_L_HAND], first);
}

}  // namespace

namespace {

struct ScoreCase {
    float s0, s1;
    int result;
    int winner;   // -1 draw
};
class FinalScore : public testing::TestWithParam<ScoreCase> {};

// The scores are cut to whole numbers before they are compared: 10.9 and 10.1 are both 10 and
// draw, while 11.0 beats 10.9. Values far beyond an int must not upset this: 1e30 and 1e31 count
// as equal, and -1e30 still loses to 0.
TEST_P(FinalScore, TheHigherWholeScoreWins) {
    start_test_match();
    const ScoreCase& c = GetParam();
    get_player(0)->score = c.s0;
    get_player(1)->score = c.s1;
    get_world()->match_frame = get_match_rules()->matchframes;
    EXPECT_EQ(decide_winner(), 1);
    EXPECT_EQ(get_world()->result, c.result);
    if (c.winner >= 0) EXPECT_EQ(get_world()->winner_flags[c.winner], c.winner);
    else EXPECT_EQ(get_world()->winner_flags[0], -1);
    EXPECT_EQ(get_world()->turn_frame, 0);
}

INSTANTIATE_TEST_SUITE_P(Scores, FinalScore,
                         testing::Values(ScoreCase{10.9f, 10.1f, 1, -1}, ScoreCase{11.0f, 10.9f, 0, 0},
                                         ScoreCase{-5.0f, 3.0f, 0, 1}, ScoreCase{1e30f, 1e31f, 1, -1},
                                         ScoreCase{-1e30f, 0.0f, 0, 1}));

}  // namespace

namespace {

// Touches the opponent's head with player 0's right hand, gently.
void touch_head_with_hand() {
    PlayerRecord* p0 = get_player(0);
    PlayerRecord* p1 = get_player(1);
    set_every_joint(0, JS_HOLD);
    set_every_joint(1, JS_HOLD);
    const dReal* hand = dBodyGetPosition(p0->body[BODY_R_HAND]);
    // 0.29 along y is near enough for hand and head to overlap, and no speed is given, so a break
    // comes from the touch itself and not from a blow.
    move_player(1, hand[0], hand[1] - 0.29, hand[2]);
    (void)p1;
    step_frames(3);
}

TEST(Crush, AHardPartBreaksTheJointOfWhatItTouches) {
    set_mod_folder(ZK_SOURCE_DIR "/data/mod");
    start_test_match();
    MatchRules r = *get_local_rules();
    ASSERT_EQ(set_rule_option("mod", "steel_fists.zkm", &r), 0);
    *get_local_rules() = r;
    new_match(0, 0, get_local_rules(), 0);
    end_ghost_preview();  // the start's preview: the fists meet in the real world
    // Shows that the mod is really in force; with an ordinary hand the checks below would mean
    // nothing.
    ASSERT_EQ(player_body_def(0, BODY_R_HAND)->flag & BODY_FLAG_CRUSH_HARD, BODY_FLAG_CRUSH_HARD);
    touch_head_with_hand();
    EXPECT_EQ(get_player(1)->joint_state_rec[JOINT_NECK].broken, BREAK_DISMEMBER) << "the steel fist crushed the neck";
    EXPECT_EQ(get_player(0)->joint_state_rec[JOINT_R_WRIST].broken, BREAK_NONE) << "a hard part is never crushed";
    set_mod_folder(nullptr);
}

TEST(Crush, AnOrdinaryHandCrushesNothing) {
    start_test_match();
    touch_head_with_hand();
    dContactGeom c;
    // Without this the test would also pass if the hand had missed the head. One contact is enough
    // for an answer, so room for one is given.
    EXPECT_GT(dCollide(get_player(0)->body_geom[BODY_R_HAND], get_player(1)->body_geom[BODY_HEAD], 1, &c, sizeof c), 0)
        << "hand and head are touching";
    EXPECT_EQ(get_player(1)->joint_state_rec[JOINT_NECK].crush_mark, 0);
    EXPECT_EQ(get_player(1)->joint_state_rec[JOINT_NECK].broken, BREAK_NONE);
}

}  // namespace

namespace {

TEST(Disqualification, TheGracePeriodCountsFramesOfGroundContact) {
    MatchRules r = rules_with("flags", "1");
    set_rule_option("dqtimeout", "20", &r);
    start_test_match(&r);
    PlayerRecord* p = get_player(0);
    WorldState* w = get_world();
    double at[3] = {1, 0, 0};
    int part = BODY_HEAD;
    // The first contact is at frame 5. The loop makes twenty contacts, up to frame 24, and none
    // may disqualify; the one after it, at frame 25, is twenty frames after the first and does.
    for (w->match_frame = 5; w->match_frame < 25; ++w->match_frame) {
        count_ground_contact(0, part, at);
        ASSERT_EQ(p->disqualified, 0) << "frame " << w->match_frame;
    }
    count_ground_contact(0, part, at);
    EXPECT_EQ(p->disqualified, 1) << "twenty frames on the floor";
    EXPECT_FLOAT_EQ(p->injury, 3000.0f);
    // Hands and feet never count inside the dojo; a part with flag 32 neither.
    PlayerRecord* q = get_player(1);
    // Fifty frames, well past the limit of 20, yet a foot does not even start the count:
    // dq_start_frame stays 0.
    for (w->match_frame = 30; w->match_frame < 80; ++w->match_frame) count_ground_contact(1, BODY_L_FOOT, at);
    EXPECT_EQ(q->disqualified, 0);
    EXPECT_EQ(q->dq_start_frame, 0);
}

TEST(Disqualification, LeavingTheDojoWithDqflagIsAtOnce) {
    MatchRules r = rules_with("dojosize", "100");
    set_rule_option("dqflag", "1", &r);
    // The long grace period makes sure that the disqualification at frame 10 comes from dqflag and
    // not from the count.
    set_rule_option("dqtimeout", "50", &r);
    start_test_match(&r);
    get_world()->match_frame = 10;
    double inside[3] = {1, 0, 0}, outside[3] = {3, 0, 0};
    count_ground_contact(0, BODY_L_FOOT, inside);
    EXPECT_EQ(get_player(0)->disqualified, 0);
    count_ground_contact(0, BODY_L_FOOT, outside);
    EXPECT_EQ(get_player(0)->disqualified, 1) << "a foot outside the dojo";
    EXPECT_DOUBLE_EQ(get_world()->dq_position[0][0], 3.0);
}

TEST(ServerMatch, AnnouncedBreaksAndTheResultLine) {
    start_test_match();
    // Marks the match as one run by a server. The client state is shared, so it goes back to 0 at
    // the end, when the announced breaks and the result are cleared too.
    get_client_state()->game_type = 1;
    get_announced_break(1, JOINT_L_KNEE)->kind = BREAK_FRACTURE;
    get_announced_break(1, JOINT_L_KNEE)->frame = 3;
    apply_announced_breaks(2);
    EXPECT_EQ(get_player(1)->joint_state_rec[JOINT_L_KNEE].broken, BREAK_NONE);
    apply_announced_breaks(3);
    EXPECT_EQ(get_player(1)->joint_state_rec[JOINT_L_KNEE].broken, BREAK_FRACTURE);
    EXPECT_EQ(get_announced_break(2, 0), nullptr);
    ServerResult* res = get_server_result();
    res->arrived = 1;
    // The result can be known ahead of the local match, so it is held until match_frame reaches
    // 40; at 39 nothing is applied.
    res->frame = 40;
    res->result = 0;
    res->winners[0] = 1;
    res->num_winners = 1;
    res->losers[0] = 0;
    res->num_losers = 1;
    res->injury[0] = 123;
    res->score[1] = 456;
    res->winner_value = 1;
    get_world()->match_frame = 39;
    EXPECT_EQ(apply_server_result(), 0);
    get_world()->match_frame = 40;
    EXPECT_EQ(apply_server_result(), 1);
    EXPECT_EQ(get_world()->game_over, 1);
    EXPECT_EQ(get_world()->winner_flags[1], 1);
    EXPECT_FLOAT_EQ(get_player(0)->injury, 123.0f);
    EXPECT_FLOAT_EQ(get_player(1)->score, 456.0f);
    clear_server_result();
    clear_announced_breaks();
    get_client_state()->game_type = 0;
}

}  // namespace

namespace {

int drops = 0;
// Takes the place of the program's blood hook, so its expectations are checked on each drop while
// the frames run.
void count_drop(int, int part, const double*, const double*, int k, double amount) {
    EXPECT_EQ(part, NUM_BODIES + JOINT_NECK);
    EXPECT_GE(k, 4);
    EXPECT_LT(k, 10);
    EXPECT_GE(amount, 0.0);
    ++drops;
}

TEST(Bleeding, ATornJointBleedsForThirtyFrames) {
    MatchRules r = rules_with("flags", "0");
    start_test_match(&r);
    // Hooked in before the joint is torn, so that the first drops are counted too.
    match_host()->emit_blood = count_drop;
    break_joint(0, JOINT_NECK, BREAK_DISMEMBER);
    dBodySetLinearVel(get_player(0)->body[BODY_HEAD], 3, 0, 0);
    // Ten frames more than the wound bleeds, so the timer has run out by the end.
    step_frames(40);
    EXPECT_GT(drops, 0);
    EXPECT_FLOAT_EQ(get_player(0)->joint_state_rec[JOINT_NECK].blood_timer, 0.0f);
    int after = drops;
    step_frames(5);
    EXPECT_EQ(drops, after) << "the wound has stopped bleeding";
}

}  // namespace

namespace {

TEST(Contacts, TheCountersDescribeTheFramesCollisions) {
    start_test_match();
    set_every_joint(0, JS_HOLD);
    set_every_joint(1, JS_HOLD);
    step_frames(10);   // the fighters settle onto the floor
    // A pointer, not a copy: the next step can change what it shows, so the pair count is saved
    // before that step.
    const int* c = get_collision_counters();
    EXPECT_GT(c[COUNT_PAIRS], 0);
    EXPECT_GT(c[COUNT_WITH_CONTACTS], 0) << "the feet stand on the ground";
    EXPECT_LE(c[COUNT_WITH_CONTACTS], c[COUNT_PAIRS]);
    EXPECT_GE(c[COUNT_CONTACTS], c[COUNT_WITH_CONTACTS]);
    EXPECT_LE(c[COUNT_CONTACTS], MAX_CONTACTS * c[COUNT_WITH_CONTACTS]) << "at most eight contacts a pair";
    EXPECT_GE(c[COUNT_TWO_OWNERS], c[COUNT_WITH_CONTACTS]) << "every touch so far is a fighter on the ground";
    // Each frame counts afresh.
    const int pairs = c[COUNT_PAIRS];
    step_frames(1);
    EXPECT_LT(get_collision_counters()[COUNT_PAIRS], 2 * pairs);
}

}  // namespace
