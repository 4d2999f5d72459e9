// The arithmetic of the GLSL path's passes, without GL: the colour rules of the lit and shaded passes,
// the floor light and fog, the object transform, the camera position, the square floor outline, the
// reflector scene of the ray-traced mode with its capacity, and the primitives near an object.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "render/shader/draw_queue.h"
#include "render/shader/look_colours.h"
#include "render/shader/object_passes.h"
#include "render/shader/ray_reflections.h"
#include "render/shader/shader_renderer.h"
#include "render/shader/shader_state.h"
#include "render/shapes.h"
#include "render/world_look_state.h"

namespace {

// Compares as many floats as want holds, so got must be at least that long; a shorter want leaves
// the tail unchecked.
void expect_floats(const float* got, std::vector<float> want, const char* what)
{
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " [" << i << "]";
}

// The channels of a colour differ from one another, so a rule that mixes up channels or takes the
// wrong colour gives a visibly different product.
WorldLook test_look()
{
    WorldLook look{};
    const float ambient[4] = {0.5f, 0.25f, 1.0f, 1.0f}, sunshine[4] = {0.5f, 1.0f, 0.25f, 1.0f};
    const float mirror[4] = {0.2f, 0.4f, 0.1f, 0.5f}, floor[4] = {0.8f, 0.5f, 1.0f, 0.75f};
    for (int k = 0; k < 4; ++k) {
        look.ambient_color[k] = ambient[k];
        look.sunshine_color[k] = sunshine[k];
        look.mirror_color[k] = mirror[k];
        look.floor_color[k] = floor[k];
    }
    // The direction has length 5, not 1, so the share 4 / 5 comes out only if the length is
    // divided away.
    look.sun_light_dir[0] = 0.0f, look.sun_light_dir[1] = 3.0f, look.sun_light_dir[2] = 4.0f;  // s = 0.8
    look.fog_distance = 10.0f;
    return look;
}

struct ColourCase {
    int mode;
    std::vector<float> want;
};
// Results for the colour (1, 0.5, 0.25, 0.6) under test_look. The sun row is colour times
// sunshine, and its mirror row multiplies by the mirror colour too but keeps alpha 0.6. The ghost
// row works out as colour times mirror times 6, so red is 1 * 0.2 * 6 = 1.2, and here alpha does
// take the mirror's share: 0.6 * 0.5 = 0.3.
const ColourCase kShadedColours[] = {
    {SHADED_OWN, {1.0f, 0.5f, 0.25f, 0.6f}},
    {SHADED_SUN, {0.5f, 0.5f, 0.0625f, 0.6f}},
    {SHADED_SUN_MIRROR, {0.1f, 0.2f, 0.00625f, 0.6f}},
    {SHADED_GHOST_MIRROR, {1.2f, 1.2f, 0.15f, 0.3f}},
};

TEST(ShaderPasses, ColourRulesOfTheLitAndShadedPasses)
{
    const WorldLook look = test_look();
    const float colour[4] = {1.0f, 0.5f, 0.25f, 0.6f};
    float out[4];
    for (const ColourCase& c : kShadedColours) {
        shaded_colour(c.mode, colour, look, out);
        expect_floats(out, c.want, "shaded");
    }
    // Lit means colour times ambient, with the object's alpha kept. The mirrored form multiplies
    // all four channels by the mirror colour, so alpha drops from 0.6 to 0.3.
    lit_colour(colour, look, false, out);
    expect_floats(out, {0.5f, 0.125f, 0.25f, 0.6f}, "lit");
    lit_colour(colour, look, true, out);
    expect_floats(out, {0.1f, 0.05f, 0.025f, 0.3f}, "mirrored");
}

TEST(ShaderPasses, FloorLightFogAndTheShadowsShare)
{
    WorldLook look = test_look();
    EXPECT_FLOAT_EQ(sun_share(look), 0.8f);
    // The logarithm of 0.5 is negative, so the factor is too. Used as a power of two over the fog
    // distance it gives exp(-1), which the next check confirms.
    EXPECT_NEAR(fog_factor(look), 1.0f / (10.0f * std::log(0.5f)), 1e-7f);
    EXPECT_NEAR(std::exp(10.0f * std::log(2.0f) * fog_factor(look)), std::exp(-1.0f), 1e-6f);
    float light[4], shadow[4], ambient_only[4];
    floor_light_colour(look, true, light);
    // Ambient plus the sun's share of the sunshine, times the floor colour: red is (0.5 + 0.8 *
    // 0.5) * 0.8 = 0.72. Alpha is the floor's own and takes no light.
    expect_floats(light, {(0.5f + 0.4f) * 0.8f, (0.25f + 0.8f) * 0.5f, (1.0f + 0.2f) * 1.0f, 0.75f}, "lit floor");
    floor_shadow_colour(look, shadow);
    floor_light_colour(look, false, ambient_only);
    // A floor shadow takes away exactly the sun's share.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(light[k] - shadow[k], ambient_only[k], 1e-6f) << k;
    EXPECT_FLOAT_EQ(shadow[3], 0.75f);
    // A direction without length and a fog distance of zero would both lead to a division by zero;
    // each must give plain 0 instead.
    look.sun_light_dir[0] = look.sun_light_dir[1] = look.sun_light_dir[2] = 0.0f;
    look.fog_distance = 0.0f;
    EXPECT_EQ(sun_share(look), 0.0f);
    EXPECT_EQ(fog_factor(look), 0.0f);
}

TEST(ShaderPasses, ObjectTransformAndItsMirrorImage)
{
    // Nine different entries make a transposed copy show up. The input is row by row while the
    // result is column by column, so 1, 4, 7 comes first.
    const float m[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const float pos[3] = {10, 20, 30};
    GLfloat t[16], mirrored[16];
    object_transform_matrix(m, pos, t);
    mirrored_object_transform_matrix(m, pos, mirrored);
    // world = m local + pos, column-major.
    expect_floats(t, {1, 4, 7, 0, 2, 5, 8, 0, 3, 6, 9, 0, 10, 20, 30, 1}, "transform");
    // The mirror image is taken in the plane z = 0: the third entry of every column changes sign,
    // the translation's included.
    expect_floats(mirrored, {1, 4, -7, 0, 2, 5, -8, 0, 3, 6, -9, 0, 10, 20, -30, 1}, "mirrored");
}

TEST(ShaderPasses, CameraPositionFromTheModelview)
{
    // A view turned 90 degrees about z, then moved: the camera is where the view's origin maps from.
    const float c = 0.0f, s = 1.0f, eye[3] = {3.0f, -2.0f, 5.0f};
    const float r[9] = {c, s, 0, -s, c, 0, 0, 0, 1};  // row-major rotation world to eye
    GLfloat mv[16] = {};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) mv[j * 4 + i] = r[i * 3 + j];
        // The translation is minus the rotated eye, here (2, 3, -5). Getting the camera back means
        // multiplying by the transposed rotation and negating, which returns (3, -2, 5).
        mv[12 + i] = -(r[i * 3] * eye[0] + r[i * 3 + 1] * eye[1] + r[i * 3 + 2] * eye[2]);
    }
    mv[15] = 1.0f;
    float out[3];
    camera_position_from_modelview(mv, out);
    expect_floats(out, {3.0f, -2.0f, 5.0f}, "camera");
}

TEST(ShaderPasses, SquareFrameIsFourBordersInsideTheHalfSize)
{
    const float centre[3] = {1.0f, -0.1f, 0.01f};
    float quads[4][4];
    square_frame_quads(centre, 2.0f, 1.0f, quads);
    // Each quad is x0, y0, x1, y1. With half size 2 about (1, -0.1) the outline spans x -1 to 3
    // and y -2.1 to 1.9. The near and far sides take the full width, and the left and right sides
    // fit between them, so the corners are not covered twice.
    expect_floats(quads[0], {-1.0f, -2.1f, 3.0f, -2.05f}, "near side");
    expect_floats(quads[1], {-1.0f, 1.85f, 3.0f, 1.9f}, "far side");
    expect_floats(quads[2], {-1.0f, -2.05f, -0.95f, 1.85f}, "left side");
    expect_floats(quads[3], {2.95f, -2.05f, 3.0f, 1.85f}, "right side");
}

// A reflector mesh of one triangle: its vertices at z -1, 0.5 and 1.
GpuMesh one_triangle_mesh()
{
    GpuMesh mesh;
    mesh.cpu_vertices = {{{1, 0, -1}, {0, 0, 1}, {}}, {{0, 1, 0.5f}, {0, 0, 1}, {}}, {{0, 0, 1}, {0, 0, 1}, {}}};
    mesh.cpu_indices = {0, 1, 2};
    return mesh;
}

// Builds a zeroed object with only the fields these tests need, scaled by 2 along each axis. It
// keeps a pointer to the mesh, so the mesh must outlive the object.
DrawObject object_at(float x, const GpuMesh* reflector, float stretch, int transparent)
{
    DrawObject o{};
    o.pos[0] = x;
    const float m[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
    for (int i = 0; i < 9; ++i) o.m[i] = m[i];
    o.colour[0] = 1.0f, o.colour[1] = 0.5f, o.colour[2] = 0.0f, o.colour[3] = 1.0f;
    o.stretch = stretch;
    o.transparent = static_cast<std::uint8_t>(transparent);
    o.mesh[0] = reflector;
    return o;
}

TEST(RayReflections, ReflectorSceneInWorldSpaceWithCapsuleStretch)
{
    const GpuMesh mesh = one_triangle_mesh();
    auto queue = std::make_unique<DrawQueue>();
    queue->object_count = 4;
    queue->objects[0] = object_at(10, &mesh, 0.5f, 0);
    queue->objects[1] = object_at(20, &mesh, 0, 1);        // transparent: no reflector
    queue->objects[2] = object_at(30, nullptr, 0, 0);      // no reflector mesh (a joint)
    queue->objects[3] = object_at(40, &mesh, 0, 0);
    ReflectorScene scene;
    build_reflector_scene(*queue, scene);
    ASSERT_EQ(scene.vertices.size(), 6u);
    // The second kept object's indices are shifted past the first one's three vertices. The
    // skipped objects in between leave no gap.
    EXPECT_EQ(scene.indices, (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(scene.dropped, 0);
    // The stretch moves the lower half down and the upper half up before the transform (m = 2).
    expect_floats(scene.vertices[0].position, {12, 0, -3}, "lower vertex");
    expect_floats(scene.vertices[1].position, {10, 2, 2}, "upper vertex");
    expect_floats(scene.vertices[3].position, {42, 0, -2}, "second object");
    // Normals go through the same matrix without being brought back to unit length, so the scale
    // of 2 remains in them.
    expect_floats(scene.vertices[3].normal, {0, 0, 2}, "normal by m");
    EXPECT_EQ(scene.vertices[0].colour[0], 255);
    // 0.5 * 255 = 127.5 is cut off, not rounded up.
    EXPECT_EQ(scene.vertices[0].colour[1], 127);
    EXPECT_EQ(scene.vertices[0].colour[2], 0);
    EXPECT_EQ(scene.vertices[0].colour[3], 255);
}

TEST(RayReflections, ReflectorSceneLeavesOutWhatDoesNotFitItsIndices)
{
    GpuMesh big;
    big.cpu_vertices.resize(3);
    // Only the number of indices matters here, so they all name vertex 0. Two objects make 60,000;
    // a third would make 90,000 and is left out whole and counted as dropped.
    big.cpu_indices.assign(30000, 0);
    auto queue = std::make_unique<DrawQueue>();
    queue->object_count = 3;
    for (int i = 0; i < 3; ++i) queue->objects[i] = object_at(float(i), &big, 0, 0);
    ReflectorScene scene;
    build_reflector_scene(*queue, scene);
    EXPECT_EQ(scene.indices.size(), 60000u) << "two fit into 65,536 indices";
    EXPECT_EQ(scene.dropped, 1);
}

TEST(RayReflections, PrimitivesNearAnObjectInBatchesOfTheirVariants)
{
    auto queue = std::make_unique<DrawQueue>();
    DrawObject o = object_at(0, nullptr, 0, 0);
    o.bound_radius = 1.0f;
    // Seven spheres within reach, one at the object's own centre, one too far, and a box near it.
    const float xs[10] = {0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -1.5f, 2.0f, 0.0f, 2.6f, 0.5f};
    for (int i = 0; i < 10; ++i) {
        RayPrimitive& p = queue->primitives[queue->primitive_count++];
        p = RayPrimitive{};
        p.shape = i == 9 ? DRAW_BOX : DRAW_SPHERE;
        p.centre[0] = xs[i];
        p.bound_radius = 0.5f;
    }
    int near[kRayPrimitiveCapacity];
    const int spheres = collect_near_primitives(*queue, o, DRAW_SPHERE, near);
    EXPECT_EQ(spheres, 7) << "farther than 0.001, closer than 2 x 1 + 0.5";
    // The results are positions in the queue's primitive list, in queue order, not numbers counted
    // within the shape; the box search below therefore gives 9.
    EXPECT_EQ(near[6], 6);
    int draws = 0;
    for (int first = 0; first < spheres; first += kRayBatchLimit[DRAW_SPHERE]) ++draws;
    EXPECT_EQ(draws, 2) << "six and one";
    EXPECT_EQ(collect_near_primitives(*queue, o, DRAW_BOX, near), 1);
    EXPECT_EQ(near[0], 9);
    EXPECT_EQ(collect_near_primitives(*queue, o, DRAW_CAPSULE, near), 0);
}

TEST(ShaderRenderer, TheToggleTurnsOnlyABuiltPathOn)
{
    // The rest relies on the path not having been started in this process, so the test stops here
    // if it has been.
    ASSERT_FALSE(shader_renderer_ready());
    set_shader_path_active(1);
    EXPECT_FALSE(shader_path_active) << "nothing to draw with before the path's start";
    // Set by hand, since the toggle refuses to turn it on. Turning off must work even without a
    // built path, and it also leaves the shared flag off for later tests.
    shader_path_active = true;
    set_shader_path_active(0);
    EXPECT_FALSE(shader_path_active);
}

}  // namespace
