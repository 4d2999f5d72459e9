// Replays reach the camera keyframes and blood lives only through the match host's render slots, which the
// program fills with the renderer's functions (src/shell/entry/render_slots.cpp).
#include <gtest/gtest.h>

#include "match/host.h"
#include "match/flow/game_starts.h"
#include "match/lines/line_commands.h"
#include "match/turn/new_match.h"
#include "match/world/players.h"
#include "render/blood_drops.h"
#include "render/camera.h"
#include "render/camera_world.h"
#include "render/host.h"
#include "shell/base/base_host.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"

namespace {

class ReplaySlots : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_match_host();
        camera_clear_keyframes();
        static AppCallbacks callbacks{};
        fill_render_slots(Hosts{&callbacks, base_host(), match_host(), render_host()});
    }
    void TearDown() override
    {
        camera_clear_keyframes();
        camera_record_state = 0;
        reset_match_host();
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
    EXPECT_EQ(match_host()->camera_keyframes_exist(), 1);

    CameraKey key{};
    ASSERT_EQ(match_host()->get_camera_keyframe(1, &key), 0);
    EXPECT_EQ(key.frame, 300);
    EXPECT_FLOAT_EQ(key.target[0], 7.0f);
    EXPECT_NE(match_host()->get_camera_keyframe(2, &key), 0);      // unused slot
    EXPECT_NE(match_host()->get_camera_keyframe(-1, &key), 0);     // out of range
    EXPECT_NE(match_host()->get_camera_keyframe(camera_keyframe_count, &key), 0);

    match_host()->clear_camera_keyframes();
    EXPECT_FALSE(camera_keyframes[0].used);
}

TEST_F(ReplaySlots, PlaybackStateAndModeReachTheCamera)
{
    match_host()->set_camera_record_state(3);
    EXPECT_EQ(camera_record_state, 3);
    EXPECT_EQ(match_host()->camera_record_state(), 3);
    match_host()->set_camera_mode(0);
    EXPECT_EQ(current_camera_mode, 0);
}

// A replay watched along its keyframes leaves the camera playing them; the next match is no replay, so
// its start ends the playback and the fight camera follows the fighters again.
TEST_F(ReplaySlots, ANewMatchEndsKeyframePlaybackAndTheFightCameraMovesAgain)
{
    init_game();
    get_client_state()->replay_mode = 0;
    begin_local_game();
    line("CAM 10; 1 2 3 4 5 6\n");
    line("CAM 200; 1 2 3 9 9 9\n");
    camera_build_path();
    match_host()->set_camera_record_state(3);
    const float eye[3] = {scene_camera.eye[0], scene_camera.eye[1], scene_camera.eye[2]};
    auto_camera(get_world(), 0.97f);
    EXPECT_FLOAT_EQ(scene_camera.eye[0], eye[0]) << "keyframe playback holds the camera while no key is pressed";

    begin_local_game();
    EXPECT_EQ(camera_record_state, 0);
    scene_camera.eye[0] += 50.0f;  // far from where the fight camera wants to be
    const float away = scene_camera.eye[0];
    auto_camera(get_world(), 0.97f);
    EXPECT_NE(scene_camera.eye[0], away) << "the fight camera moves again";
}

TEST_F(ReplaySlots, BloodLivesFollowTheDropPool)
{
    reset_blood_drops();
    match_host()->set_blood_life(7, 42);
    ASSERT_NE(get_blood_drop(7), nullptr);
    EXPECT_EQ(get_blood_drop(7)->life, 42);
    EXPECT_EQ(match_host()->blood_life(7), 42);
    match_host()->set_blood_life(blood_drop_count, 9);  // outside the pool: ignored
    EXPECT_EQ(match_host()->blood_life(blood_drop_count), 0);
    match_host()->set_blood_life(7, 0);
}

}  // namespace
