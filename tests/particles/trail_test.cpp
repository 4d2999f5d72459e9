// Trail segments: made when a limb moves, aged frame by frame, faded and given back to the pool.
#include <gtest/gtest.h>

#include "particles/trail.h"

namespace {

const float kColourA[4] = {0.2f, 0.4f, 0.6f, 0.6f};
const float kColourB[4] = {0.2f, 0.4f, 0.6f, 0.15f};

// A coloured trail as a player's looks enable it.
Trail coloured_trail()
{
    Trail t;
    t.enabled = true;
    t.set_colours(kColourA, kColourB);
    return t;
}

// End A along x by `step` a frame, end B one unit below it.
void move(Trail& t, int frame, float step)
{
    const float a[3] = {step * static_cast<float>(frame), 0.0f, 1.0f};
    const float b[3] = {step * static_cast<float>(frame), 0.0f, 0.0f};
    t.add_segment(a, b, 1.0f);
}

int used(const Trail& t) { return TRAIL_CAPACITY - t.free_count(); }

TEST(Trail, FirstEndsAfterAResetMakeNoSegmentTheNextMoveMakesOne)
{
    Trail t = coloured_trail();
    move(t, 0, 0.1f);
    EXPECT_EQ(used(t), 0);
    move(t, 1, 0.1f);
    ASSERT_EQ(used(t), 1);
    // The pool hands out index 0 first after a reset.
    const TrailSegment& s = t.segment(0);
    EXPECT_EQ(s.frames_left, TRAIL_LIFE);
    // New end A, new end B, old end B, old end A; v 1 at end A, 0 at end B; u grows by twice end A's travel.
    EXPECT_FLOAT_EQ(s.corners[0].x, 0.1f);
    EXPECT_FLOAT_EQ(s.corners[0].z, 1.0f);
    EXPECT_FLOAT_EQ(s.corners[1].z, 0.0f);
    EXPECT_FLOAT_EQ(s.corners[2].x, 0.0f);
    EXPECT_FLOAT_EQ(s.corners[3].x, 0.0f);
    EXPECT_FLOAT_EQ(s.corners[0].u, 0.2f);
    EXPECT_FLOAT_EQ(s.corners[1].u, 0.2f);
    EXPECT_FLOAT_EQ(s.corners[2].u, 0.0f);
    EXPECT_FLOAT_EQ(s.corners[0].v, 1.0f);
    EXPECT_FLOAT_EQ(s.corners[1].v, 0.0f);
    EXPECT_FLOAT_EQ(s.corners[3].v, 1.0f);
    EXPECT_FLOAT_EQ(s.corners[0].a, 0.6f);
    EXPECT_FLOAT_EQ(s.corners[1].a, 0.15f);
    // The next segment carries u on from there.
    move(t, 2, 0.1f);
    EXPECT_FLOAT_EQ(t.segment(1).corners[3].u, 0.2f);
    EXPECT_NEAR(t.segment(1).corners[0].u, 0.4f, 1e-6f);
}

TEST(Trail, ALimbAtRestLeavesNothingAndItsSegmentsAgeAway)
{
    Trail t = coloured_trail();
    for (int frame = 0; frame < 5; ++frame) {
        move(t, frame, 0.1f);
        t.age(1);
    }
    EXPECT_EQ(t.live_count(), 4);
    // Standing still (an end moving less than 0.01 a frame) makes no segment: the ends are taken anew each frame.
    for (int frame = 0; frame < TRAIL_LIFE; ++frame) {
        const float a[3] = {0.4f + 0.001f * static_cast<float>(frame), 0.0f, 1.0f};
        const float b[3] = {0.4f, 0.0f, 0.0f};
        t.add_segment(a, b, 1.0f);
        t.age(1);
    }
    EXPECT_EQ(t.live_count(), 0);
    EXPECT_EQ(t.free_count(), TRAIL_CAPACITY);
}

TEST(Trail, ColouredSegmentsFadeLinearlyAndLiveTheirFiftyFrames)
{
    Trail t = coloured_trail();
    move(t, 0, 0.1f);
    move(t, 1, 0.1f);
    // 0.6 at end A loses 1/50 a frame: gone after 30 ageings (to the rounding of the float steps).
    for (int frame = 0; frame < 29; ++frame) t.age(1);
    EXPECT_NEAR(t.vertices()[0].a, 0.02f, 1e-5f);
    t.age(1);
    EXPECT_LT(t.vertices()[0].a, 1e-6f);
    Trail u = coloured_trail();
    move(u, 0, 0.1f);
    move(u, 1, 0.1f);
    int b_frames = 0;
    do {
        u.age(1);
        ++b_frames;
    } while (u.vertices()[1].a > 0.0f && b_frames < 100);
    EXPECT_EQ(b_frames, 8);
    // The segment itself lives on, transparent, until its 50 frames are up.
    for (int i = b_frames; i < TRAIL_LIFE - 1; ++i) u.age(1);
    EXPECT_EQ(u.live_count(), 1);
    u.age(1);
    EXPECT_EQ(u.live_count(), 0);
    EXPECT_EQ(u.free_count(), TRAIL_CAPACITY);
}

TEST(Trail, TexturedSegmentsFadeSlowlyFirstAndAreGoneAtTheTwentyNinthAgeing)
{
    Trail t;
    t.enabled = true;
    t.textured = true;
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    t.set_colours(white, white);
    move(t, 0, 0.1f);
    move(t, 1, 0.1f);
    t.age(1);
    EXPECT_GT(t.vertices()[0].a, 0.9999f);
    int frames = 1;
    while (t.vertices()[0].a > 0.0f && frames < 50) {
        t.age(1);
        ++frames;
    }
    EXPECT_EQ(frames, 29);
}

TEST(Trail, PoolOfTwoHundredFiftySixDropsExtraSegmentsUntilOnesExpire)
{
    Trail t = coloured_trail();
    t.life = 300;
    for (int frame = 0; frame <= TRAIL_CAPACITY + 10; ++frame) {
        move(t, frame, 0.1f);
        t.age(1);
    }
    EXPECT_EQ(used(t), TRAIL_CAPACITY);
    EXPECT_EQ(t.live_count(), TRAIL_CAPACITY);
    // At life 50 and one segment a frame the pool never runs out.
    Trail normal = coloured_trail();
    for (int frame = 0; frame < 1000; ++frame) {
        move(normal, frame, 0.1f);
        normal.age(1);
    }
    EXPECT_EQ(normal.live_count(), TRAIL_LIFE - 1);
}

TEST(Trail, DisabledTrailsTakeNothingAndResetEmptiesAndShows)
{
    Trail t;
    move(t, 0, 0.1f);
    move(t, 1, 0.1f);
    EXPECT_EQ(used(t), 0);
    t.enabled = true;
    move(t, 2, 0.1f);
    move(t, 3, 0.1f);
    t.age(1);
    t.visible = false;
    ASSERT_EQ(t.live_count(), 1);
    t.reset();
    EXPECT_EQ(t.live_count(), 0);
    EXPECT_EQ(t.free_count(), TRAIL_CAPACITY);
    EXPECT_TRUE(t.visible);
    // No previous ends after a reset: the next call only takes ends.
    move(t, 10, 0.1f);
    EXPECT_EQ(used(t), 0);
}

TEST(Trail, RecolourPaintsThePackedVerticesUntilTheNextAgeing)
{
    Trail t = coloured_trail();
    move(t, 0, 0.1f);
    move(t, 1, 0.1f);
    t.age(1);
    const float red[3] = {1.0f, 0.0f, 0.0f};
    const float alpha = t.vertices()[0].a;
    t.recolour(red);
    EXPECT_FLOAT_EQ(t.vertices()[0].r, 1.0f);
    EXPECT_FLOAT_EQ(t.vertices()[3].g, 0.0f);
    EXPECT_FLOAT_EQ(t.vertices()[0].a, alpha);
    t.age(1);
    EXPECT_FLOAT_EQ(t.vertices()[0].r, 0.2f);
    float a[4], b[4];
    t.get_colours(a, b);
    EXPECT_FLOAT_EQ(a[3], 0.6f);
    EXPECT_FLOAT_EQ(b[3], 0.15f);
}

}  // namespace
