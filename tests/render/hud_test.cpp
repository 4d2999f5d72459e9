#include "render/hud.h"

#include <gtest/gtest.h>

#include "match/turn/bout_list.h"
#include "match/world/players.h"

#include <cstdio>
#include "render/fighter_draw.h"
#include "render/fighter_draw_looks.h"
#include "render/host.h"
#include "render/scene_frame.h"
#include "scene_match_fixture.h"
#include "shell/base/program_options.h"

namespace {
struct HudTest : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(start_scene_match(), 0);
        reset_fighter_looks();
    }
    void TearDown() override { option_table[OPT_HUD].value = 1; }
};

bool reddish(Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; }
bool bluish(Rgb c) { return c.b > c.r + 60; }
}  // namespace

TEST_F(HudTest, HintTextBySituation)
{
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    struct Row {
        int replay_mode, paused, ghost, over, selected;
        const char* hint;
    } rows[] = {
        {0, 1, 0, 0, -1, "Click to Select Player"},
        {0, 1, 0, 0, 0, "Hit SPACE when ready with move"},
        {0, 0, 1, 0, 1, "Hit SPACE when ready with move"},
        {0, 0, 0, 1, -1, "Press the SPACEBAR for REPLAY"},
        {0, 0, 0, 0, -1, ""},
        {2, 0, 0, 0, -1, "Press the SPACEBAR to Play!"},
        {1, 0, 0, 0, -1, "SPACEBAR - New Game   ;   F - Save Replay"},
    };
    for (const Row& r : rows) {
        c->replay_mode = r.replay_mode;
        c->game_type = 0;
        c->selected_player = r.selected;
        w->game_paused = r.paused;
        w->ghost_mode = r.ghost;
        w->game_over = r.over;
        EXPECT_STREQ(hint_text(w), r.hint) << r.replay_mode << r.paused << r.ghost << r.over << r.selected;
    }
    // A server match without a link shows the local hints.
    c->replay_mode = 0;
    c->game_type = 1;
    w->game_over = 0;
    w->game_paused = 1;
    c->selected_player = -1;
    EXPECT_STREQ(hint_text(w), "Click to Select Player");
}

TEST_F(HudTest, CentreMessageFadesOverItsLastSecond)
{
    struct Row { int end, now; float alpha; } rows[] = {
        {10000, 5000, 1.0f}, {10000, 9000, 1.0f}, {10000, 9500, 0.5f}, {10000, 9900, 0.1f}, {10000, 10000, 0.0f}};
    for (const Row& r : rows)
        EXPECT_NEAR(centre_message_alpha(r.end, r.now), r.alpha, 1e-6) << r.now;
}

TEST_F(HudTest, ColourRulesOfBodiesJointsAndGhosts)
{
    float c[3];
    // The torso boxes take the team colour, other bodies white; a set colour id wins.
    body_colour(get_world(), 0, BODY_CHEST, c);
    EXPECT_FLOAT_EQ(c[0], 0.58f);  // team colour 3, dark red
    EXPECT_FLOAT_EQ(c[1], 0.0f);
    body_colour(get_world(), 0, BODY_HEAD, c);
    EXPECT_FLOAT_EQ(c[1], 1.0f);
    get_player(0)->customs.body_colours[BODY_HEAD] = 10;
    body_colour(get_world(), 0, BODY_HEAD, c);
    EXPECT_FLOAT_EQ(c[0], 0.0f);
    EXPECT_FLOAT_EQ(c[1], 1.0f);
    // A bruise of 1.5 is the pure bruise colour; 0.0005 none.
    get_fighter_looks(0)->bruise_body[BODY_HEAD] = 1.5f;
    tinted_body_colour(get_world(), 0, BODY_HEAD, c);
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[1], 0.0f);
    get_fighter_looks(0)->bruise_body[BODY_HEAD] = 0.0005f;
    tinted_body_colour(get_world(), 0, BODY_HEAD, c);
    EXPECT_FLOAT_EQ(c[1], 1.0f);
    // Joint colours default to hold and relax.
    float a[3], b[3];
    joint_state_colours(0, JOINT_NECK, a, b);
    EXPECT_FLOAT_EQ(a[0], 0.85f);
    EXPECT_FLOAT_EQ(b[1], 0.75f);
    // A motor without a stored state: velocity sign, then force.
    struct Row { int state; double vel, fmax; int drawn; } rows[] = {
        {0, -1, 0, 1}, {0, 1, 0, 2}, {0, 0, 5, 3}, {0, 0, 0, 4}, {3, -1, 0, 3}, {7, 0, 0, 4}};
    for (const Row& r : rows)
        EXPECT_EQ(drawn_joint_state(r.state, r.vel, r.fmax), r.drawn) << r.state << " " << r.vel;
    // Ghost alpha fades over the preview; a preview of no length does not divide by zero.
    WorldState g = {};
    g.ghost_mode = 1;
    g.ghost_flags = 1;
    g.ghost_length = 100;
    g.ghost_position = 50;
    EXPECT_FLOAT_EQ(ghost_alpha(&g), 0.25f);
    g.ghost_length = 0;
    EXPECT_FLOAT_EQ(ghost_alpha(&g), 0.3f);
    g.ghost_length = 100;
    g.ghost_flags = 0;
    EXPECT_FLOAT_EQ(ghost_alpha(&g), 0.3f);
}

TEST_F(HudTest, ScoresSitInTheCornersInTheOpponentsColour)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    draw_scene_frame();
    // Player 1's injury at the top right in player 0's dark red; player 0's at the top left in blue.
    EXPECT_GT(count_pixels(scene_test_width - 80, 0, scene_test_width, 60, reddish), 50);
    EXPECT_GT(count_pixels(0, 0, 80, 60, bluish), 50);
    // The frames left in the middle: "500" in orange.
    EXPECT_GT(count_pixels(scene_test_width / 2 - 80, 0, scene_test_width / 2 + 80, 70,
                           [](Rgb c) { return c.r > 200 && c.g > 120 && c.b < 120; }), 200);
    // With the HUD off none of it is drawn.
    option_table[OPT_HUD].value = 0;
    draw_scene_frame();
    EXPECT_EQ(count_pixels(scene_test_width - 80, 0, scene_test_width, 60, reddish), 0);
    EXPECT_EQ(count_pixels(0, 0, 80, 60, bluish), 0);
}

TEST_F(HudTest, AvatarHeadsInServerMatchPortraits)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    get_client_state()->game_type = 1;
    get_client_state()->replay_mode = 0;
    auto portrait_pixels = [] {
        draw_scene_frame();
        // Player 0's 32-pixel portrait: its lower edge 142 pixels from the top, at the right edge.
        return count_pixels(scene_test_width - 32, 110, scene_test_width, 142,
                            [](Rgb c) { return c.r < 230 || c.g < 230 || c.b < 230; });
    };
    int without = portrait_pixels();
    get_player(0)->customs.icon_offset = 1;
    int with = portrait_pixels();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_GT(with, without + 200) << without << " " << with;
    // The portraits leave the projection and the viewport as the scene had them.
    GLint view[4];
    glGetIntegerv(GL_VIEWPORT, view);
    EXPECT_EQ(view[2], scene_test_width);
    EXPECT_EQ(view[3], scene_test_height);
    get_client_state()->game_type = 0;
}

TEST_F(HudTest, SelectedJointFeedbackLineWhileFrozen)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    static int asked_state = 0, asked_joint = -1;
    render_host()->joint_action_word = [](int state, int joint) {
        asked_state = state;
        asked_joint = joint;
        return "EXTENDING";
    };
    render_host()->joint_display_name = [](int) { return "RIGHT ELBOW"; };
    ClientState* c = get_client_state();
    c->selected_player = 0;
    c->selected_joint = 6;
    get_world()->game_paused = 1;
    auto feedback_pixels = [] {
        draw_scene_frame();
        return count_pixels(scene_test_width / 2 - 150, scene_test_height - 62, scene_test_width / 2 + 150,
                            scene_test_height - 40, [](Rgb c) { return c.r < 100 && c.g < 100 && c.b < 100; });
    };
    int frozen = feedback_pixels();
    EXPECT_EQ(asked_joint, 6);
    EXPECT_GE(asked_state, 1);
    get_world()->game_paused = 0;
    get_world()->ghost_mode = 0;
    int running = feedback_pixels();
    EXPECT_GT(frozen, 100);
    EXPECT_LT(running, frozen / 4) << frozen << " " << running;
    reset_render_host();
    c->selected_player = c->selected_joint = -1;
}

TEST_F(HudTest, EmoteTextFloatsAboveItsFightersHead)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    ClientState* c = get_client_state();
    c->frame_tick = 1000;
    ASSERT_EQ(set_player_emote(0, "OSU", 5), 0);
    draw_scene_frame();
    // The emote's window position is half a unit above the head; the text is drawn there in the emote's
    // colour (player 0's team colour, dark red) at alpha 0.8.
    const int x = int(emote_screen_pos[0][0]), y = int(emote_screen_pos[0][1]);
    ASSERT_GT(x, 0);
    ASSERT_LT(x, scene_test_width);
    const int shown = count_pixels(x, y, x + 80, y + 40, reddish);
    // Once it has run out it is gone.
    c->frame_tick = 7000;
    draw_scene_frame();
    const int gone = count_pixels(x, y, x + 80, y + 40, reddish);
    EXPECT_GT(shown, gone + 30) << x << " " << y;
    // Projecting a body that is not there reports it and leaves the position alone.
    double at[3] = {-7, -7, -7};
    EXPECT_EQ(project_head_to_screen(0, BODY_HEAD, at), 0);
    EXPECT_NE(at[0], -7);
    at[0] = -7;
    EXPECT_EQ(project_body_to_screen(0, NUM_BODIES, at), 1);
    EXPECT_EQ(project_body_to_screen(-1, BODY_HEAD, at), 1);
    EXPECT_EQ(project_head_to_screen(0, -1, at), 1);
    EXPECT_EQ(at[0], -7);
}

TEST_F(HudTest, ServerMatchNamesComeFromTheRoomMembers)
{
    SKIP_WITHOUT_GRAPHICS();
    ASSERT_EQ(start_scene_match(), 0);
    ClientState* c = get_client_state();
    c->game_type = 1;
    auto plates = [](int& right_red, int& left_blue) {
        draw_scene_frame();
        right_red = count_pixels(scene_test_width - 260, 63, scene_test_width, 82, reddish);
        left_blue = count_pixels(0, 63, 260, 82, bluish);
    };
    int red = 0, blue = 0;
    c->num_bouts = 0;
    plates(red, blue);
    EXPECT_LT(red, 10);   // no member 0: no name on the right
    EXPECT_GT(blue, 30);  // "Waiting.." on the left
    std::snprintf(get_bout_entry(0)->name, sizeof get_bout_entry(0)->name, "%s", "Alicewithalongname");
    c->num_bouts = 1;
    plates(red, blue);
    EXPECT_GT(red, 30);
    c->num_bouts = 0;
    c->game_type = 0;
    clear_bout_list();
}
