// The fighters on the real physics world: motors, grips, the turn cycle, repeatability.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>
#include "match/turn/frame_texts.h"
#include "match/turn/history_store.h"
#include "match/turn/match_step.h"
#include "match/turn/snapshot_store.h"
#include "match/turn/turn_commit.h"
#include "match/world/joint_states.h"
#include "match/world/world_build.h"
#include "match_fixture.h"

namespace {

// Starts a match through the fixture, drives both fighters turn by turn and checks what the
// physics and the turn cycle made of it. The usual path is start_test_match, then joint or grip
// states, then run_test_turn, after which the tests read hinge angles, body positions or the world
// state. The measuring helpers start a match of their own, so two results can be compared
// directly. The frame-order test instead puts logging functions into the host's slots, which share
// one list of step names and the frame number they look for.
double head_drop_after_turns(int state, int turns) {
    start_test_match();
    double start = body_z(0, BODY_HEAD);
    for (int t = 0; t < turns; ++t) {
        set_every_joint(0, state);
        set_every_joint(1, state);
        run_test_turn();
    }
    return start - body_z(0, BODY_HEAD);
}

TEST(FighterPhysics, HoldStandsWhileRelaxFalls) {
    // Both measurements start from a new match, so the relaxed run does not inherit the pose left
    // by the holding one. A drop is positive when the head ends lower: from 1.6 to 1.0 gives 0.6,
    // which passes the relaxed bound.
    double hold = head_drop_after_turns(JS_HOLD, 10);
    double relax = head_drop_after_turns(JS_RELAX, 10);
    EXPECT_LT(hold, 0.1) << "a fighter holding every joint stays standing";
    EXPECT_GT(relax, 0.5) << "a relaxed fighter collapses";
}

// Returns the signed hinge movement in radians over one turn in which a single joint of player 0
// gets the given state while the others hold.
double angle_change(int joint, int state) {
    start_test_match();
    set_every_joint(0, JS_HOLD);
    set_every_joint(1, JS_HOLD);
    run_test_turn();
    // Read after a first turn of holding, so movement from the starting pose is not counted.
    double before = dJointGetHingeAngle(get_player(0)->hinge[joint]);
    set_every_joint(0, JS_HOLD);
    // Must follow set_every_joint, which would otherwise put this joint back to hold.
    change_joint_state(0, joint, state);
    run_test_turn();
    return dJointGetHingeAngle(get_player(0)->hinge[joint]) - before;
}

class MotorDirection : public testing::TestWithParam<int> {};

TEST_P(MotorDirection, ForwardAndBackTurnTheHingeOppositeWays) {
    int joint = GetParam();
    double forward = angle_change(joint, JS_FORWARD);
    double back = angle_change(joint, JS_BACK);
    // 0.02 radians is a little over one degree; the lower bound keeps a motor that barely moves
    // from passing on its sign alone.
    EXPECT_GT(fabs(forward), 0.02) << joint_name(joint);
    EXPECT_GT(fabs(back), 0.02) << joint_name(joint);
    // The product is negative only when the signs differ: 0.3 and -0.2 give -0.06, while two turns
    // the same way give a positive value.
    EXPECT_LT(forward * back, 0) << joint_name(joint) << " forward " << forward << " back " << back;
}

INSTANTIATE_TEST_SUITE_P(Joints, MotorDirection,
                         testing::Values(JOINT_NECK, JOINT_CHEST, JOINT_LUMBAR, JOINT_R_SHOULDER, JOINT_L_SHOULDER,
                                         JOINT_R_PECS, JOINT_R_WRIST));

TEST(FighterPhysics, GripClosesOnlyOnContact) {
    start_test_match();
    set_every_joint(0, JS_HOLD);
    set_every_joint(1, JS_HOLD);
    ASSERT_EQ(set_grip_state(0, BODY_L_HAND, GRIP_CLOSED), 0);
    run_test_turn();
    PlayerRecord* p = get_player(0);
    // The wanted state and the physical grip are separate: grip_left can say closed while no joint
    // exists.
    EXPECT_EQ(p->grip_left, GRIP_CLOSED);
    EXPECT_EQ(p->grip_joint[BODY_L_HAND], nullptr) << "a closed hand in the air holds nothing";

    // Bring the opponent's head into the closed hand.
    const dReal* hand = dBodyGetPosition(p->body[BODY_L_HAND]);
    // ODE returns a pointer to the body's position, not a copy, so the coordinates are used here
    // before the next turn moves the hand.
    ASSERT_EQ(move_player(1, hand[0] + 0.25, hand[1], hand[2]), 0);
    set_every_joint(0, JS_HOLD);
    set_every_joint(1, JS_HOLD);
    run_test_turn();
    ASSERT_NE(p->grip_joint[BODY_L_HAND], nullptr) << "touching the opponent closes the grip";
    EXPECT_EQ(p->grip_target[BODY_L_HAND], -1);
    // Index 1 asks for the second body attached to the joint, here the opponent's head.
    EXPECT_EQ(dJointGetBody(p->grip_joint[BODY_L_HAND], 1), get_player(1)->body[BODY_HEAD]);
    EXPECT_EQ(p->grip_joint[BODY_R_HAND], nullptr) << "the open hand grips nothing";

    // Opening frees the grip at the next frame, the size changes at once.
    get_world()->game_paused = 1;
    set_grip_state(0, BODY_L_HAND, GRIP_RELEASED);
    dVector3 sides;
    dGeomBoxGetLengths(p->body_geom[BODY_L_HAND], sides);
    // No frame has run since the release, so the box already has its built-in side while the grip
    // joint below still exists.
    EXPECT_FLOAT_EQ(sides[0], BUILTIN_BODIES[BODY_L_HAND].sides[0]);
    EXPECT_NE(p->grip_joint[BODY_L_HAND], nullptr);
    run_test_turn();
    EXPECT_EQ(p->grip_joint[BODY_L_HAND], nullptr);
}

TEST(TurnCycle, FreezesAfterEachTurnsFrames) {
    MatchRules rules{};
    apply_default_rules(0, &rules);
    ASSERT_EQ(set_rule_option("turnframes", "10,20", &rules), 0);
    start_test_match(&rules);
    // The two lengths repeat in order: turn 2 takes 10 frames again and turn 3 takes 20.
    int expected[] = {10, 20, 10, 20};
    for (int turn = 0; turn < 4; ++turn) {
        int before = get_world()->match_frame;
        int frames = run_test_turn();
        EXPECT_EQ(frames, expected[turn]) << "turn " << turn;
        EXPECT_EQ(get_world()->match_frame - before, expected[turn]);
        // The freeze count runs over the whole match, so it is 1 after turn 0 and 4 after turn 3.
        EXPECT_EQ(host_log().freezes, turn + 1);
    }
    int enter_freeze = 0;
    for (int h : host_log().hooks) enter_freeze += h == HOOK_ENTER_FREEZE;
    EXPECT_EQ(enter_freeze, 4);
}

TEST(TurnCycle, FirstCountdownKeepsTurnPlusOne) {
    start_test_match();
    get_world()->ghost_mode = 0;
    run_turn(7);
    // The requested 7 frames are stored as 8, one more than the length.
    EXPECT_EQ(get_world()->turn_frame, 8);
    EXPECT_EQ(get_world()->game_paused, 0);
}

struct TurnListCase {
    const char* text;
    int first_length;
};
class TurnList : public testing::TestWithParam<TurnListCase> {};

TEST_P(TurnList, EveryListEndsItsTurn) {
    MatchRules rules{};
    apply_default_rules(0, &rules);
    // The texts include malformed lists, so the test looks at the turn that results and not at the
    // return value.
    set_rule_option("turnframes", GetParam().text, &rules);
    start_test_match(&rules);
    EXPECT_EQ(run_test_turn(), GetParam().first_length) << GetParam().text;
    // Even a turn of zero frames has to end frozen, or the match would run on without waiting for
    // moves.
    EXPECT_EQ(get_world()->game_paused, 1);
}

// Only the first entry decides the expected length: "3,x" gives 3 frames, while "abc" and "-5"
// both give a turn of none.
INSTANTIATE_TEST_SUITE_P(Lists, TurnList,
                         testing::Values(TurnListCase{"", 10}, TurnListCase{"-5", 0}, TurnListCase{"0", 0},
                                         TurnListCase{"abc", 0}, TurnListCase{"3,x", 3},
                                         TurnListCase{",,,,", 0}));

TEST(TurnCycle, ABrokenListLengthCannotDivideByZero) {
    start_test_match();
    // The count is written straight into the rules, past the option parser, so that run_turn
    // itself meets a zero and then a negative count.
    get_match_rules()->turnframes_count = 0;
    run_turn(0);
    // Ten frames plus the extra one of a first countdown give 11.
    EXPECT_EQ(get_world()->turn_frame, 11);
    get_match_rules()->turnframes_count = -3;
    run_turn(0);
    EXPECT_EQ(get_world()->turn_frame, 11);
}

// Plays eight turns of a fixed pattern from a new match and returns the hash of the final state,
// so calls differ only if something outside the script leaks in.
unsigned long long scripted_match_hash() {
    start_test_match();
    static constexpr int STATES[] = {JS_FORWARD, JS_BACK, JS_HOLD, JS_RELAX};
    for (int turn = 0; turn < 8; ++turn) {
        for (int j = 0; j < NUM_JOINTS; ++j) {
            get_world()->game_paused = 1;
            // The pattern shifts with turn and joint: in turn 1, joint 0 goes back for player 0
            // (index 1) and relaxes for player 1 (index 3).
            change_joint_state(0, j, STATES[(turn + j) % 4]);
            change_joint_state(1, j, STATES[(turn * 3 + j) % 4]);
        }
        run_test_turn();
    }
    return state_hash();
}

TEST(FighterPhysics, SameInputsGiveTheSameStateBitForBit) {
    unsigned long long first = scripted_match_hash();
    unsigned long long second = scripted_match_hash();
    EXPECT_EQ(first, second) << std::hex << first << " vs " << second;
}

TEST(FighterPhysics, ALocalMatchRunsToItsLastFrame) {
    start_test_match();
    int turns = 0;
    // The cap of 100 turns ends the loop even if game_over is never set.
    while (!get_world()->game_over && turns < 100) {
        set_every_joint(0, turns % 2 ? JS_FORWARD : JS_BACK);
        set_every_joint(1, JS_HOLD);
        run_test_turn();
        ++turns;
    }
    EXPECT_EQ(get_world()->game_over, 1);
    EXPECT_EQ(get_world()->match_frame, 500);
    // 500 frames at 10 frames a turn make 50 turns.
    EXPECT_EQ(turns, 50);
    int end_hooks = 0;
    for (int h : host_log().hooks) end_hooks += h == HOOK_END_GAME;
    EXPECT_EQ(end_hooks, 1);
}

TEST(FighterPhysics, OnlyHeadHandsFeetAndJointSpheresTouchTheGround) {
    start_test_match();
    PlayerRecord* p = get_player(0);
    for (int b = 0; b < NUM_BODIES; ++b) {
        // Storing the masked bits in a bool turns any set bit into true; the raw mask value could
        // differ from the comparison's true.
        bool ground = dGeomGetCollideBits(p->body_geom[b]) & collide::GROUND;
        EXPECT_EQ(ground, BUILTIN_BODIES[b].ground_contact != 0) << bodypart_name(b);
    }
    for (int j = 0; j < NUM_JOINTS; ++j) EXPECT_TRUE(dGeomGetCollideBits(p->joint_geom[j]) & collide::GROUND);
}

TEST(FighterPhysics, RebuildingTheWorldManyTimesKeepsWorking) {
    for (int i = 0; i < 5; ++i) {
        start_test_match();
        ASSERT_NE(get_physics_world(), nullptr);
        run_test_turn();
    }
    // The count stays at the four players of one world; adding up over five rebuilds would give
    // 20.
    EXPECT_EQ(get_players_created(), 4);
}

}  // namespace

namespace {

// The frame's own steps (history, snapshot, texts, sounds) are direct calls; what the hooks and the
// renderer's slots see of them shows the order: the history entry before enter_frame, the snapshot and
// the speech-bubble text of the frame before the blood drops slow, the trails last.
std::vector<std::string> calls;
// The test sets this before stepping, and the logging functions use it to tell this frame's
// records from older ones.
int step_frame = 0;
// Writes a name only if the earlier step has left its trace and the later one has not, so a wrong
// order shows as a missing name.
int log_hook(int event, int, int) {
    if (event == HOOK_ENTER_FRAME) {
        // history_index points past the newest entry, hence the minus one.
        const HistoryEntry* entry = get_history_entry(get_world()->history_index - 1);
        if (entry != nullptr && entry->frame == step_frame) calls.push_back("history");
        // enter_frame is logged only while this frame has no snapshot yet; a snapshot taken too
        // early would drop the name.
        if (!frame_snapshot_valid(step_frame)) calls.push_back("enter_frame");
    }
    return 0;
}
// By the time the blood drops slow, the snapshot and the text must both exist, so each is logged
// here before the blood itself.
void log_blood() {
    if (frame_snapshot_valid(step_frame)) calls.push_back("snapshot");
    if (get_frame_text(step_frame)->text[0][0] != '\0') calls.push_back("texts");
    calls.push_back("blood");
}
void log_trails() { calls.push_back("trails"); }

TEST(FrameOrder, OneFrameDoesItsWorkInOrder) {
    ASSERT_EQ(alloc_frame_history(), 0);
    start_test_match();
    MatchHost* h = match_host();
    // The slots are replaced after start_test_match, so the match is already set up when logging
    // begins.
    h->call_hook = log_hook;
    h->slow_blood_drops = log_blood;
    h->update_trails = log_trails;
    get_world()->ghost_mode = 0;
    run_turn(5);
    change_joint_state(0, 0, JS_FORWARD);
    // Drops whatever run_turn logged, leaving only the one frame under test.
    calls.clear();
    int frame = get_world()->match_frame;
    step_frame = frame;
    set_player_emote(0, "hup", 5);
    // Ties the emote to the frame about to run, so its text is expected in that frame's record.
    get_player(0)->emote_frame = frame;
    step_game_frame(0);
    std::vector<std::string> expected = {"history", "enter_frame", "snapshot", "texts", "blood", "trails"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(get_world()->match_frame, frame + 1);
    EXPECT_EQ(get_player(0)->pending_joint_state[0], 0) << "the request acted in this frame";
    // Forward on joint 0 drives the motor with a negative velocity.
    EXPECT_LT(dJointGetHingeParam(get_player(0)->hinge[0], dParamVel), 0);
    calls.clear();
    get_world()->game_paused = 1;
    step_game_frame(0);
    EXPECT_TRUE(calls.empty()) << "a frozen match does nothing";
}

}  // namespace
