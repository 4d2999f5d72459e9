/*
 * Checks the scene camera by its numbers alone, without drawing: aiming, the automatic camera, the
 * reset for a match, key and mouse control, and the recorded keyframe path. Most tests build a
 * CameraAimInput by hand, pass it to auto_camera_with or reset_match_camera_with, and read the
 * result from the global camera. That state carries over from call to call, and several tests rely
 * on it, for example to see smoothing or zoom speed build up. Keyframes take effect only after
 * camera_build_path has turned them into path frames.
 */
#include "render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {
struct CameraTest : ::testing::Test {
    void SetUp() override
    {
        // The camera, its settings and the keyframes are globals, so without this reset the
        // outcome of a test would depend on the ones run before it.
        scene_camera = Camera{};
        camera_distance = 4.0f;
        camera_height = 2.1f;
        current_camera_mode = 0;
        camera_record_state = 0;
        camera_settings = CameraSettings{};
        camera_clear_keyframes();
        camera_reset_smoothing();
    }
};

// Player 0 stands at x = 0 and player 1 at x = gap, both at y = 0. Chest, stomach and head have
// different heights, so a result's z tells which body part was aimed at.
CameraAimInput two_players(double gap)
{
    CameraAimInput in;
    in.num_players = 2;
    in.focus_player = 0;
    for (int p = 0; p < 2; ++p) {
        double x = p == 0 ? 0.0 : gap;
        double chest[3] = {x, 0.0, 1.6}, stomach[3] = {x, 0.0, 1.3}, head[3] = {x, 0.0, 2.0};
        std::memcpy(in.chest[p], chest, sizeof chest);
        std::memcpy(in.stomach[p], stomach, sizeof stomach);
        std::memcpy(in.head[p], head, sizeof head);
    }
    return in;
}

bool finite3(const float v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }
}  // namespace

TEST_F(CameraTest, AimWithEyeOnTargetKeepsAnglesAndNeverMakesNaN)
{
    // Eye and target in the same place leave no direction to compute angles from, so the old yaw
    // and pitch must survive.
    float p[3] = {1.0f, 2.0f, 3.0f};
    scene_camera.yaw = 33.0f;
    scene_camera.pitch = 12.0f;
    camera_set_eye(p);
    camera_set_target_aim(p);
    camera_set_eye_aim(p);
    EXPECT_FLOAT_EQ(scene_camera.yaw, 33.0f);
    EXPECT_FLOAT_EQ(scene_camera.pitch, 12.0f);
    // Now only x and y match, which leaves no horizontal direction to place the eye along.
    scene_camera.target[0] = scene_camera.eye[0];
    scene_camera.target[1] = scene_camera.eye[1];
    camera_reset_default();
    EXPECT_TRUE(finite3(scene_camera.eye));
    float ahead[3];
    camera_point_ahead(ahead, 2.0f);
    EXPECT_TRUE(finite3(ahead));
}

TEST_F(CameraTest, AimAnglesByQuadrant)
{
    // Yaw runs from +y towards +x and stays within 0 to 360: direction (-1, -1) gives 225, not
    // -135. Pitch is positive when the target is above the eye.
    struct Row { float d[3]; float yaw, pitch; } rows[] = {
        {{0, 1, 0}, 0, 0}, {{1, 0, 0}, 90, 0}, {{0, -1, 0}, 180, 0}, {{-1, 0, 0}, 270, 0},
        {{-1, -1, 0}, 225, 0}, {{1, 1, 0}, 45, 0}, {{0, 1, 1}, 0, 45},
    };
    for (const Row& r : rows) {
        float eye[3] = {0, 0, 1};
        float target[3] = {r.d[0], r.d[1], 1 + r.d[2]};
        camera_set_eye(eye);
        camera_set_target_aim(target);
        EXPECT_NEAR(scene_camera.yaw, r.yaw, 1e-3) << r.d[0] << " " << r.d[1];
        EXPECT_NEAR(scene_camera.pitch, r.pitch, 1e-3);
    }
}

TEST_F(CameraTest, ModeZeroAimTableAtSevenApart)
{
    // Without smoothing, the 0.97 passed below has no effect and each row shows its raw aim.
    camera_settings.smoothcam = 0;
    // Up to and including a gap of 7 the aim is midway between the players, 7.0 / 2 = 3.5; just
    // beyond it the aim jumps to the focus player at x = 0.
    struct Row { double gap; double expect_x; } rows[] = {{7.0, 3.5}, {7.01, 0.0}, {2.0, 1.0}};
    for (const Row& r : rows) {
        CameraAimInput in = two_players(r.gap);
        auto_camera_with(in, 0.97f);
        EXPECT_NEAR(scene_camera.target[0], r.expect_x, 1e-5) << r.gap;
        EXPECT_NEAR(scene_camera.target[2], 1.1, 1e-5);  // chest 1.6 minus 0.5
    }
    // No focus player: the stomachs' mean.
    CameraAimInput in = two_players(7.01);
    in.focus_player = -1;
    auto_camera_with(in, 0.0f);
    EXPECT_NEAR(scene_camera.target[0], 3.505, 1e-5);
    // A server match follows the focus player's chest even when close.
    in = two_players(1.0);
    // The players are 1 apart, so the midpoint would be 0.5; 1.0 is player 1's own chest.
    in.game_type = 1;
    in.focus_player = 1;
    auto_camera_with(in, 0.0f);
    EXPECT_NEAR(scene_camera.target[0], 1.0, 1e-5);
}

TEST_F(CameraTest, SmoothingKeepsMostOfTheLastAimAndHeightHasAFloor)
{
    CameraAimInput in = two_players(2.0);
    // The last argument is the share of the old aim that is kept; 0 drops the old aim, which gives
    // the next step a known start of x = 1 and height 1.6.
    auto_camera_with(in, 0.0f);  // previous aim taken at once
    for (int p = 0; p < 2; ++p) {
        in.chest[p][0] += 10.0;
        in.chest[p][2] = 0.2;
    }
    auto_camera_with(in, 0.97f);
    // The aim moves from 1 to 11, and 3 percent of that step gives 1.3. The height follows the
    // chest's fall of 1.4 in the same way, to 1.558.
    EXPECT_NEAR(scene_camera.target[0], 1.0 + 10.0 * 0.03, 1e-4);
    EXPECT_NEAR(camera_height, 1.6 - 1.4 * 0.03, 1e-5);
    auto_camera_with(in, 0.0f);
    // The chest is at 0.2 and nothing is smoothed, so this is the lower limit at work.
    EXPECT_FLOAT_EQ(camera_height, 1.1f);
    EXPECT_NEAR(scene_camera.eye[2], 1.1f + scene_camera.height_offset, 1e-6);
    // The distance is measured on the ground only; the height of the eye is set separately.
    float dx = scene_camera.eye[0] - scene_camera.target[0], dy = scene_camera.eye[1] - scene_camera.target[1];
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), camera_distance, 1e-4);
}

TEST_F(CameraTest, SmartZoomSnapsAfterResetThenZoomsOut)
{
    camera_settings.smartcam = 1;
    CameraAimInput in = two_players(1.0);
    in.replay_mode = 1;
    in.screen_known = 1;
    // A box of 20 by 20 pixels, so the fighters count as small on screen.
    in.screen_min_x = 470;
    in.screen_max_x = 490;
    in.screen_min_y = 260;
    in.screen_max_y = 280;
    // The smallest snap distance holds up to and including 100, and the sign of the size does not
    // matter: 650 and -650 both give 9.5.
    struct Row { int dojo; float snap; } rows[] = {{100, 5.0f}, {0, 5.0f}, {101, 6.5f}, {650, 9.5f}, {-650, 9.5f}};
    for (const Row& r : rows) {
        in.dojo_size = r.dojo;
        reset_match_camera_with(in, r.dojo, 0);
        EXPECT_FLOAT_EQ(smart_zoom_distance, r.snap) << r.dojo;
    }
    // Fighters near the window's edge: the zoom speeds up outward by 0.005 a frame.
    in.screen_min_x = -100;
    in.screen_max_x = 1100;
    float before = smart_zoom_distance;
    auto_camera_with(in, 0.97f);
    // The speed changes first and is then added to the distance, so the first frame already moves
    // by 0.005.
    EXPECT_NEAR(smart_zoom_distance, before + 0.005f, 1e-6);
    EXPECT_NEAR(smart_zoom_speed, 0.005f, 1e-7);
    // Small on screen: zooms in.
    in.screen_min_x = 470;
    in.screen_max_x = 490;
    auto_camera_with(in, 0.97f);
    // The inward step is also 0.005, so it just cancels the outward speed; the distance would
    // start to shrink only on a later frame.
    EXPECT_NEAR(smart_zoom_speed, 0.0f, 1e-7);
}

TEST_F(CameraTest, ResetMatchCameraDistanceByDojo)
{
    // The size sets the distance only from 401 to 690, where 401 gives 5.614 and 690 gives 9.66.
    // At 400 and 691 it falls back to 4.5, so the distance jumps at both ends.
    struct Row { int dojo; float distance; } rows[] = {{400, 4.5f}, {401, 401 * 0.014f}, {690, 690 * 0.014f}, {691, 4.5f}};
    for (const Row& r : rows) {
        CameraAimInput in = two_players(1.0);
        reset_match_camera_with(in, r.dojo, 45);
        EXPECT_FLOAT_EQ(camera_distance, r.distance) << r.dojo;
        EXPECT_FLOAT_EQ(scene_camera.yaw, 45.0f);
        EXPECT_FLOAT_EQ(scene_camera.height_offset, 1.0f);
    }
}

TEST_F(CameraTest, HeadViewsLookFromOneHeadToTheOther)
{
    CameraAimInput in = two_players(3.0);
    current_camera_mode = 1;
    auto_camera_with(in, 0.97f);
    EXPECT_FLOAT_EQ(scene_camera.eye[0], 0.0f);
    EXPECT_FLOAT_EQ(scene_camera.target[0], 3.0f);
    current_camera_mode = 2;
    // The eye and target swap at once although 0.97 is passed, so the head views are not smoothed.
    auto_camera_with(in, 0.97f);
    EXPECT_FLOAT_EQ(scene_camera.eye[0], 3.0f);
    EXPECT_FLOAT_EQ(scene_camera.target[0], 0.0f);
    EXPECT_FLOAT_EQ(scene_camera.eye[2], 2.0f);
}

TEST_F(CameraTest, DefaultKeysIntegrateAndSwitchSmartCamOff)
{
    int stored = -1;
    // A lambda without captures can still reach a static, which is how the callback writes to the
    // local variable.
    static int* sink;
    sink = &stored;
    camera_settings.smartcam = 1;
    camera_settings.store_smartcam = [](int v) { *sink = v; };
    camera_settings.frame_ms = 16;
    scene_camera.yaw = 10.0f;
    camera_keys_default(camera_key_right);
    EXPECT_FLOAT_EQ(scene_camera.yaw, 13.0f);
    EXPECT_FLOAT_EQ(scene_camera.yaw_rate, 2.0f * 0.8f);
    EXPECT_EQ(camera_settings.smartcam, 1);
    camera_keys_default(camera_key_back);
    // Turning left smart zoom on, but the back key changes the distance that smart zoom also
    // controls, so it is switched off and the callback is told; stored began at -1 to make that
    // call visible.
    EXPECT_EQ(camera_settings.smartcam, 0);
    EXPECT_EQ(stored, 0);
    EXPECT_NEAR(camera_distance, 4.2f, 1e-5);
    // Both opposite keys stop the motion at once.
    camera_keys_default(camera_key_left | camera_key_right);
    EXPECT_FLOAT_EQ(scene_camera.yaw_rate, 0.0f);
    // Limits: distance at least 0.3, height offset -1..2.5.
    for (int i = 0; i < 200; ++i)
        camera_keys_default(camera_key_forward | camera_key_shift_forward);
    // The two keys held together drive both values past their limits in one loop, distance to its
    // minimum and height offset to its maximum.
    EXPECT_FLOAT_EQ(camera_distance, 0.3f);
    EXPECT_FLOAT_EQ(scene_camera.height_offset, 2.5f);
}

TEST_F(CameraTest, FreeAndOrbitalKeysKeepLimits)
{
    current_camera_mode = 3;
    float eye[3] = {0, 0, 1};
    camera_set_eye(eye);
    for (int i = 0; i < 100; ++i)
        camera_keys_free(camera_key_shift_forward);
    EXPECT_FLOAT_EQ(scene_camera.pitch, 80.0f);
    for (int i = 0; i < 300; ++i)
        camera_keys_free(camera_key_q);  // lift down
    // The eye is checked after the placement step, which has to run before the floor of 0.3 can be
    // relied on.
    camera_free_placement();
    EXPECT_GE(scene_camera.eye[2], 0.3f);

    current_camera_mode = 4;
    // Starts 0.05 below the maximum, so the two zoom steps have to be cut off at 15.
    camera_distance = 14.95f;
    camera_keys_orbital(camera_key_shift_e);
    camera_keys_orbital(camera_key_shift_e);
    EXPECT_FLOAT_EQ(camera_distance, 15.0f);
    scene_camera.target[2] = 0.0f;
    // The target's lowest height is enforced even when no key is held.
    camera_keys_orbital(0);
    EXPECT_FLOAT_EQ(scene_camera.target[2], 0.3f);
    // Playing keyframes ends with any held key.
    camera_record_state = 3;
    camera_keys_for_mode(camera_key_left);
    EXPECT_EQ(camera_record_state, 0);
}

TEST_F(CameraTest, ShopAndMouseControlsClamp)
{
    float chest[3] = {1.0f, 2.0f, 1.5f};
    camera_start_shop_view_at(chest, 0.0f);
    EXPECT_FLOAT_EQ(camera_distance, 5.0f);
    EXPECT_FLOAT_EQ(scene_camera.yaw, 150.0f);
    EXPECT_NEAR(scene_camera.target[0], 1.0f, 1e-6);
    for (int i = 0; i < 500; ++i)
        camera_keys_shop(camera_key_back);
    EXPECT_LE(camera_distance, 15.0f);
    camera_mouse_shop(1, 0, -100000);
    // The nearest distance in the shop view is 2.0, not the 0.3 of the default keys.
    EXPECT_FLOAT_EQ(camera_distance, 2.0f);
    camera_mouse_orbital(1, 0, 100000);
    EXPECT_FLOAT_EQ(camera_distance, 15.0f);
    camera_mouse_free(0, -100000);
    EXPECT_FLOAT_EQ(scene_camera.pitch, 80.0f);
    scene_camera.yaw = 359.0f;
    camera_mouse_default(2, 10, 100000);
    // A mouse move of 10 turns the camera by 2 degrees, and 361 wraps round to 1.
    EXPECT_FLOAT_EQ(scene_camera.yaw, 1.0f);
    EXPECT_FLOAT_EQ(scene_camera.height_offset, -1.0f);
}

TEST_F(CameraTest, KeyframeSlotsAcceptTheFrameRange)
{
    float t[3] = {1, 2, 3}, e[3] = {4, 5, 6};
    // Refused keyframes are reported on stderr, so the text is captured and compared along with
    // the return value of 1.
    testing::internal::CaptureStderr();
    EXPECT_EQ(camera_set_keyframe(-1, t, e), 1);
    EXPECT_EQ(camera_set_keyframe(2049, t, e), 1);
    float bad[3] = {1, std::nanf(""), 3};
    EXPECT_EQ(camera_set_keyframe(10, bad, e), 1);  // values that are not numbers are refused too
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "invalid keyframe -1\ninvalid keyframe 2049\ninvalid keyframe 10\n");
    EXPECT_EQ(camera_has_keyframes(), 0);
    EXPECT_EQ(camera_set_keyframe(2048, t, e), 0);
    EXPECT_EQ(camera_has_keyframes(), 1);
    // Same frame overwrites the slot.
    float e2[3] = {7, 8, 9};
    camera_set_keyframe(2048, t, e2);
    // The new eye is in slot 0 and slot 1 is still free, so a repeated frame replaces its key and
    // uses up no second slot.
    EXPECT_FLOAT_EQ(camera_keyframes[0].eye[0], 7.0f);
    EXPECT_EQ(camera_keyframes[1].used, 0);
    // A full table drops further keys.
    for (int i = 0; i < 300; ++i)
        camera_set_keyframe(i, t, e);
    // Frame 2048 holds slot 0, so frames 0 to 254 fill slots 1 to 255 and the keys from 255 on are
    // dropped.
    EXPECT_EQ(camera_keyframes[255].frame, 254);
    camera_build_path();
    float ot[3], oe[3];
    EXPECT_EQ(camera_get_path_frame(2048, ot, oe), 1);  // 2048 is a control point but no path frame
    EXPECT_EQ(camera_get_path_frame(-5, ot, oe), 1);
    EXPECT_EQ(camera_get_path_frame(254, ot, oe), 0);
}

TEST_F(CameraTest, PathThroughKeysIsSmoothAndBounded)
{
    float t0[3] = {0, 0, 0}, e0[3] = {0, 0, 1};
    float t1[3] = {10, 0, 0}, e1[3] = {10, 0, 1};
    // Stored out of order: the build sorts them.
    camera_set_keyframe(100, t1, e1);
    camera_set_keyframe(0, t0, e0);
    camera_build_path();
    float ot[3], oe[3];
    ASSERT_EQ(camera_get_path_frame(0, ot, oe), 0);
    EXPECT_FLOAT_EQ(ot[0], 0.0f);
    ASSERT_EQ(camera_get_path_frame(50, ot, oe), 0);
    // Only the bounds are checked here, because the curve between two keys need not be at exactly
    // 5 halfway.
    EXPECT_GT(ot[0], 0.0f);
    EXPECT_LT(ot[0], 10.0f);
    ASSERT_EQ(camera_get_path_frame(99, ot, oe), 0);
    // The last key writes its own frame and nothing after it.
    ASSERT_EQ(camera_get_path_frame(100, ot, oe), 0);
    EXPECT_FLOAT_EQ(ot[0], 10.0f);
    EXPECT_EQ(camera_get_path_frame(101, ot, oe), 1);

    // Linear keys give a straight path: the cubic through collinear values stays on the line.
    camera_clear_keyframes();
    for (int k = 0; k < 5; ++k) {
        float t[3] = {float(k), 0, 0}, e[3] = {float(k), 1, 1};
        camera_set_keyframe(k * 10, t, e);
    }
    camera_build_path();
    ASSERT_EQ(camera_get_path_frame(15, ot, oe), 0);
    // Frame 15 lies halfway between the keys at 10 and 20, whose x values are 1 and 2.
    EXPECT_NEAR(ot[0], 1.5f, 1e-5);

    // A single key gives exactly one set frame.
    camera_clear_keyframes();
    camera_set_keyframe(7, t1, e1);
    camera_build_path();
    int set = 0;
    for (const CameraPathFrame& f : camera_path)
        set += f.set;
    // The earlier paths set many more frames, so a count of 1 also shows that a build leaves none
    // of the old ones behind.
    EXPECT_EQ(set, 1);
    EXPECT_EQ(camera_path[7].set, 1);
}

TEST_F(CameraTest, PathPlaybackDrivesTheAutomaticCamera)
{
    float t[3] = {1, 2, 3}, e[3] = {4, 5, 6};
    // Both keys hold the same view, so the path is constant and frame 5 has known values without
    // any curve arithmetic.
    camera_set_keyframe(0, t, e);
    camera_set_keyframe(10, t, e);
    camera_build_path();
    camera_record_state = 3;
    CameraAimInput in = two_players(1.0);
    in.match_frame = 5;
    auto_camera_with(in, 0.97f);
    // The usual aim for players 1 apart would be x = 0.5; 1.0 comes from the path, which takes
    // over while the record state is 3.
    EXPECT_FLOAT_EQ(scene_camera.target[0], 1.0f);
    EXPECT_FLOAT_EQ(scene_camera.eye[2], 6.0f);
    EXPECT_STREQ(camera_record_state_text(), "playing camera movements");
    camera_record_state = 1;
    EXPECT_STREQ(camera_record_state_text(), "recording will start next rewind");
}
