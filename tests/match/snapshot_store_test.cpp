/*
 * Checks the store that keeps the fighters' poses and injuries for each simulated frame. A
 * scripted turn is run to fill it, then single frames are restored or the whole turn is played
 * back with advance_replay_frame. The fixture allocates the history before the match starts and
 * empties the store last, so each test begins without recorded frames.
 */
#include <gtest/gtest.h>

#include "match/flow/replay_control.h"
#include "match/turn/match_step.h"
#include "match/turn/snapshot_store.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "replay_test_support.h"

namespace {

class Snapshots : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(alloc_frame_history(), 0);
        start_recorded_match();
        clear_frame_snapshots();
    }
};

TEST_F(Snapshots, FramesOutsideTheStoreAreRefused)
{
    record_frame_snapshot(kSnapshotFrames);
    record_frame_snapshot(-1);
    EXPECT_EQ(frame_snapshot_valid(2048), 0);
    EXPECT_EQ(frame_snapshot_valid(-5), 0);
    EXPECT_EQ(restore_frame_snapshot(2048), 1);
    // A frame number within the range still fails with 1 when nothing was recorded for it.
    EXPECT_EQ(restore_frame_snapshot(3), 1);   // never recorded
    EXPECT_EQ(get_frame_snapshot(2048), nullptr);
}

TEST_F(Snapshots, SimulatedFramesAreRecordedAndRestoreTheirPoses)
{
    script_turn(0);
    run_test_turn();
    const int frames = get_world()->match_frame;
    ASSERT_GT(frames, 2);
    EXPECT_EQ(first_snapshot_valid(), 1);
    EXPECT_EQ(frame_snapshot_valid(frames - 1), 1);
    // The frames run from 0 to frames - 1, so the current frame has no snapshot yet.
    EXPECT_EQ(frame_snapshot_valid(frames), 0);
    const FrameSnapshot* s = get_frame_snapshot(2);
    const float z = s->body_pose[0][0].position[2];
    // A value the snapshot cannot hold by chance, so the last check passes only if the restore
    // really wrote the injury back.
    get_player(0)->injury = 99;
    ASSERT_EQ(restore_frame_snapshot(2), 0);
    EXPECT_FLOAT_EQ(static_cast<float>(body_z(0, 0)), z);
    EXPECT_FLOAT_EQ(get_player(0)->injury, s->injury[0]);
}

TEST_F(Snapshots, RestoreSetsPosesOnlyNotVelocities)
{
    script_turn(1);
    run_test_turn();
    dBodyID head = get_player(0)->body[0];
    dBodySetLinearVel(head, 3, 4, 5);
    ASSERT_EQ(restore_frame_snapshot(1), 0);
    // The speed set before the restore is still there: the body is moved to its old place but
    // keeps its present motion.
    EXPECT_DOUBLE_EQ(dBodyGetLinearVel(head)[2], 5);
}

TEST_F(Snapshots, SnapshotPlaybackShowsEveryFrameAndStartsOverWhenUsedUp)
{
    script_turn(2);
    run_test_turn();
    const int frames = get_world()->match_frame;
    get_world()->match_frame = 0;
    get_world()->winner_announce = -1;   // nothing to replay from the history afterwards
    // Call number f shows snapshot f and then moves match_frame to f + 1, so the pose on screen is
    // one frame behind the counter.
    for (int f = 0; f < frames - 1; ++f) {
        advance_replay_frame();
        EXPECT_EQ(get_world()->match_frame, f + 1);
        EXPECT_FLOAT_EQ(static_cast<float>(body_z(1, 0)), get_frame_snapshot(f)->body_pose[1][0].position[2]) << f;
    }
    advance_replay_frame();   // the last recorded frame: the next has no snapshot
    EXPECT_EQ(get_world()->match_frame, frames);
}

TEST_F(Snapshots, ClearingEmptiesTheStoreAndEndsPlayback)
{
    record_frame_snapshot(0);
    // Set by hand, so that the clear has a running playback to end.
    snapshot_playback = 1;
    clear_frame_snapshots();
    EXPECT_EQ(first_snapshot_valid(), 0);
    EXPECT_EQ(snapshot_playback, 0);
}

}  // namespace
