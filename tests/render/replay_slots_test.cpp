// Replays reach the camera keyframes and blood lives only through the replay slots the renderer fills.
#include "render/replay_slots.h"

#include <gtest/gtest.h>

#include "match/lines/line_commands.h"
#include "match/replay_host.h"
#include "render/blood_drops.h"
#include "render/camera.h"

namespace {

class ReplaySlots : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_replay_host();
        camera_clear_keyframes();
        install_render_replay_slots();
    }
    void TearDown() override
    {
        camera_clear_keyframes();
        camera_record_state = 0;
        reset_replay_host();
    }
    static void line(const char* text)
    {
        unsigned char pending = 0;
        parse_cmd(LINE_REPLAY, text, &pending);
    }
};

TEST_F(ReplaySlots, CamLinesBecomeCameraKeyframesAndReadBack)
{
    line("CAM 120; 1 2 3 4 5 6\n");
    line("CAM 300; 7 8 9 10 11 12\n");
    ASSERT_TRUE(camera_keyframes[0].used);
    EXPECT_EQ(camera_keyframes[0].frame, 120);
    EXPECT_FLOAT_EQ(camera_keyframes[1].eye[2], 12.0f);
    EXPECT_EQ(replay_host()->camera_keyframes_exist(), 1);

    CameraKey key{};
    ASSERT_EQ(replay_host()->get_camera_keyframe(1, &key), 0);
    EXPECT_EQ(key.frame, 300);
    EXPECT_FLOAT_EQ(key.target[0], 7.0f);
    EXPECT_NE(replay_host()->get_camera_keyframe(2, &key), 0);      // unused slot
    EXPECT_NE(replay_host()->get_camera_keyframe(-1, &key), 0);     // out of range
    EXPECT_NE(replay_host()->get_camera_keyframe(camera_keyframe_count, &key), 0);

    replay_host()->clear_camera_keyframes();
    EXPECT_FALSE(camera_keyframes[0].used);
}

TEST_F(ReplaySlots, PlaybackStateAndModeReachTheCamera)
{
    replay_host()->set_camera_record_state(3);
    EXPECT_EQ(camera_record_state, 3);
    EXPECT_EQ(replay_host()->camera_record_state(), 3);
    replay_host()->set_camera_mode(0);
    EXPECT_EQ(current_camera_mode, 0);
}

TEST_F(ReplaySlots, BloodLivesFollowTheDropPool)
{
    reset_blood_drops();
    replay_host()->set_blood_life(7, 42);
    ASSERT_NE(get_blood_drop(7), nullptr);
    EXPECT_EQ(get_blood_drop(7)->life, 42);
    EXPECT_EQ(replay_host()->blood_life(7), 42);
    replay_host()->set_blood_life(blood_drop_count, 9);  // outside the pool: ignored
    EXPECT_EQ(replay_host()->blood_life(blood_drop_count), 0);
    replay_host()->set_blood_life(7, 0);
}

}  // namespace
