// A script's drawing read back from the pixels (under Xvfb): its draw3d and draw2d hooks run as the
// scene runs them, the 3D pass under a view down onto the floor, the 2D pass in window pixels.
#include <GL/glew.h>
#include <GL/glu.h>
#include <filesystem>
#include <string>
#include <vector>
#include "gui/chat/chat_log.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/chat_view.h"
#include "gui/chat/msg_type.h"
#include "render/host.h"
#include "match/world/world_build.h"
#include "match/world/players.h"
#include "match_fixture.h"
#include "render/fighter_draw.h"
#include "render/fighter_draw_looks.h"
#include "render/graphics_setup.h"
#include "render/texture.h"
#include "render/text.h"
#include "render/tga_write.h"
#include "scene_gl_fixture.h"
#include "script/texture_slots.h"
#include "script_fixture.h"

namespace {

constexpr int kSize = 256;  // window pixels; the 3D view spans -8..8 world units, 16 pixels a unit

class ScriptDrawing : public ScriptFolderTest {
protected:
    static inline int built_for = -1;  // the context generation the graphics were built on
    TextureSlots* slots = nullptr;

    void SetUp() override
    {
        if (open_scene_window(kSize, kSize) != 0) GTEST_SKIP() << "no display for the GL tests";
        // The fonts and interface textures load from the program folder, before the test moves into its own.
        if (built_for != scene_context_generation) {
            init_render_graphics();
            built_for = scene_context_generation;
        }
        ScriptFolderTest::SetUp();
        slots = new TextureSlots();
        set_script_textures(slots);
    }
    void TearDown() override
    {
        if (slots) {
            set_script_textures(nullptr);
            delete slots;
            ScriptFolderTest::TearDown();
        }
    }
    static void TearDownTestSuite()
    {
        if (built_for >= 0 && scene_window_open()) free_render_graphics();
        built_for = -1;
    }

    // One frame as the scene draws it: the world under the view, then the window's 2D pass.
    static void draw_frame(ScriptHost& host)
    {
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-8, 8, -8, 8, -20, 20);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat light[4] = {0, 0, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        host.call_hook_draw3d();
        begin_2d();
        host.call_hook_draw2d();
        end_2d();
        glFinish();
    }
    static Rgb world_pixel(float x, float y)
    {
        return read_pixel(int((x + 8) * 16), kSize - 1 - int((y + 8) * 16));
    }
};

bool red(Rgb p) { return p.r > 120 && p.g < 90 && p.b < 90; }
bool green(Rgb p) { return p.g > 120 && p.r < 90 && p.b < 90; }
bool blue(Rgb p) { return p.b > 120 && p.r < 90 && p.g < 90; }
bool yellow(Rgb p) { return p.r > 200 && p.g > 200 && p.b < 60; }
bool black(Rgb p) { return p.r < 10 && p.g < 10 && p.b < 10; }
bool white(Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }

TEST_F(ScriptDrawing, HooksDrawShapesQuadsTexturesAndText)
{
    std::vector<uint8_t> pixels(8 * 8 * 3);
    for (std::size_t i = 0; i < pixels.size(); i += 3) pixels[i] = pixels[i + 1] = 255;
    ASSERT_EQ(tga_write_file((folder + "/data/script/yellow.tga").c_str(), 8, 8, 3, pixels.data(), false), 0);
    ScriptHost host;
    ASSERT_EQ(host.run_script("draw_hooks.lua"), 0);
    draw_frame(host);

    EXPECT_TRUE(red(world_pixel(-4, 0))) << "the sphere";
    EXPECT_TRUE(black(world_pixel(-4, -1.8f))) << "beyond the sphere's radius";
    EXPECT_TRUE(blue(world_pixel(4, 0))) << "the box";
    // Turned by 45 degrees about z, the box reaches past its unturned corner's side along x.
    EXPECT_TRUE(blue(world_pixel(4 + 1.9f, 0))) << "the turned box's corner";
    EXPECT_TRUE(black(world_pixel(4 + 1.4f, 1.4f))) << "where the unturned box's corner would be";
    EXPECT_TRUE(green(world_pixel(0, -5))) << "the box rotated by an array table";

    EXPECT_TRUE(green(read_pixel(30, 25))) << "the rectangle";
    EXPECT_TRUE(black(read_pixel(55, 25))) << "right of the rectangle";
    EXPECT_TRUE(yellow(read_pixel(220, 25))) << "the slot's texture";
    EXPECT_TRUE(black(read_pixel(80, 215))) << "an empty slot draws nothing";
    EXPECT_GT(count_pixels(20, 55, 160, 110, white), 40) << "the text";
    EXPECT_EQ(count_pixels(20, 120, 40, 140, white), 0);
}

bool lit(Rgb p) { return p.r > 40 || p.g > 40 || p.b > 40; }

// The other drawers, one per row: what the hook draws, a window rectangle (top-left origin) that it
// must light, and one it must leave black.
struct DrawRow {
    const char* hook;
    const char* code;
    int lit_box[4];
    int black_box[4];
};

constexpr DrawRow kDrawRows[] = {
    {"draw2d", "draw_disk(128, 128, 10, 20, 16, 2, 0, 360, 0)", {136, 124, 146, 132}, {124, 124, 132, 132}},
    // Angles run from the window's downward axis towards its right.
    {"draw2d", "draw_disk(128, 128, 0, 20, 16, 2, 0, 90, 0)", {130, 130, 146, 146}, {110, 110, 126, 126}},
    {"draw2d", "draw_right_text('WWW', 10, 100, FONTS.BIG)", {150, 95, 250, 140}, {0, 95, 40, 140}},
    {"draw2d", "draw_centered_text('WWW', 100, FONTS.MEDIUM)", {100, 95, 156, 130}, {0, 95, 60, 130}},
    {"draw2d", "draw_text('WWW', 10, 100, 3)", {10, 95, 80, 130}, {150, 95, 250, 130}},
    {"draw2d", "draw_boxed_text('WWW WWW WWW WWW', 10, 150, 60, 100, 30)", {10, 180, 70, 210}, {100, 150, 250, 250}},
    {"draw3d", "draw_capsule(0, 0, 0, 4, 1, 90, 0, 0)", {124, 84, 132, 92}, {164, 124, 172, 132}},
    {"draw3d", "draw_capsule_m(0, 0, 0, 4, 1)", {124, 124, 132, 132}, {124, 84, 132, 92}},
    {"draw3d", "draw_sphere_m(0, 0, 0, 1, 'no table')", {124, 124, 132, 132}, {148, 124, 156, 132}},
    {"draw3d", "draw_disk_3d(0, 0, 0, 2, 3, 16, 1, 0, 360, 0)", {164, 124, 170, 132}, {124, 124, 132, 132}},
    {"draw3d", "draw_zelk(1, 1, 1)", {110, 120, 150, 136}, {0, 0, 40, 40}},
};

TEST_F(ScriptDrawing, EachDrawerDrawsWhereItsArgumentsSay)
{
    for (const DrawRow& row : kDrawRows) {
        ScriptHost host;
        std::string code = std::string("set_event_hook('") + row.hook + "', function() set_color(1, 1, 1, 1) " +
                           row.code + " end)";
        ASSERT_EQ(run_lua(host, code), "") << row.code;
        draw_frame(host);
        const int* l = row.lit_box;
        const int* b = row.black_box;
        EXPECT_GT(count_pixels(l[0], l[1], l[2], l[3], lit), 0) << row.code;
        EXPECT_EQ(count_pixels(b[0], b[1], b[2], b[3], lit), 0) << row.code;
    }
}

TEST_F(ScriptDrawing, ChatLinesAreDrawnAtTheirRingSlotsAndAboveTheBottom)
{
    chat_log_clear();
    chat_select_tab(0);
    add_log_line(0, u"WWWWWWWW", MSGTYPE::INGAME);
    add_log_line(0, u"WWWWWWWW", MSGTYPE::INGAME);
    // The renderer's chat drawer reads the rows through its host, as the program wires it.
    render_host()->chat_visible_rows = chat_view_rows;
    render_host()->chat_row_text = chat_view_row_text;
    render_host()->chat_row_y = chat_view_row_y;
    ScriptHost host;
    ASSERT_EQ(run_lua(host, "set_event_hook('draw2d', function() draw_chat_message(1, 100, 20) "
                            "draw_chat_messages(8, 30) end)"), "");
    draw_frame(host);
    EXPECT_GT(count_pixels(100, 20, 180, 40, lit), 0) << "one line at its place";
    // Two lines of 18 pixels ending 30 above the bottom: rows from 256 - 36 - 30 = 190 down to 226.
    EXPECT_GT(count_pixels(8, 190, 90, 208, lit), 0);
    EXPECT_GT(count_pixels(8, 208, 90, 226, lit), 0);
    EXPECT_EQ(count_pixels(8, 228, 90, 256, lit), 0);
    EXPECT_EQ(chat_get_view()->y, 190);
    reset_render_host();
    chat_log_clear();
}

// The two fighters seen from the side, so neither hides the other: a window pixel for a world point.
struct FighterView {
    static void begin()
    {
        const dReal* a = dBodyGetPosition(get_player(0)->body[BODY_HEAD]);
        const dReal* b = dBodyGetPosition(get_player(1)->body[BODY_HEAD]);
        const double mid[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, 1.5};
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-2.5, 2.5, -2.5, 2.5, 1, 40);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat light[4] = {0, 0, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        gluLookAt(mid[0] - 10, mid[1], mid[2], mid[0], mid[1], mid[2], 0, 0, 1);
    }
    static Rgb at(const dReal* p)
    {
        double w[3];
        project_current(p, w);
        return read_pixel(int(w[0]), kSize - 1 - int(w[1]));
    }
    static Rgb body(int player, int b) { return at(dBodyGetPosition(get_player(player)->body[b])); }
    static Rgb joint(int player, int j)
    {
        dReal pos[3], rot[12];
        geom_world_pose(get_player(player)->joint_geom[j], pos, rot);
        return at(pos);
    }
};

// Lit and brightened as held joints are: neptune (0.2, 0.6, 1) and hold (0.85, 0.28, 0).
bool neptune(Rgb p) { return p.b > 200 && p.g > 120 && p.r < 180; }
bool hold(Rgb p) { return p.r > 200 && p.g > 60 && p.g < 200 && p.b < 120; }

// Of a left and right joint pair, the one nearer the side view's eye (the other is behind it).
int near_joint(int player, int left, int right)
{
    dReal a[3], b[3], rot[12];
    geom_world_pose(get_player(player)->joint_geom[left], a, rot);
    geom_world_pose(get_player(player)->joint_geom[right], b, rot);
    return a[0] < b[0] ? left : right;
}

TEST_F(ScriptDrawing, AScriptColoursTheDrawnFighters)
{
    start_test_match();
    std::filesystem::create_directories(folder + "/data/script/customise");
    for (const char* name : {"head.tga", "head1.tga"})
        std::filesystem::copy_file(std::string(ZK_GAME_DIR) + "/data/script/customise/" + name,
                                   folder + "/data/script/customise/" + name);
    const int knee = near_joint(1, JOINT_L_KNEE, JOINT_R_KNEE), hip = near_joint(1, JOINT_L_HIP, JOINT_R_HIP);
    const int zelk_knee = near_joint(0, JOINT_L_KNEE, JOINT_R_KNEE);
    ScriptHost host;
    ASSERT_EQ(run_lua(host, "KNEE = " + std::to_string(knee)), "");
    ASSERT_EQ(run_lua(host, R"(
        for j = 0, 19 do
            set_joint_state(0, j, JOINT_STATE.HOLD)
            set_joint_state(1, j, JOINT_STATE.HOLD)
        end
        for b = 0, 20 do
            set_body_color(0, b, 4)
            set_body_color(1, b, 2)
        end
        set_torso_color(1, 10)
        set_joint_color(0, 10, 10)
        indicate_joint(1, KNEE, 1)
        TEXTURE = set_body_texture(BODYPARTS.HEAD, 1)
        HEAD = get_head_info(BODYPARTS.HEAD)
    )"), "");
    EXPECT_EQ(global_text(host, "TEXTURE"), "1") << "head1.tga loaded";
    EXPECT_EQ(global_text(host, "HEAD"), "0");
    EXPECT_TRUE(player_textures[0].body[BODY_HEAD]->loaded);
    // The plain head is back on zelk; drawn untextured, the fighters show their colours only.
    player_textures[0].body[BODY_HEAD]->loaded = false;

    FighterView::begin();
    draw_fighters(get_world());
    glFinish();
    EXPECT_TRUE(blue(FighterView::body(0, BODY_HEAD))) << "zelk's head in blue";
    EXPECT_TRUE(blue(FighterView::body(0, BODY_STOMACH))) << "zelk's stomach";
    EXPECT_TRUE(red(FighterView::body(1, BODY_HEAD))) << "uke's head in red";
    EXPECT_TRUE(green(FighterView::body(1, BODY_CHEST))) << "uke's torso in green";
    EXPECT_TRUE(green(FighterView::joint(0, zelk_knee))) << "zelk's joints in green";
    EXPECT_TRUE(neptune(FighterView::joint(1, knee))) << "uke's knee highlighted";
    EXPECT_TRUE(hold(FighterView::joint(1, hip))) << "uke's other joints in the hold colour";
}

TEST_F(ScriptDrawing, NothingIsDrawnOutsideTheHooksAndErrorsStopOnlyTheHook)
{
    ScriptHost host;
    ASSERT_EQ(run_lua(host, R"(
        set_event_hook("draw2d", function()
            set_color(0, 1, 0, 1)
            draw_quad(10, 10, 40, 30)
            draw_box(1, 2, 3)
        end)
    )"), "");
    draw_frame(host);
    EXPECT_TRUE(green(read_pixel(30, 25))) << "drawn before the error";
    draw_frame(host);
    EXPECT_TRUE(green(read_pixel(30, 25))) << "the hook stays set and runs again";
}

}  // namespace
