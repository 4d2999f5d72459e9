/*
 * Checks the ghost preview, which simulates copies of the fighters ahead of the frozen match. The
 * copies sit in the player slots after the real ones, so with n players the ghost of slot i is
 * slot n + i. The tests step the preview with step_ghost_frame or run_ghost_frame, then compare
 * the copies with a real turn, with the stored frames or with the expected flags. A preview that
 * fits the store is simulated once and then replayed from it; a longer one is simulated again from
 * its start.
 */
#include "match/turn/ghost_preview.h"
#include "match/turn/match_step.h"
#include "match/turn/turn_commit.h"
#include "match/world/env_objects.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "match_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One body's state, copied out by value because the pointers ODE returns refer to the live body
// and change with the next step.
struct BodyPose {
    double position[3];
    double velocity[3];
};

// Lists the bodies slot by slot, so entry i is body i % NUM_BODIES of player i / NUM_BODIES. Ghost
// and real lists taken with the same player count therefore line up index by index.
std::vector<BodyPose> poses_of(int first_slot, int players)
{
    std::vector<BodyPose> out;
    for (int i = 0; i < players; ++i) {
        PlayerRecord* p = get_player(first_slot + i);
        for (int b = 0; b < NUM_BODIES; ++b) {
            BodyPose pose;
            const dReal* x = dBodyGetPosition(p->body[b]);
            const dReal* v = dBodyGetLinearVel(p->body[b]);
            for (int k = 0; k < 3; ++k) {
                pose.position[k] = x[k];
                pose.velocity[k] = v[k];
            }
            out.push_back(pose);
        }
    }
    return out;
}

// A turn with real motion in it: the attacker kicks and swings, the other one relaxes.
void set_turn_inputs()
{
    // Spreads three states over the joints by j % 3: joints 0, 3, 6 go forward, 1, 4, 7 back, and
    // 2, 5, 8 hold.
    for (int j = 0; j < NUM_JOINTS; ++j) change_joint_state(0, j, j % 3 == 0 ? JS_FORWARD : (j % 3 == 1 ? JS_BACK : JS_HOLD));
    set_every_joint(1, JS_RELAX);
}

struct GhostScene {
    GhostScene()
    {
        start_test_match();
        get_client_state()->selected_player = 0;
    }
};

// Searches the ghost slots n to 2n - 1 and the copies of the environment objects, since a fighter
// may be joined to either. A body found in neither counts as real.
bool is_ghost_body(dBodyID body)
{
    const int n = get_world()->num_players;
    for (int i = 0; i < n; ++i) {
        PlayerRecord* g = get_player(n + i);
        for (int b = 0; b < NUM_BODIES; ++b) {
            if (g->body[b] == body) return true;
        }
    }
    for (int o = 0; o < MAX_ENV_OBJECTS; ++o) {
        if (EnvObject* object = get_env_object_copy(o); object != nullptr && object->body == body) return true;
    }
    return false;
}

}  // namespace

TEST(GhostPreview, TrajectoryEqualsTheRealTurn)
{
    GhostScene scene;
    set_turn_inputs();
    // The number of frames the real turn will step; the result of run_test_turn below is asserted
    // to be the same, so both sides simulate equally long.
    const int turn = peek_turnframes_value() - 1;
    ASSERT_GT(turn, 0);
    ghost_both();
    WorldState* w = get_world();
    w->ghost_length = 1000;  // no restart inside the turn
    for (int f = 0; f < turn; ++f) step_ghost_frame();
    // Read while the preview is still on, since the real turn is played only after ghost_off.
    const std::vector<BodyPose> ghost = poses_of(w->num_players, w->num_players);
    ghost_off();
    ASSERT_EQ(run_test_turn(), turn);
    const std::vector<BodyPose> real = poses_of(0, w->num_players);
    ASSERT_EQ(ghost.size(), real.size());
    double worst_position = 0;
    double moved = 0;
    for (std::size_t i = 0; i < real.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            worst_position = std::max(worst_position, std::fabs(real[i].position[k] - ghost[i].position[k]));
            EXPECT_NEAR(real[i].velocity[k], ghost[i].velocity[k], 1e-4) << "body " << i;
        }
        // Tracks the largest sum of absolute velocity components, so that two motionless worlds
        // can't pass as a match.
        moved = std::max(moved, std::fabs(real[i].velocity[0]) + std::fabs(real[i].velocity[1]) + std::fabs(real[i].velocity[2]));
    }
    EXPECT_LT(worst_position, 1e-6);
    EXPECT_GT(moved, 0.1) << "the turn moved nothing; the comparison proves little";
}

TEST(GhostPreview, GhostAndRealBodiesNeverShareAJoint)
{
    GhostScene scene;
    // Player 0's left hand holds player 1's chest, as a closed grip that touched would.
    PlayerRecord* p0 = get_player(0);
    PlayerRecord* p1 = get_player(1);
    dJointID grip = dJointCreateHinge(get_physics_world(), nullptr);
    // The hand becomes body 0 of the joint and the chest body 1; the check of the copied grip
    // further down reads index 1 for that reason.
    dJointAttach(grip, p0->body[BODY_L_HAND], p1->body[BODY_CHEST]);
    const dReal* at = dBodyGetPosition(p0->body[BODY_L_HAND]);
    dJointSetHingeAnchor(grip, at[0], at[1], at[2]);
    p0->grip_joint[BODY_L_HAND] = grip;
    p0->grip_left = GRIP_CLOSED;
    // Round 0 previews player 0 alone and round 1 both, because the held player takes part in
    // either case but is hidden only in the first.
    for (int round = 0; round < 2; ++round) {
        if (round == 0) {
            ghost_one(0);
        } else {
            ghost_both();
        }
        for (int f = 0; f < 5; ++f) step_ghost_frame();
        const int n = get_world()->num_players;
        for (int slot = 0; slot < 2 * n; ++slot) {
            PlayerRecord* p = get_player(slot);
            const bool ghost_side = slot >= n;
            for (int b = 0; b < NUM_BODIES; ++b) {
                for (int k = 0; k < dBodyGetNumJoints(p->body[b]); ++k) {
                    dJointID joint = dBodyGetJoint(p->body[b], k);
                    // An ODE joint has two ends, and both must lie on the same side as the body it
                    // was reached from.
                    for (int end = 0; end < 2; ++end) {
                        dBodyID other = dJointGetBody(joint, end);
                        // A null end is attached to the static world, which belongs to neither
                        // side.
                        if (other == nullptr) continue;
                        EXPECT_EQ(is_ghost_body(other), ghost_side) << "slot " << slot << " body " << b;
                    }
                }
            }
        }
        // The ghost copy holds the ghost copy of the chest, which takes part but is not drawn alone.
        PlayerRecord* g0 = get_player(n);
        ASSERT_NE(g0->grip_joint[BODY_L_HAND], nullptr);
        EXPECT_EQ(dJointGetBody(g0->grip_joint[BODY_L_HAND], 1), get_player(n + 1)->body[BODY_CHEST]);
        EXPECT_EQ(get_player(n + 1)->disabled, 0);
        EXPECT_EQ(get_player(n + 1)->ghost_hidden, round == 0 ? 1 : 0);
        ghost_off();
    }
    // The hinge was made by hand on the real player, so it is removed here and not by ghost_off.
    destroy_grip_joints(0);
}

TEST(GhostPreview, LongModeFillsAndLoopsItsWholeStore)
{
    GhostScene scene;
    set_turn_inputs();
    ghost_one(0);
    ASSERT_EQ(set_ghost_mode(1), 0);
    WorldState* w = get_world();
    EXPECT_EQ(w->ghost_length, 400);
    EXPECT_EQ(w->ghost_mode, 1);
    // The flag is read before each frame: it must still be 0 ahead of the 400th and turn to 1 only
    // after it.
    for (int f = 0; f < 400; ++f) {
        EXPECT_EQ(ghost_store_complete, 0) << f;
        run_ghost_frame();
    }
    EXPECT_EQ(ghost_store_complete, 1);
    EXPECT_EQ(ghost_stored_frames(), 400);
    // The loop replays stored frames only: the ghost's head follows the stored frames exactly.
    PlayerRecord* g = get_player(w->num_players);
    std::vector<double> first_round;
    // 798 is two rounds of 399. The replay of 400 stored frames repeats after 399, so head height
    // f must equal height f + 399 exactly, with no tolerance, as both come from the same stored
    // frame.
    for (int f = 0; f < 798; ++f) {
        run_ghost_frame();
        first_round.push_back(dBodyGetPosition(g->body[BODY_HEAD])[2]);
    }
    for (int f = 0; f < 399; ++f) EXPECT_DOUBLE_EQ(first_round[f], first_round[f + 399]) << f;
    // Valid indexes run from 0 to 399, so 400 and -1 are the nearest ones to be refused with 1.
    EXPECT_EQ(restore_ghost_frame(400), 1);
    EXPECT_EQ(restore_ghost_frame(-1), 1);
}

TEST(GhostPreview, PreviewLongerThanTheStoreIsSimulatedAgain)
{
    GhostScene scene;
    ghost_one(0);
    WorldState* w = get_world();
    // Mode 2 takes its length from the first turn, here 20 frames more than the store can hold.
    w->first_turnframes = kGhostStoreMaxFrames + 20;
    ASSERT_EQ(set_ghost_mode(2), 0);
    EXPECT_EQ(w->ghost_length, kGhostStoreMaxFrames + 20);
    // The preview restarts after the store's maximum + 20 frames, and the remaining 5 are stored
    // anew from index 0, which gives the count of 5 below.
    for (int f = 0; f < kGhostStoreMaxFrames + 25; ++f) run_ghost_frame();
    EXPECT_EQ(ghost_store_complete, 0);
    EXPECT_EQ(ghost_stored_frames(), 5);  // the restart refilled the first frames
    EXPECT_EQ(snapshot_ghost_frame(kGhostStoreMaxFrames), 1);
}

TEST(GhostPreview, ModeRowsAndToggles)
{
    GhostScene scene;
    WorldState* w = get_world();
    ghost_off();
    ASSERT_EQ(set_ghost_mode(0), 0);
    EXPECT_EQ(w->ghost_mode, 1);
    EXPECT_EQ(set_ghost_mode(0), 0);  // row 0 again ends it
    EXPECT_EQ(w->ghost_mode, 0);
    EXPECT_EQ(w->game_paused, 1);
    set_ghost_mode(1);
    set_ghost_mode(1);  // "long" again restarts
    EXPECT_EQ(w->ghost_mode, 1);
    // Rows outside the table return 1 on both sides of it.
    EXPECT_EQ(set_ghost_mode(6), 1);
    EXPECT_EQ(set_ghost_mode(-1), 1);
    // A length of 0 is raised to 1, so the preview still reaches an end.
    w->first_turnframes = 0;  // a zero turn length still ends the preview
    set_ghost_mode(2);
    EXPECT_EQ(w->ghost_length, 1);

    toggle_ghost_both();
    EXPECT_EQ(w->ghost_mode, 2);
    EXPECT_EQ(ghost_preference, 2);
    toggle_ghost_both();
    EXPECT_EQ(w->ghost_mode, 0);
    EXPECT_EQ(ghost_preference, 0);
    // The toggles also change this global, so it is set to 1 again for the tests that follow.
    ghost_preference = 1;
}

TEST(GhostPreview, EmptyPreviewDisablesEveryFighter)
{
    GhostScene scene;
    // With -1 no player is chosen: the mode is on, yet all slots, real and ghost, are disabled.
    // Turning it off enables the real fighter again and leaves the copy disabled.
    ghost_one(-1);
    const WorldState* w = get_world();
    for (int slot = 0; slot < 2 * w->num_players; ++slot) EXPECT_EQ(get_player(slot)->disabled, 1) << slot;
    EXPECT_EQ(w->ghost_mode, 1);
    ghost_off();
    EXPECT_EQ(get_player(0)->disabled, 0);
    EXPECT_EQ(get_player(w->num_players)->disabled, 1);
}

TEST(GhostPreview, SpectatorClickOnBothShowsTheOtherPlayer)
{
    GhostScene scene;
    ghost_both();
    // With both ghosts showing, a click on player 0 hides that ghost and selects player 1.
    spectator_ghost_click(0);
    const WorldState* w = get_world();
    EXPECT_EQ(w->ghost_mode, 1);
    EXPECT_EQ(get_client_state()->selected_player, 1);
    EXPECT_EQ(get_player(w->num_players + 0)->ghost_hidden, 1);
    EXPECT_EQ(get_player(w->num_players + 1)->ghost_hidden, 0);
    ghost_off();
}

TEST(GhostPreview, StoredFramesPutBodiesAndJointSpheresBackWhereTheyWere)
{
    GhostScene scene;
    set_turn_inputs();
    ghost_both();
    WorldState* w = get_world();
    w->ghost_length = 30;
    // Empties the store after the length is set, so that the next step fills index 0 and the poses
    // in seen share the store's numbering.
    clear_ghost_store();
    PlayerRecord* g = get_player(w->num_players);
    struct Seen {
        double head[3];
        double knee[3];
    };
    std::vector<Seen> seen;
    // Reads the world pose of a body's shape and of a joint's sphere, as the sphere has to follow
    // when a frame is restored. Both calls write into the same pos, so the first result is copied
    // out before the second.
    auto look = [&] {
        Seen s;
        dReal rot[12];
        dReal pos[3];
        geom_world_pose(g->body_geom[BODY_HEAD], pos, rot);
        for (int k = 0; k < 3; ++k) s.head[k] = pos[k];
        geom_world_pose(g->joint_geom[JOINT_L_KNEE], pos, rot);
        for (int k = 0; k < 3; ++k) s.knee[k] = pos[k];
        return s;
    };
    // Frame f of the store is the pose at the start of the f-th ghost step.
    for (int f = 0; f < 30; ++f) {
        seen.push_back(look());
        step_ghost_frame();
    }
    ASSERT_EQ(ghost_store_complete, 1);
    // Stops at 29 of the 30 frames, because the replay comes round one frame short of its length,
    // as the 399 of 400 in the long mode test show.
    for (int f = 0; f < 29; ++f) {
        play_stored_ghost_frame();
        const Seen now = look();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(now.head[k], seen[f].head[k], 1e-5) << "frame " << f;
            EXPECT_NEAR(now.knee[k], seen[f].knee[k], 1e-5) << "frame " << f;
        }
    }
    ghost_off();
}
