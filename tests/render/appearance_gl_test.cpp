// The fighters' looks on screen: a customised body colour, a flame and a trail in a live match, and a replay
// that brings its own looks, checked by the pixels read back.
#include <GL/glew.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

#include <ode/ode.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "match/host.h"
#include "match/lines/replay_file.h"
#include "match/world/body_defs.h"
#include "match/world/players.h"
#include "particles/flame_params.h"
#include "particles/palette.h"
#include "match/turn/bout_list.h"
#include "render/camera.h"
#include "render/camera_world.h"
#include "render/fighter_draw_looks.h"
#include "render/flames.h"
#include "render/host.h"
#include "render/player_customs.h"
#include "render/shapes.h"
#include "render/world_look.h"
#include "render/trails.h"
#include "scene_match_fixture.h"
#include "shell/base/base_host.h"
#include "shell/base/program_options.h"
#include "shell/entry/slots.h"
#include "shell/platform/app_callbacks.h"

namespace {

void wire_appearance()
{
    static AppCallbacks callbacks{};
    fill_appearance_slots(Hosts{&callbacks, base_host(), match_host(), render_host()});
}

struct AppearanceGl : ::testing::Test {
    void SetUp() override
    {
        SKIP_WITHOUT_GRAPHICS();
        ASSERT_EQ(start_scene_match(), 0);
        wire_appearance();
        reset_fighter_looks();
        clear_all_customs();
        reset_trails();
        current_camera_mode = 0;
        camera_record_state = 0;
        option_table[OPT_PARTICLES].value = 1;
        option_table[OPT_TRAILS].value = 1;
    }
    void TearDown() override { reset_match_host(); }
};

void window_of_body(int player, int body, int& x, int& y)
{
    const dReal* p = dBodyGetPosition(get_player(player)->body[body]);
    const double at[3] = {p[0], p[1], p[2]};
    world_to_window(at, x, y);
}

int count_around(int x, int y, int r, bool (*accept)(Rgb)) { return count_pixels(x - r, y - r, x + r, y + r, accept); }

bool greenish(Rgb c) { return c.g > c.r + 60 && c.g > c.b + 60; }
// What a flame of blend 0 in yellow leaves on the white floor: red and green darkened, blue kept.
bool darkened_to_blue(Rgb c) { return c.b > c.r + 40 && c.b > c.g + 40; }

// A yellow flame of blend 0 (it darkens what lies behind it) rising from player 0's head.
FlameSettings yellow_head_flame()
{
    FlameSettings s{};
    for (int i = 0; i < FLAME_PARAM_COUNT; ++i) set_flame_param(s, i, 0.0f);
    const std::pair<int, float> values[] = {
        {FLAME_BODYPART, BODY_HEAD}, {FLAME_TIMESTEP, 100}, {FLAME_DAMPING, 100}, {FLAME_SINK, 1},
        {FLAME_COLOR_R, 255},        {FLAME_COLOR_G, 255},   {FLAME_COLOR_A, 255},  {FLAME_AGE_LIMIT, 25},
        {FLAME_EMIT_SCALE, 20},      {FLAME_EMIT_AMOUNT, 100}, {FLAME_SIZE, 12},   {FLAME_VELOCITY_Z, 15},
    };
    for (auto [param, value] : values) set_flame_param(s, param, value);
    return s;
}

TEST_F(AppearanceGl, ACustomisedFighterWearsItsColourItsFlameAndItsTrail)
{
    draw_scene_frame();
    int head_x, head_y, other_x, other_y;
    window_of_body(0, BODY_HEAD, head_x, head_y);
    window_of_body(1, BODY_HEAD, other_x, other_y);
    const int dark_before = count_around(head_x, head_y - 30, 40, darkened_to_blue);
    const int green_before = count_around(other_x, other_y, 12, greenish);

    // Player 1's head in green; player 0 with a flame on its head and a green right-arm trail.
    get_player(1)->customs.body_colours[BODY_HEAD] = COLOUR_GREEN;
    CustomsRecord& looks = get_player(0)->customs;
    looks.flames[0] = yellow_head_flame();
    looks.trail_colours[1] = COLOUR_GREEN;
    looks.default_trail_textures[1] = 1;
    ASSERT_EQ(load_flame_texture(0), 0);
    load_player_trails(0);
    ASSERT_TRUE(get_trail(0, 1)->enabled);

    // The right hand sweeps up a little every frame; the match start's frame 0 advances the flames as it is drawn.
    dBodyID hand = get_player(0)->body[BODY_R_HAND];
    const dReal* start = dBodyGetPosition(hand);
    const double from[3] = {start[0], start[1], start[2]};
    for (int frame = 0; frame < 12; ++frame) {
        dBodySetPosition(hand, from[0], from[1], from[2] + 0.04 * frame);
        update_trails();
        draw_scene_frame();
    }
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(flames_emitted());
    EXPECT_GT(flame_context(0, 0)->GetGroupCount(), 200);

    window_of_body(1, BODY_HEAD, other_x, other_y);
    window_of_body(0, BODY_HEAD, head_x, head_y);
    const int green_after = count_around(other_x, other_y, 12, greenish);
    EXPECT_GT(green_after, 200) << green_before;
    EXPECT_LT(green_before, 20);
    const int dark_after = count_around(head_x, head_y - 30, 40, darkened_to_blue);
    EXPECT_GT(dark_after, dark_before + 300) << dark_before << " " << dark_after;

    // The trail lies between where the hand was and where it is now.
    int x0, y0, x1, y1;
    world_to_window(from, x0, y0);
    const double to[3] = {from[0], from[1], from[2] + 0.44};
    world_to_window(to, x1, y1);
    const int mid_x = (x0 + x1) / 2, mid_y = (y0 + y1) / 2;
    EXPECT_GT(count_around(mid_x, mid_y, 15, greenish), 30) << mid_x << "," << mid_y;
    save_ppm(std::string(ZK_TEST_OUTPUT_DIR) + "/appearance-live.ppm");

    // Drawing the flames leaves the blending the solids expect: player 1 keeps its colours beside them.
    const Rgb head = read_pixel(other_x, other_y);
    EXPECT_TRUE(greenish(head)) << head.r << " " << head.g << " " << head.b;
}

TEST_F(AppearanceGl, FlamesAndTrailsStayOffWithTheirOptions)
{
    get_player(0)->customs.flames[0] = yellow_head_flame();
    ASSERT_EQ(load_flame_texture(0), 0);
    option_table[OPT_PARTICLES].value = 0;
    for (int frame = 0; frame < 5; ++frame) draw_scene_frame();
    EXPECT_EQ(flame_context(0, 0)->GetGroupCount(), 0);
    option_table[OPT_PARTICLES].value = 1;
    draw_scene_frame();
    EXPECT_GT(flame_context(0, 0)->GetGroupCount(), 0);
}

// A replay whose header carries player 1's looks, made from the match the fixture started.
std::string replay_with_looks(const std::string& looks)
{
    const std::string path = std::string(ZK_TEST_OUTPUT_DIR) + "/appearance-replay.rpl";
    std::filesystem::create_directories(ZK_TEST_OUTPUT_DIR);
    EXPECT_EQ(file_save_history(path.c_str(), 0), 0);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string replay = text.str();
    const std::size_t newgame = replay.find("NEWGAME");
    EXPECT_NE(newgame, std::string::npos);
    replay.insert(newgame, looks);
    std::ofstream(path, std::ios::trunc) << replay;
    return path;
}

TEST_F(AppearanceGl, AReplayIsDrawnWithTheLooksItCarries)
{
    const std::string item = std::string(ZK_GAME_DIR) + "/custom/uke/item.dat";
    ASSERT_FALSE(std::filesystem::exists(item));
    const std::string path = replay_with_looks("BODCOL 1;0 10 1 10\nTRAILCOL 1;0 10\n");
    ASSERT_EQ(read_replay_file(path.c_str()), 0);
    EXPECT_EQ(get_player(1)->customs.body_colours[BODY_HEAD], COLOUR_GREEN);
    EXPECT_TRUE(get_trail(1, 0)->enabled);
    draw_scene_frame();
    save_ppm(std::string(ZK_TEST_OUTPUT_DIR) + "/appearance-replay.ppm");
    int x, y;
    window_of_body(1, BODY_HEAD, x, y);
    EXPECT_GT(count_around(x, y, 12, greenish), 200);
    // The looks were shown, never written over the user's own files.
    EXPECT_FALSE(std::filesystem::exists(item));
    get_client_state()->replay_mode = 0;
}

TEST_F(AppearanceGl, TheGlslPathsLookLightsFlamesWithTheWorldAndMirrorsThemWhenItReflects)
{
    FlameDrawLook fixed = current_flame_look();
    EXPECT_FLOAT_EQ(fixed.factor[0], 0.5f);
    EXPECT_FLOAT_EQ(fixed.factor[3], 0.5f);
    EXPECT_FALSE(fixed.mirrored);
    const WorldLook saved = world_look;
    world_look.ambient_color[0] = 0.8f;
    world_look.mirror_color[0] = 0.5f;
    world_look.mirror_color[3] = 0.7f;
    shader_path_active = true;
    option_table[OPT_REFLECTION].value = 1;
    const FlameDrawLook shaded = current_flame_look();
    option_table[OPT_REFLECTION].value = 0;
    const bool mirrored_without_reflection = current_flame_look().mirrored;
    shader_path_active = false;
    world_look = saved;
    EXPECT_FLOAT_EQ(shaded.factor[0], 0.8f);
    EXPECT_FLOAT_EQ(shaded.factor[3], 1.0f);
    EXPECT_TRUE(shaded.mirrored);
    EXPECT_FLOAT_EQ(shaded.mirror_factor[0], 0.4f);
    EXPECT_FLOAT_EQ(shaded.mirror_factor[3], 0.7f);
    EXPECT_FALSE(mirrored_without_reflection);

    // A flame seen from the side: its mirrored copy burns as far below the floor as the flame is above it.
    get_player(0)->customs.flames[0] = yellow_head_flame();
    ASSERT_EQ(load_flame_texture(0), 0);
    for (int frame = 0; frame < 8; ++frame) draw_scene_frame();
    const dReal* head = dBodyGetPosition(get_player(0)->body[BODY_HEAD]);
    const double above[3] = {head[0], head[1], head[2]}, below[3] = {head[0], head[1], -head[2]};
    auto darkened_below = [&](bool mirrored) {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60.0, double(scene_test_width) / scene_test_height, 0.1, 100.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(head[0] + 6.0, head[1], 0.0, head[0], head[1], 0.0, 0.0, 0.0, 1.0);
        FlameDrawLook look = current_flame_look();
        look.mirrored = mirrored;
        for (int k = 0; k < 4; ++k) look.mirror_factor[k] = look.factor[k];
        draw_flames_with(look);
        int x, y;
        world_to_window(below, x, y);
        return count_around(x, y, 30, darkened_to_blue);
    };
    int ax, ay, bx, by;
    const int plain = darkened_below(false);
    world_to_window(above, ax, ay);
    world_to_window(below, bx, by);
    EXPECT_LT(ay, by);
    EXPECT_EQ(plain, 0);
    EXPECT_GT(darkened_below(true), 300);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(AppearanceGl, AServerMatchNamesItsFightersWithTheirBelts)
{
    ClientState* c = get_client_state();
    auto belt_rows = [] {
        draw_scene_frame();
        // The belt lines: 80 pixels from the top, at the left (player 1) and right (player 0) edges.
        auto dark = [](Rgb p) { return p.r < 200 || p.g < 200 || p.b < 200; };
        return count_pixels(scene_test_width - 220, 80, scene_test_width - 8, 96, dark) +
               count_pixels(11, 80, 220, 96, dark);
    };
    const int local = belt_rows();
    c->game_type = 1;
    c->num_bouts = 2;
    for (int i = 0; i < 2; ++i) {
        BoutEntry& e = get_bout_list()[i];
        std::snprintf(e.name, sizeof e.name, "%s", i == 0 ? "ann" : "bo");
        e.id = 10 + i;
        e.raw.games = i == 0 ? 1500 : 30;
        e.raw.rank = i == 0 ? 4 : 0;
    }
    const int server = belt_rows();
    c->game_type = 0;
    c->num_bouts = 0;
    EXPECT_EQ(local, 0);
    EXPECT_GT(server, 100) << local;
}

}  // namespace
