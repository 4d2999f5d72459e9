// The built-in tables, their names and maps, and the record accessors.
#include <gtest/gtest.h>
#include <cstring>
#include "match/world/body_defs.h"
#include "match/world/joint_states.h"
#include "match/world/players.h"
#include "match_fixture.h"

namespace {

TEST(BodyTables, NamesAndEndRows) {
    EXPECT_STREQ(joint_name(0), "NECK");
    EXPECT_STREQ(joint_name(1), "SPLEX");
    // The last joint is row 18 or 19; index 20 still gives the end row's own name, and only
    // indexes beyond it or below zero fall back to "NONE". The body names behave alike, one row
    // later.
    EXPECT_STREQ(joint_name(18), "R_ANCHOR");
    EXPECT_STREQ(joint_name(20), "JOINTS");
    EXPECT_STREQ(joint_name(21), "NONE");
    EXPECT_STREQ(joint_name(-1), "NONE");
    EXPECT_STREQ(bodypart_name(4), "THORAX");
    EXPECT_STREQ(bodypart_name(21), "BODYPARTS");
    EXPECT_STREQ(bodypart_name(22), "NONE");
    // The end row carries a null name and shape -1, so code that prints or compares names must
    // stop before it.
    EXPECT_EQ(BUILTIN_BODIES[NUM_BODIES].name, nullptr);
    EXPECT_EQ(BUILTIN_BODIES[NUM_BODIES].shape, -1);
    EXPECT_EQ(BUILTIN_JOINTS[NUM_JOINTS].name, nullptr);
    EXPECT_STREQ(BUILTIN_BODIES[17].name, "l_leg");
    EXPECT_STREQ(BUILTIN_BODIES[18].name, "r_leg");
    // Each row repeats its own position, so a row inserted or moved without renumbering the others
    // fails here.
    for (int b = 0; b < NUM_BODIES; ++b) EXPECT_EQ(BUILTIN_BODIES[b].index, b);
    for (int j = 0; j < NUM_JOINTS; ++j) EXPECT_EQ(BUILTIN_JOINTS[j].index, j);
}

TEST(BodyTables, MapsAndLookups) {
    EXPECT_EQ(body_to_joint(1), 0);
    EXPECT_EQ(body_to_joint(3), 1);
    // 21 is the end row of the bodies and 20 that of the joints; neither maps to anything, and -1
    // says so.
    EXPECT_EQ(body_to_joint(21), -1);
    EXPECT_EQ(joint_to_body(16), 18);
    EXPECT_EQ(joint_to_body(20), -1);
    // Where both maps are defined from a joint, they lead back to it.
    for (int j = 0; j < NUM_JOINTS; ++j) {
        int b = joint_to_body(j);
        if (j == 1 || j == 2 || j == 3) continue;   // the torso joints share bodies
        // Joint 16, for example, leads to body 18, which must lead back to 16. A joint whose body
        // belongs to another joint would break the round trip.
        EXPECT_EQ(body_to_joint(b), j) << joint_name(j);
    }
    EXPECT_EQ(find_joint_by_name("l_axilla"), 7);
    // Lookup is case-sensitive and uses the lower-case table names, so the upper-case text that
    // joint_name(0) returns cannot be fed back into it.
    EXPECT_EQ(find_joint_by_name("neck"), 0);
    EXPECT_EQ(find_joint_by_name("NECK"), -1);
    EXPECT_EQ(find_body_by_name("l_foot"), 20);
    EXPECT_EQ(find_body_by_name("tail"), -1);
}

TEST(Accessors, OutOfRangeIndexesGiveNull) {
    EXPECT_EQ(get_player(-1), nullptr);
    EXPECT_EQ(get_player(4), nullptr);
    // Slot 3 is accepted and slot 4 refused, which pins the upper edge of the player table.
    EXPECT_NE(get_player(3), nullptr);
    EXPECT_EQ(get_geom_info(-1), nullptr);
    EXPECT_EQ(get_stance(32), nullptr);
    EXPECT_EQ(get_blood_body(256), nullptr);
}

TEST(Accessors, NamesAndFolders) {
    start_test_match();
    EXPECT_STREQ(get_player(0)->name, "zelk");
    // Giving a player the name already held returns 1, and a real change returns 0, so the
    // starting name is checked first.
    EXPECT_EQ(set_player_name(0, "zelk"), 1);
    EXPECT_EQ(set_player_name(0, "[CLAN]Somebody"), 0);
    // The folder is derived from the name: the bracketed prefix is dropped and the rest
    // lower-cased.
    EXPECT_STREQ(get_player(0)->custom_folder, "somebody");
    EXPECT_EQ(set_player_name(1, "../../etc"), 0);
    EXPECT_STREQ(get_player(1)->custom_folder, "") << "a name that is not a bare folder gives no folder";
    std::string long_name(100, 'x');
    EXPECT_EQ(set_player_name(1, long_name.c_str()), 0);
    // An overlong name is cut rather than refused: the call reports success and 31 of the 100
    // characters remain.
    EXPECT_EQ(strlen(get_player(1)->name), 31u);
}

TEST(Accessors, FocusBodyBounds) {
    start_test_match();
    // 21 is accepted although it is the end row and not a real body; the first refused value is
    // 22.
    EXPECT_EQ(set_player_focus_body(0, 21), 0);
    EXPECT_EQ(set_player_focus_body(0, 22), 1);
    EXPECT_EQ(set_player_focus_body(4, 0), 1) << "slot players_created is not a player";
    EXPECT_EQ(set_player_focus_body(-1, 0), 1);
}

TEST(JointRequests, HostileIndexesAreRefused) {
    start_test_match();
    // Refusal is -1 here because 0 and 1 already mean a new and a repeated request.
    // apply_joint_state and set_grip_state below have no such split and refuse with 1.
    EXPECT_EQ(change_joint_state(4, 0, JS_HOLD), -1);
    EXPECT_EQ(change_joint_state(-1, 0, JS_HOLD), -1);
    EXPECT_EQ(change_joint_state(0, 20, JS_HOLD), -1);
    EXPECT_EQ(change_joint_state(0, -1, JS_HOLD), -1);
    EXPECT_EQ(change_joint_state(0, 0, 9), -1);
    EXPECT_EQ(apply_joint_state(0, 20, JS_HOLD), 1);
    EXPECT_EQ(apply_joint_state(4, 0, JS_HOLD), 1);
    EXPECT_FALSE(may_change_joint(0, 20));
    EXPECT_FALSE(may_change_joint(4, 0));
    // Body 5 is in range but is not a hand, so it has no grip to set.
    EXPECT_EQ(set_grip_state(0, 5, GRIP_CLOSED), 1);
    EXPECT_EQ(set_grip_state(9, BODY_L_HAND, GRIP_CLOSED), 1);
    EXPECT_EQ(set_grip_state(0, BODY_L_HAND, 7), 1);
}

TEST(JointRequests, RepeatsCountAndFracturesRefuse) {
    start_test_match();
    PlayerRecord* p = get_player(0);
    // Zeroed so that the 2 below comes from these two calls alone: the repeat returns 1 but is
    // counted as well.
    p->joint_changes = 0;
    EXPECT_EQ(change_joint_state(0, 3, JS_FORWARD), 0);
    EXPECT_EQ(change_joint_state(0, 3, JS_FORWARD), 1);
    EXPECT_EQ(p->joint_changes, 2);
    // The two kinds of damage answer differently: a dismembered joint still gives 0 though
    // may_change_joint denies it, while a fractured one gives -1. A zero therefore does not prove
    // that the joint may be changed.
    p->joint_state_rec[4].broken = BREAK_DISMEMBER;
    EXPECT_EQ(change_joint_state(0, 4, JS_HOLD), 0);
    EXPECT_FALSE(may_change_joint(0, 4));
    p->joint_state_rec[5].broken = BREAK_FRACTURE;
    EXPECT_EQ(change_joint_state(0, 5, JS_HOLD), -1);
    // The direction comes first and the player second, unlike in change_joint_state. With 0 joint
    // 6 goes from relax to forward, with 1 it goes back to relax, and the toggle then turns relax
    // into hold.
    EXPECT_EQ(cycle_joint_state(0, 0, 6), 0);
    EXPECT_EQ(get_joint_state(0, 6), JS_FORWARD) << "relax steps on to forward";
    EXPECT_EQ(cycle_joint_state(1, 0, 6), 0);
    EXPECT_EQ(get_joint_state(0, 6), JS_RELAX);
    EXPECT_EQ(toggle_hold_relax(0, 6), 0);
    EXPECT_EQ(get_joint_state(0, 6), JS_HOLD);
}

}  // namespace
