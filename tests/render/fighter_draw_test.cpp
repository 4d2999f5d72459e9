#include "render/fighter_draw.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <sys/stat.h>

#include "match/turn/ghost_preview.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "render/camera.h"
#include "render/camera_world.h"
#include "render/fighter_draw_looks.h"
#include "render/scene_frame.h"
#include "scene_match_fixture.h"
#include "shell/base/program_options.h"

namespace {
struct FighterDrawTest : ::testing::Test {
    void SetUp() override
    {
        SKIP_WITHOUT_GRAPHICS();
        ASSERT_EQ(start_scene_match(), 0);
        reset_fighter_looks();
        current_camera_mode = 0;
        camera_record_state = 0;
    }
};

void body_centre(int player, int body, double out[3])
{
    const dReal* p = dBodyGetPosition(get_player(player)->body[body]);
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
}

void anchor_of(int player, int joint, double out[3])
{
    dVector3 a;
    dJointGetHingeAnchor(get_player(player)->hinge[joint], a);
    out[0] = a[0];
    out[1] = a[1];
    out[2] = a[2];
}

void top_view_of(const double at[3])
{
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    set_projection_fov(50.0f);
    glLoadIdentity();
    gluLookAt(at[0], at[1], at[2] + 1.1, at[0], at[1], at[2], 0.0, 1.0, 0.0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_CULL_FACE);
    set_scene_light();
}

bool reddish(Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }
bool bluish(Rgb c) { return c.b > c.r + 60; }
// The force colour ("hold", orange-red) against the relax colour (pale skin).
bool force_coloured(Rgb c) { return c.r > 100 && c.g < c.r * 0.6 && c.b < c.r * 0.4; }
bool relax_coloured(Rgb c) { return c.r > 100 && c.g > c.r * 0.65 && c.b > c.r * 0.55; }
}  // namespace

TEST_F(FighterDrawTest, FightersStandInTheirTeamColours)
{
    draw_scene_frame();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Around each fighter's breast the team colour shows (dark red for player 0, blue for player 1)
    // and not the other's.
    for (int player : {0, 1}) {
        double c[3];
        body_centre(player, BODY_BREAST, c);
        int x, y;
        world_to_window(c, x, y);
        ASSERT_GT(x, 30);
        ASSERT_LT(x, scene_test_width - 30);
        int red = count_pixels(x - 30, y - 30, x + 30, y + 30, reddish);
        int blue = count_pixels(x - 30, y - 30, x + 30, y + 30, bluish);
        int own = player == 0 ? red : blue, other = player == 0 ? blue : red;
        EXPECT_GT(own, 100) << "player " << player << ": " << red << " red, " << blue << " blue";
        EXPECT_GT(own, 4 * other) << "player " << player << ": " << red << " red, " << blue << " blue";
    }
    // The floor behind them stays the cleared colour: the picture is not one colour all over.
    EXPECT_GT(count_pixels(0, 0, scene_test_width, 40, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 0);
}

TEST_F(FighterDrawTest, JointHalvesAreColouredByState)
{
    struct Row { int state; bool positive_force; } rows[] = {{JS_FORWARD, true}, {JS_BACK, false}};
    for (const Row& r : rows) {
        ASSERT_EQ(change_joint_state(0, JOINT_R_ELBOW, r.state) >= 0, true);
        ASSERT_EQ(get_joint_state(0, JOINT_R_ELBOW), r.state);
        double a[3];
        anchor_of(0, JOINT_R_ELBOW, a);
        // The elbow's hinge axis is z; its halves are cut across y in the joint's frame (the clip table of
        // the joint drawer), so look down on it from 1.1 units above.
        top_view_of(a);
        draw_fighters(get_world());
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const double rad = joint_def_radius(0, JOINT_R_ELBOW);
        double up[3] = {a[0], a[1] + 0.5 * rad, a[2]}, down[3] = {a[0], a[1] - 0.45 * rad, a[2]};
        int ux, uy, dx, dy;
        world_to_window(up, ux, uy);
        world_to_window(down, dx, dy);
        Rgb top = median_patch(ux, uy), bottom = median_patch(dx, dy);
        Rgb force = r.positive_force ? top : bottom, relax = r.positive_force ? bottom : top;
        EXPECT_TRUE(force_coloured(force)) << "state " << r.state << " force half " << force.r << " " << force.g << " " << force.b;
        EXPECT_TRUE(relax_coloured(relax)) << "state " << r.state << " relax half " << relax.r << " " << relax.g << " " << relax.b;
    }
}

TEST_F(FighterDrawTest, RelaxedJointIsSmallerThanHeld)
{
    // The sphere's extent across the arm (along y, seen from above) at the elbow's column.
    auto joint_extent = [](int state) {
        change_joint_state(0, JOINT_R_ELBOW, state);
        double a[3];
        anchor_of(0, JOINT_R_ELBOW, a);
        top_view_of(a);
        draw_fighters(get_world());
        int x, y;
        world_to_window(a, x, y);
        return count_pixels(x, y - 200, x + 1, y + 200, [](Rgb c) { return c.r < 235 || c.g < 235 || c.b < 235; });
    };
    int held = joint_extent(JS_HOLD), relaxed = joint_extent(JS_RELAX);
    ASSERT_GT(held, 40);
    EXPECT_NEAR(double(relaxed) / held, 0.9, 0.04) << held << " " << relaxed;
}

TEST_F(FighterDrawTest, UkeOffHidesPlayerOneAndHeadViewHidesTheOwnHead)
{
    EXPECT_TRUE(fighter_body_shown(1, BODY_CHEST));
    option_table[OPT_UKE].value = 0;
    EXPECT_FALSE(fighter_body_shown(1, BODY_CHEST));
    EXPECT_FALSE(fighter_joint_shown(1, JOINT_NECK));
    option_table[OPT_UKE].value = 1;
    current_camera_mode = 1;
    EXPECT_FALSE(fighter_body_shown(0, BODY_HEAD));
    EXPECT_FALSE(fighter_joint_shown(0, JOINT_NECK));
    EXPECT_TRUE(fighter_body_shown(1, BODY_HEAD));
    current_camera_mode = 0;
}

TEST_F(FighterDrawTest, ScreenshotOfAMatch)
{
    ASSERT_EQ(start_scene_match(0, 450), 0);
    for (int i = 0; i < 3; ++i)
        draw_scene_frame();
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    mkdir(ZK_TEST_OUTPUT_DIR, 0755);
    std::string path = std::string(ZK_TEST_OUTPUT_DIR) + "/render_match.ppm";
    ASSERT_EQ(save_ppm(path), 0);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_GT(st.st_size, scene_test_width * scene_test_height * 3);
}

TEST_F(FighterDrawTest, ScaledFigureGrowsWithItsHeightFactor)
{
    // Rows of the window holding any of the grey figure, seen from the front at 6 units.
    auto drawn_rows = [](float sz) {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        set_projection_fov(50.0f);
        glLoadIdentity();
        gluLookAt(1.0, -6.0, 1.5, 1.0, 1.0, 1.5, 0.0, 0.0, 1.0);
        set_scene_light();
        draw_scaled_figure(1.0f, 1.0f, sz);
        int rows = 0;
        for (int y = 0; y < scene_test_height; y += 2)
            rows += count_pixels(0, y, scene_test_width, y + 1, [](Rgb c) { return c.r < 230; }) > 0 ? 1 : 0;
        return rows;
    };
    int standard = drawn_rows(1.0f), tall = drawn_rows(1.5f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ASSERT_GT(standard, 50);
    EXPECT_GT(tall, standard * 1.3);
}

TEST_F(FighterDrawTest, BruisesFadeOncePerDrawnFrameAtFrameRateThirty)
{
    const int framerate = option_table[OPT_FRAMERATE].value;
    option_table[OPT_FRAMERATE].value = 30;
    WorldState* w = get_world();
    w->game_paused = 0;
    w->ghost_mode = 0;
    get_fighter_looks(0)->bruise_body[BODY_HEAD] = 1.0f;
    get_fighter_looks(0)->bruise_joint[JOINT_NECK] = 1.0f;
    draw_scene_frame();  // two callbacks, one drawing
    EXPECT_FLOAT_EQ(get_fighter_looks(0)->bruise_body[BODY_HEAD], 0.99f);
    EXPECT_FLOAT_EQ(get_fighter_looks(0)->bruise_joint[JOINT_NECK], 0.95f);
    // A frozen world keeps its bruises.
    w->game_paused = 1;
    draw_scene_frame();
    EXPECT_FLOAT_EQ(get_fighter_looks(0)->bruise_body[BODY_HEAD], 0.99f);
    option_table[OPT_FRAMERATE].value = framerate;
}

TEST_F(FighterDrawTest, GhostPreviewShowsTheCopiesFaintlyInTeamColours)
{
    WorldState* w = get_world();
    auto ghost_pixels = [&](int mode) {
        w->ghost_mode = mode;
        w->ghost_flags = 0;
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_ghost_preview(w);
        // Faint red: the ghost of player 0 at alpha 0.3 over the white floor.
        return count_pixels(0, 0, scene_test_width, scene_test_height,
                             [](Rgb c) { return c.r > 200 && c.g < 215 && c.g > 100 && c.b < 215 && c.b > 100; });
    };
    draw_scene_frame();  // the camera on the fighters
    get_client_state()->selected_player = 0;
    int both = ghost_pixels(2), one = ghost_pixels(1), none = ghost_pixels(0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_GT(both, 500);
    EXPECT_GT(one, 500);
    EXPECT_EQ(none, 0);
    w->ghost_mode = 0;
}

// The frame as it is in the back buffer.
std::vector<unsigned char> frame_pixels()
{
    std::vector<unsigned char> pixels(size_t(scene_test_width) * scene_test_height * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, scene_test_width, scene_test_height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int pixels_apart(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int apart = 0;
    for (size_t i = 0; i + 2 < a.size(); i += 3)
        if (std::abs(a[i] - b[i]) > 2 || std::abs(a[i + 1] - b[i + 1]) > 2 || std::abs(a[i + 2] - b[i + 2]) > 2) ++apart;
    return apart;
}

TEST_F(FighterDrawTest, TheGhostOfAStillFighterNeitherFlickersNorTintsIt)
{
    // A fighter holding still: its ghost stands exactly where it stands, at the same depths.
    WorldState* w = get_world();
    w->game_paused = 1;
    get_client_state()->selected_player = 0;
    w->ghost_mode = 0;
    draw_scene_frame();       // the fight camera finds the fighters
    camera_record_state = 3;  // then holds still (keyframe playback, no key held): every frame is seen alike
    draw_scene_frame();
    const std::vector<unsigned char> alone = frame_pixels();
    draw_scene_frame();
    ASSERT_EQ(pixels_apart(alone, frame_pixels()), 0) << "without a ghost the frames are the same";
    // The preview of a turn in which the fighter holds still: its ghost stands where the fighter stands, but
    // for the rounding of the simulation, which puts some of it a hair nearer the eye than the fighter.
    start_ghost_preview(0);
    ASSERT_EQ(w->ghost_mode, 1);
    w->game_paused = 1;
    w->ghost_flags = 0;
    PlayerRecord* ghost = get_player(w->num_players);
    auto frame_with_ghost_nearer_by = [&](double hair) {
        for (int b = 0; b < NUM_BODIES; ++b) {
            const dReal* at = dBodyGetPosition(get_player(0)->body[b]);
            double to_eye[3], length = 0;
            for (int k = 0; k < 3; ++k) {
                to_eye[k] = scene_camera.eye[k] - at[k];
                length += to_eye[k] * to_eye[k];
            }
            length = std::sqrt(length);
            dBodySetPosition(ghost->body[b], at[0] + hair * to_eye[0] / length, at[1] + hair * to_eye[1] / length,
                             at[2] + hair * to_eye[2] / length);
            dBodySetQuaternion(ghost->body[b], dBodyGetQuaternion(get_player(0)->body[b]));
        }
        draw_scene_frame();
        return frame_pixels();
    };
    const std::vector<unsigned char> exact = frame_with_ghost_nearer_by(0.0);
    EXPECT_EQ(pixels_apart(exact, frame_with_ghost_nearer_by(0.0)), 0) << "the same frame twice looks the same";
    // Rounding moves the ghost by a hair from frame to frame: where it ties with the fighter it must
    // lose every time, or those pixels flicker between the fighter and the ghost's tint.
    for (double hair : {1e-5, 2e-5, -1e-5})
        EXPECT_LT(pixels_apart(exact, frame_with_ghost_nearer_by(hair)), 50) << hair;
    // A ghost that really is somewhere else shows.
    EXPECT_GT(pixels_apart(exact, frame_with_ghost_nearer_by(0.3)), 1000);
    EXPECT_GT(pixels_apart(alone, exact), 1000) << "the ghost's own outline shows beside the fighter";
    end_ghost_preview();
    camera_record_state = 0;
}

TEST_F(FighterDrawTest, SpectatingAServerMatchWithoutBoutsShowsFaintFighters)
{
    ClientState* c = get_client_state();
    auto torso_red = [&] {
        draw_scene_frame();
        double at[3];
        body_centre(0, BODY_BREAST, at);
        int x, y;
        world_to_window(at, x, y);
        return count_pixels(x - 30, y - 30, x + 30, y + 30, reddish);
    };
    int local = torso_red();
    c->game_type = 1;
    c->num_bouts = 0;
    int faint = torso_red();
    // Replays draw the joints in their replay colour (white by default) and the bodies as usual.
    c->game_type = 0;
    c->replay_mode = 1;
    int replay = torso_red();
    c->replay_mode = 0;
    EXPECT_GT(local, 100);
    EXPECT_LT(faint, local / 4) << local << " " << faint;
    EXPECT_GT(replay, 100);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(FighterDrawTest, SmartCameraZoomsByTheFightersOnScreenInReplays)
{
    ClientState* c = get_client_state();
    const int smartcam = option_table[OPT_SMARTCAM].value;
    option_table[OPT_SMARTCAM].value = 1;
    c->replay_mode = 1;
    reset_match_camera(get_world(), 0);
    draw_scene_frame();
    EXPECT_FLOAT_EQ(smart_zoom_distance, 5.0f);  // no dojo: the snap distance
    // Far too close: the fighters overflow the window, so the zoom speeds outwards frame by frame.
    smart_zoom_distance = 1.0f;
    for (int i = 0; i < 30; ++i)
        draw_scene_frame();
    EXPECT_GT(smart_zoom_distance, 1.5f);
    EXPECT_GT(smart_zoom_speed, 0.0f);
    EXPECT_FLOAT_EQ(camera_distance, smart_zoom_distance);
    c->replay_mode = 0;
    option_table[OPT_SMARTCAM].value = smartcam;
}
