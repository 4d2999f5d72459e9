// The frame callback's per-frame work: what it polls, which step it takes, and what it draws.
#include "match/flow/game_callbacks.h"
#include "match/host.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/match_step.h"
#include "match/turn/snapshot_store.h"
#include "match/turn/turn_commit.h"
#include "match/world/players.h"
#include "match_fixture.h"

#include <gtest/gtest.h>

namespace {

// Tallies written by the callbacks FrameScene installs; each scene zeroes them, so a test counts
// from its own setup.
struct Counts {
    int room_polls, server_polls, screens, draws, record_ticks, last_tick_frame;
};
Counts counts;
// Answers two host callbacks at once: 1 means the world shows and the action is -1, 0 means it
// doesn't and the action is 15, so the two can't disagree.
int shows_world = 1;

struct FrameScene {
    FrameScene()
    {
        start_test_match();
        counts = Counts{};
        shows_world = 1;
        // A global, so it is set back to 0 to start every scene at the same point of the polling
        // cycle.
        link_poll_counter = 0;
        MatchHost& l = *match_host();
        l.poll_room_links = [] { ++counts.room_polls; };
        l.poll_server_link = [] { ++counts.server_polls; };
        l.draw_mode_screen = [] { ++counts.screens; };
        l.draw_frame = [] { ++counts.draws; };
        l.action_shows_world = [](int) { return shows_world; };
        l.current_action = [] { return shows_world ? -1 : 15; };
        l.camera_record_tick = [](int frame) {
            ++counts.record_ticks;
            counts.last_tick_frame = frame;
        };
    }
    ~FrameScene()
    {
        // Also global: left at 1 it would make the next test play snapshots where it expects
        // steps.
        snapshot_playback = 0;
        reset_match_host();
    }
};

}  // namespace

TEST(GameFrame, RunningMatchStepsDrawsAndPollsTheRoomsEveryFifthFrame)
{
    FrameScene scene;
    ghost_off();
    run_turn(0);
    WorldState* w = get_world();
    const int start = w->match_frame;
    for (int i = 0; i < 10; ++i) on_app_frame(0);
    EXPECT_GT(w->match_frame, start);
    EXPECT_EQ(counts.room_polls, 2);
    EXPECT_EQ(counts.draws, 10);
    EXPECT_EQ(counts.record_ticks, 10);
    // The camera tick gets the frame number as it stands after the step, not before it.
    EXPECT_EQ(counts.last_tick_frame, w->match_frame);
    EXPECT_EQ(counts.server_polls, 0);
}

TEST(GameFrame, FrozenMatchComputesTheGhostInstead)
{
    FrameScene scene;
    WorldState* w = get_world();
    ghost_off();
    ghost_one(0);
    const int frame = w->match_frame;
    on_app_frame(0);
    on_app_frame(0);
    EXPECT_EQ(w->match_frame, frame);
    // Two callbacks, two ghost frames, while match_frame stays where it was.
    EXPECT_FLOAT_EQ(w->ghost_position, 2.0f);
    ghost_off();
}

TEST(GameFrame, ScreenWithoutTheWorldDrawsOnlyItself)
{
    FrameScene scene;
    ghost_off();
    run_turn(0);
    // Switched off only once the turn runs, so the unchanged match_frame below is the screen's
    // doing and not a freeze's.
    shows_world = 0;
    const int frame = get_world()->match_frame;
    on_app_frame(0);
    EXPECT_EQ(counts.screens, 1);
    EXPECT_EQ(counts.draws, 0);
    EXPECT_EQ(get_world()->match_frame, frame);
}

TEST(GameFrame, SnapshotPlaybackTakesThePlaceOfTheStep)
{
    FrameScene scene;
    snapshot_playback = 1;
    const int frame = get_world()->match_frame;
    on_app_frame(0);
    EXPECT_EQ(get_world()->match_frame, frame + 1) << "one frame of the snapshot playback, not a step";
    EXPECT_EQ(counts.draws, 1);
}
