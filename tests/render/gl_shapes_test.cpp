// Every shape drawer in each flag mode on a real GL context, read back pixel by pixel.
#include <GL/glew.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gl_drawing_fixture.h"
#include "match/world/physics.h"
#include "particles/palette.h"
#include "render/draw_colour.h"
#include "render/shapes.h"
#include "render/shapes_geom.h"
#include "render/texture.h"
#include "render/tga_write.h"

namespace gl_drawing {
namespace {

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

TEST_F(GlDrawing, BillboardsAndSpotsFaceTheCamera)
{
    set_draw_colour_id(COLOUR_YELLOW);
    begin_billboards();
    draw_billboard(-4, 0, 1, 1.0f);
    const float spot_at[3] = {4, 0, 1};
    begin_spots();
    draw_spot(spot_at, 2.0f);
    end_spots();
    const Pixel board = at_world(-4.8f, 0.8f);  // the billboard is a full square
    EXPECT_TRUE(board.r > 200 && board.g > 200 && board.b < 60) << board.r << "," << board.g << "," << board.b;
    const Pixel spot = at_world(4, 0);
    EXPECT_TRUE(spot.r > 200 && spot.g > 200 && spot.b < 60) << spot.r << "," << spot.g << "," << spot.b;
    expect_black(at_world(5.8f, 1.8f), "the spot texture's transparent corner");

    set_draw_colour_id(COLOUR_GREEN);
    glDisable(GL_DEPTH_TEST);
    begin_2d();
    draw_rect(0, 0, 20, 20);  // the top-left corner of the window
    end_2d();
    const Pixel rect = at_pixel(10, kSize - 10);
    EXPECT_TRUE(rect.g > 200 && rect.r < 60) << rect.r << "," << rect.g << "," << rect.b;
}

}  // namespace
}  // namespace gl_drawing
