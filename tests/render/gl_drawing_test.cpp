// Opens a real GL context (SDL 1.2 window, Mesa under Xvfb), draws every shape in each flag mode and a line
// of marked-up text, and reads the pixels back.
#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "match/physics.h"
#include "particles/palette.h"
#include "render/bump_mesh.h"
#include "render/draw_colour.h"
#include "render/shapes.h"
#include "render/shapes_geom.h"
#include "render/text.h"
#include "render/texture.h"
#include "render/tga_write.h"
#include "shell/program_options.h"

namespace {

constexpr int kSize = 256;     // window pixels
constexpr float kHalf = 8.0f;  // the view spans -8..8 world units: 16 pixels a unit
const float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
const float kZero[3] = {0, 0, 0};

// Keeps the GL driver loaded past SDL_Quit, so leak reports can still name the driver's own allocations.
int keep_resident(dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    if (name != nullptr && (std::strstr(name, "/dri/") != nullptr || std::strstr(name, "libGLX_") != nullptr ||
                            std::strstr(name, "libgallium") != nullptr))
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

struct Pixel {
    int r, g, b;
};

class GlDrawing : public testing::Test {
protected:
    static bool ready;
    static const char* why;

    static void SetUpTestSuite()
    {
        if (std::getenv("DISPLAY") == nullptr) return;
        unsetenv("SDL_VIDEODRIVER");
        why = "SDL video could not start";
        // A display shared by many test runs can be slow to accept the first connection.
        int started = -1;
        for (int attempt = 0; attempt < 10 && started != 0; ++attempt) {
            started = SDL_Init(SDL_INIT_VIDEO);
            if (started != 0) SDL_Delay(300);
        }
        if (started != 0) return;
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        why = "no OpenGL window";
        if (SDL_SetVideoMode(kSize, kSize, 0, SDL_OPENGL) == nullptr) return;
        dl_iterate_phdr(keep_resident, nullptr);
        why = "GLEW or SDL_ttf did not start";
        if (glewInit() != GLEW_OK || TTF_Init() != 0) return;
        option_table[OPT_WIDTH].value = kSize;
        option_table[OPT_HEIGHT].value = kSize;
        // Fonts are opened relative to the program folder.
        why = "no program folder";
        if (chdir(ZK_GAME_DIR) != 0) return;
        why = "shape resources or fonts did not load";
        if (init_shape_resources() != 0 || init_font_ttf() != 0) return;
        bump_mapping_available = bump_extensions_present() != 0;
        if (bump_mapping_available) {
            build_normalisation_cube_map();
            init_bump_meshes();
        }
        ready = true;
    }

    static void TearDownTestSuite()
    {
        if (ready) {
            free_bump_meshes();
            close_fonts();
            free_shape_resources();
        }
        TTF_Quit();
        SDL_Quit();
        ready = false;
    }

    void SetUp() override
    {
        if (!ready) GTEST_SKIP() << why << ": " << SDL_GetError();
        glViewport(0, 0, kSize, kSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-kHalf, kHalf, -kHalf, kHalf, -20, 20);  // looking down on the floor, x right, y up
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GLfloat light[4] = {0, 0, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, light);
        glEnable(GL_LIGHT0);
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        clear_colour[0] = clear_colour[1] = clear_colour[2] = 1.0f;  // shadows: 0.8 grey
    }

    static Pixel at_world(float x, float y)
    {
        return at_pixel(static_cast<int>((x + kHalf) * 16.0f), static_cast<int>((y + kHalf) * 16.0f));
    }
    static Pixel at_pixel(int px, int py)  // py from the bottom
    {
        glFinish();
        unsigned char rgb[3] = {0, 0, 0};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(px, py, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return {rgb[0], rgb[1], rgb[2]};
    }
    static void expect_red(Pixel p, const char* where) { EXPECT_TRUE(p.r > 120 && p.g < 90 && p.b < 90) << where << " " << p.r << "," << p.g << "," << p.b; }
    static void expect_blue(Pixel p, const char* where) { EXPECT_TRUE(p.b > 120 && p.r < 90 && p.g < 90) << where << " " << p.r << "," << p.g << "," << p.b; }
    static void expect_shadow(Pixel p, const char* where) { EXPECT_TRUE(p.r == 204 && p.g == 204 && p.b == 204) << where << " " << p.r << "," << p.g << "," << p.b; }
    static void expect_black(Pixel p, const char* where) { EXPECT_TRUE(p.r < 10 && p.g < 10 && p.b < 10) << where << " " << p.r << "," << p.g << "," << p.b; }
};
bool GlDrawing::ready = false;
const char* GlDrawing::why = "no DISPLAY (run under xvfb-run)";

TEST_F(GlDrawing, PlainShapesAndTheirFloorShadows)
{
    const float box_at[3] = {-5, 4, 1}, sides[3] = {1.2f, 1.2f, 1.2f};
    const float sphere_at[3] = {0, 4, 1};
    const float capsule_at[3] = {5, 4, 1};
    for (int type : {SHAPE_SHADOW, SHAPE_PLAIN}) {  // shadows first, as the scene draws them
        set_draw_colour_id(COLOUR_RED);
        draw_body_box(box_at, kZero, kZero, kIdentity, sides, type, nullptr, nullptr);
        draw_body_sphere(sphere_at, kZero, kZero, kIdentity, 0.6f, type, nullptr, nullptr);
        draw_body_capsule(capsule_at, kZero, kZero, kIdentity, 1.0f, 0.5f, type, nullptr, nullptr);
    }
    expect_red(at_world(-5, 4), "box");
    expect_red(at_world(0, 4), "sphere");
    expect_red(at_world(5, 4), "capsule");
    // Each shadow falls along (1, 0.4, 1): the floor point under (x, y, 1) is (x - 1, y - 0.4).
    expect_shadow(at_world(-6.5f, 3.6f), "box shadow");
    expect_shadow(at_world(-1.0f, 3.6f), "sphere shadow");
    expect_shadow(at_world(4.0f, 3.6f), "capsule shadow");
    expect_black(at_world(-3.5f, 4.0f), "beside the box");
    expect_black(at_world(1.0f, 4.8f), "away from the sphere shadow");
}

TEST_F(GlDrawing, TexturedShapesAreAlphaTestedAtHalfTheDrawAlpha)
{
    // Left half opaque red, right half blue with alpha 100 (0.39).
    std::vector<unsigned char> px(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            unsigned char* p = &px[(y * 16 + x) * 4];
            p[0] = x < 8 ? 255 : 0;
            p[2] = x < 8 ? 0 : 255;
            p[3] = x < 8 ? 255 : 100;
        }
    const std::string dir = std::string(ZK_TEST_OUTPUT_DIR) + "/gl";
    std::filesystem::create_directories(dir);
    ASSERT_EQ(tga_write_file((dir + "/halves.tga").c_str(), 16, 16, 4, px.data(), false), 0);
    Texture texture(dir.c_str(), "halves");
    ASSERT_TRUE(texture.is_loaded());

    // The box's top face maps s 0..0.8 across x: s 0.1 is opaque red, s 0.7 the translucent blue.
    const float sides[3] = {4, 4, 1};
    const float opaque_at[3] = {-4, 3, 0.5f}, translucent_at[3] = {4, 3, 0.5f};
    set_draw_colour(1, 1, 1, 1);
    draw_body_box(opaque_at, kZero, kZero, kIdentity, sides, SHAPE_TEXTURED, &texture, nullptr);
    set_draw_colour(1, 1, 1, 0.6f);
    draw_body_box(translucent_at, kZero, kZero, kIdentity, sides, SHAPE_TEXTURED, &texture, nullptr);
    expect_red(at_world(-5.5f, 3), "opaque texels");
    expect_black(at_world(-2.6f, 3), "alpha 0.39 under the test at 0.5");
    expect_red(at_world(2.5f, 3), "opaque texels, draw alpha 0.6");
    // The fragment's alpha is the texel's times the draw alpha, so the test at a/2 drops these texels too.
    expect_black(at_world(5.4f, 3), "alpha 0.39 x 0.6 under the test at 0.3");

    // A textured sphere and capsule show the texture's colours.
    const float sphere_at[3] = {-4, -3, 1}, capsule_at[3] = {4, -3, 1};
    set_draw_colour(1, 1, 1, 1);
    draw_body_sphere(sphere_at, kZero, kZero, kIdentity, 1.5f, SHAPE_TEXTURED, &texture, nullptr);
    draw_body_capsule(capsule_at, kZero, kZero, kIdentity, 1.0f, 1.0f, SHAPE_TEXTURED, &texture, nullptr);
    // Seen from above, the sphere's azimuth sets s: towards (-x, +y) it is 0.125, the red half.
    expect_red(at_world(-4.6f, -2.4f), "textured sphere");
    const Pixel capsule = at_world(4, -3);
    EXPECT_TRUE(capsule.r > 120 || capsule.b > 120) << capsule.r << "," << capsule.g << "," << capsule.b;
}

TEST_F(GlDrawing, FacingDiscJointHalvesAndRing)
{
    const float disc_at[3] = {-5, 5, 1};
    set_draw_colour_id(COLOUR_BLUE);
    draw_body_sphere(disc_at, kZero, kZero, kIdentity, 1.0f, SHAPE_FACING_DISC, nullptr, nullptr);
    expect_blue(at_world(-5, 5), "camera-facing disc");

    // A whole joint, and one cut to its z >= 0 half (cy < 0) with the flat disc: seen from above both cover
    // their centre; a joint cut to y >= 0 (dz > 0) leaves its y < 0 side empty.
    const float whole_at[3] = {0, 5, 1}, half_at[3] = {5, 5, 1}, side_at[3] = {0, -5, 1};
    set_draw_colour_id(COLOUR_RED);
    draw_joint(whole_at, kIdentity, 1.0f, 0, 0, 0, 0, nullptr, nullptr);
    draw_joint(half_at, kIdentity, 1.0f, 0, -1, 0, SHAPE_JOINT_DISC, nullptr, nullptr);
    draw_joint(side_at, kIdentity, 1.0f, 0, 0, 1, SHAPE_JOINT_HALF, nullptr, nullptr);
    expect_red(at_world(0, 5), "whole joint");
    expect_red(at_world(5, 5), "upper half joint");
    expect_red(at_world(0, -4.4f), "kept y >= 0 half");
    expect_black(at_world(0, -5.6f), "cut y < 0 half");

    const float ring_at[3] = {-5, -5, 0};
    set_draw_colour_id(COLOUR_GREEN);
    draw_ring(ring_at, 1.0f, 2.0f, 0, nullptr);
    const Pixel on_ring = at_world(-5, -3.5f);
    EXPECT_TRUE(on_ring.g > 200 && on_ring.r < 60) << on_ring.r << "," << on_ring.g << "," << on_ring.b;
    expect_black(at_world(-5, -5), "inside the ring");
}

TEST_F(GlDrawing, BumpMappedSphereShowsItsTexture)
{
    if (!bump_mapping_available) GTEST_SKIP() << "bump-mapping extensions missing";
    Texture colour, bump;
    const float red[3] = {1, 0, 0};
    const float flat_normal[3] = {0.5f, 0.5f, 1.0f};  // (0, 0, 1) in tangent space
    colour.make_two_tone(red, red);
    bump.make_two_tone(flat_normal, flat_normal);
    // The viewer is the light: a camera above the sphere, looking down.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40, 1, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 12, 0, 0, 0, 0, 1, 0);
    const float at[3] = {0, 0, 1};
    set_draw_colour(1, 1, 1, 1);
    draw_body_sphere(at, kZero, kZero, kIdentity, 2.0f, SHAPE_TEXTURED, &colour, &bump);
    const Pixel centre = at_pixel(kSize / 2, kSize / 2), corner = at_pixel(10, 10);
    expect_red(centre, "bump-mapped centre");
    expect_black(corner, "outside the sphere");

    // A bump map whose normals face inwards lights nothing: the plain texture path would show red here.
    Texture inward;
    const float inward_normal[3] = {0.5f, 0.5f, 0.0f};
    inward.make_two_tone(inward_normal, inward_normal);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw_body_sphere(at, kZero, kZero, kIdentity, 2.0f, SHAPE_TEXTURED, &colour, &inward);
    expect_black(at_pixel(kSize / 2, kSize / 2), "inward normals");
}

TEST_F(GlDrawing, MarkedUpTextDrawsInItsColours)
{
    begin_2d();
    set_draw_colour_id(COLOUR_WHITE);
    const std::u16string line = u"^04\u2588\u2588~2^02\u2588\u2588";  // two blue blocks, then two red ones
    draw_text_codes(FONT_MEDIUM, 10, 100, reinterpret_cast<const char16_t*>(line.c_str()));
    end_2d();
    // The colour code leaves the draw colour set after the text.
    EXPECT_FLOAT_EQ(draw_colour[0], 1.0f);
    EXPECT_FLOAT_EQ(draw_colour[1], 0.0f);

    // Scan the text's row band (2D y 100..130 is window rows 126..156 from the bottom).
    int blue = 0, red = 0, first_red = kSize, last_blue = -1;
    for (int py = kSize - 135; py < kSize - 105; ++py) {
        for (int px = 0; px < kSize; ++px) {
            const Pixel p = at_pixel(px, py);
            if (p.b > 150 && p.r < 60) {
                ++blue;
                last_blue = std::max(last_blue, px);
            }
            if (p.r > 150 && p.b < 60) {
                ++red;
                first_red = std::min(first_red, px);
            }
        }
    }
    EXPECT_GT(blue, 50);
    EXPECT_GT(red, 50);
    EXPECT_LT(last_blue, first_red) << "blue text comes first";
    // The 8-bit drawer knows the colour code too, and a code it does not know is drawn as text.
    glClear(GL_COLOR_BUFFER_BIT);
    begin_2d();
    set_draw_colour_id(COLOUR_WHITE);
    draw_string(FONT_MEDIUM, 10, 100, "^10MM");
    end_2d();
    int green = 0;
    for (int py = kSize - 135; py < kSize - 105; ++py)
        for (int px = 0; px < kSize; ++px) {
            const Pixel p = at_pixel(px, py);
            green += p.g > 150 && p.r < 60 && p.b < 60;
        }
    EXPECT_GT(green, 30);
    EXPECT_GT(text_width(FONT_MEDIUM, "^5x"), text_width(FONT_MEDIUM, "x"));

    const float width = text_width_w(FONT_MEDIUM, u"\u2588");
    EXPECT_GT(width, 5.0f);
    EXPECT_EQ(text_width(FONT_MEDIUM, "^05ab"), text_width(FONT_MEDIUM, "ab"));
    EXPECT_EQ(text_width_utf8(FONT_MEDIUM, "~2ab"), text_width(FONT_MEDIUM, "ab"));
    EXPECT_GT(text_width_w(FONT_MEDIUM, u"^05ab"), text_width(FONT_MEDIUM, "ab"));
    EXPECT_GT(text_height(FONT_SMALL), 0);
    // The code drawer's own width: "!065" is one "A", and "~1" measures the rest in the small font.
    EXPECT_EQ(text_codes_width(FONT_MEDIUM, u"!065"), text_width(FONT_MEDIUM, "A"));
    EXPECT_EQ(text_codes_width(FONT_MEDIUM, u"~1AB"), text_width(FONT_SMALL, "AB"));
    EXPECT_EQ(text_codes_width(FONT_MEDIUM, u"^02AB"), text_width(FONT_MEDIUM, "AB"));
}

// The physics engine's class numbers differ between its versions; the drawer goes by the named classes.
TEST_F(GlDrawing, GeomsDrawByTheirClass)
{
    // The engine is started once per program; start it here only when nothing else has.
    const bool started_here = !physics_started();
    ASSERT_EQ(physics_start(), 0);
    dSpaceID space = dSimpleSpaceCreate(nullptr);
    dGeomID sphere = dCreateSphere(space, 0.8);
    dGeomSetPosition(sphere, -5, 4, 1);
    dGeomID box = dCreateBox(space, 1.5, 1.5, 1.5);
    dGeomSetPosition(box, 0, 4, 1);
    dGeomID capsule = dCreateCapsule(space, 0.6, 1.0);
    dGeomSetPosition(capsule, 5, 4, 1);
    // A transform holding a sphere moved 2 units along x: drawn at the composed position. Transforms are
    // deprecated in this version of the engine but still what environment objects are built from.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    dGeomID transform = dCreateGeomTransform(space);
    dGeomID inner = dCreateSphere(nullptr, 0.8);
    dGeomSetPosition(inner, 2, 0, 0);
    dGeomTransformSetGeom(transform, inner);
    dGeomTransformSetCleanup(transform, 1);
#pragma GCC diagnostic pop
    dGeomSetPosition(transform, -2, -4, 1);
    dGeomID plane = dCreatePlane(space, 0, 0, 1, 0);

    set_draw_colour_id(COLOUR_RED);
    for (dGeomID g : {sphere, box, capsule, transform, plane}) draw_geom(g, SHAPE_PLAIN, nullptr, nullptr);
    expect_red(at_world(-5, 4), "sphere geom");
    expect_red(at_world(0, 4), "box geom");
    expect_red(at_world(5, 4), "capsule geom");
    expect_red(at_world(0, -4), "sphere inside the transform");
    expect_black(at_world(-2, -4), "the transform's own position");
    expect_black(at_world(0, 0), "planes draw nothing");

    dSpaceDestroy(space);
    if (started_here) physics_stop();
}

TEST_F(GlDrawing, TextureLoadingPathsCachingAndRefusals)
{
    const std::string root = std::string(ZK_TEST_OUTPUT_DIR) + "/gl/custom";
    std::filesystem::create_directories(root + "/bob");
    std::vector<unsigned char> grey(4 * 4 * 3, 128);
    ASSERT_EQ(tga_write_file((root + "/bob/head.tga").c_str(), 4, 4, 3, grey.data(), false), 0);

    // Lower-cased and without the clan tag on disk; the path keeps what was asked for.
    const std::string folder = root + "/[abc]Bob";
    Texture t;
    ASSERT_TRUE(t.load(folder.c_str(), "Head", false));
    EXPECT_EQ(std::string(t.path), folder + "/Head");
    EXPECT_EQ(t.width, 4);
    EXPECT_EQ(t.depth, 24);
    // A second load of the same folder and name reads nothing: it succeeds with the file gone.
    std::filesystem::remove(root + "/bob/head.tga");
    EXPECT_TRUE(t.load(folder.c_str(), "Head", false));

    std::vector<unsigned char> wide(256 * 128 * 3, 9);
    ASSERT_EQ(tga_write_file((root + "/wide.tga").c_str(), 256, 128, 3, wide.data(), false), 0);
    ASSERT_EQ(tga_write_file((root + "/square.tga").c_str(), 128, 128, 3, wide.data(), false), 0);
    Texture u;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(u.load(root.c_str(), "wide", false));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "texture is not power of two 256 128\n");
    EXPECT_FALSE(u.is_loaded());
    EXPECT_EQ(u.width, 256);
    EXPECT_EQ(u.path[0], '\0');
    EXPECT_TRUE(u.load(root.c_str(), "square", false));
    EXPECT_EQ(u.width, 128);

    // A path that climbs out of its folder is refused.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(u.load((root + "/../custom").c_str(), "square", false));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("load_texture_file: refused path"), std::string::npos);
}

TEST_F(GlDrawing, MissingTextureDrawsAMagentaSquare)
{
    testing::internal::CaptureStderr();
    Texture missing("data/textures/none", "nothing");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "failed to load texture data/textures/none/nothing\n");
    EXPECT_FALSE(missing.is_loaded());
    glDisable(GL_DEPTH_TEST);
    begin_2d();
    missing.draw_2d(10, 10, 1, 1);
    end_2d();
    // 128 x 128 pixels from (10, 10) down; window rows count from the bottom.
    const Pixel inside = at_pixel(100, kSize - 100), outside = at_pixel(150, kSize - 150);
    EXPECT_TRUE(inside.r > 240 && inside.g < 10 && inside.b > 240) << inside.r << "," << inside.g << "," << inside.b;
    expect_black(outside, "beyond 128 pixels");
}

TEST_F(GlDrawing, WhiteUnderAlphaUploadsOpaquePixels)
{
    std::vector<unsigned char> px(64 * 64 * 4, 0);
    for (std::size_t i = 0; i < 64 * 64; ++i) {
        px[i * 4] = 255;
        px[i * 4 + 3] = i < 2048 ? 0 : 255;
    }
    const std::string dir = std::string(ZK_TEST_OUTPUT_DIR) + "/gl";
    ASSERT_EQ(tga_write_file((dir + "/under.tga").c_str(), 64, 64, 4, px.data(), true), 0);
    Texture t;
    ASSERT_TRUE(t.load(dir.c_str(), "under", true));
    std::vector<unsigned char> back(64 * 64 * 4);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    EXPECT_EQ(back[0], 254);
    EXPECT_EQ(back[1], 254);
    EXPECT_EQ(back[3], 255);
    EXPECT_EQ(back[back.size() - 4], 254);
    EXPECT_EQ(back[back.size() - 3], 0);
}

}  // namespace
