// The GLSL path's draw-object queue: what each shape and mode queues, its occluders and ray primitives,
// and every list's capacity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/draw_colour.h"
#include "render/shader/draw_queue.h"
#include "render/shader/object_occluders.h"
#include "render/shader/unit_meshes.h"
#include "render/shapes.h"
#include "render/texture.h"

namespace {

const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Stored row by row. Column 0 is (0, 1, 0), so the local x axis ends up along world y.
const float kTurnZ[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};  // +90 degrees about z
const float kPos[3] = {1, 2, 3};
const float kZero[3] = {0, 0, 0};
// Printed once for each object or occluder that is turned away, so the capacity tests can count
// the drops in the captured text.
const char* const kFullLine = "Error: Maximum number of objects drawn already\n";

class DrawQueueTest : public testing::Test {
protected:
    // The queue and the draw colour are global and outlive a test. Alpha must be 1 here, since an
    // object that is not opaque adds no ray primitive.
    void SetUp() override
    {
        clear_draw_queue();
        draw_colour[0] = 0.25f, draw_colour[1] = 0.5f, draw_colour[2] = 0.75f, draw_colour[3] = 1.0f;
    }
};

// Compares only as many values as want holds, so got must point to at least that many floats and
// may have more behind them.
void expect_floats(const float* got, std::vector<float> want, const char* what)
{
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " [" << i << "]";
}

// Meshes are compared by address, so the mesh functions must return the same object each time they
// are asked for the same level.
void expect_shape(const DrawObject& o, int shape, float stretch, float radius, float bound_radius,
                  const GpuMesh* reflector, const GpuMesh* main, const GpuMesh* mirror)
{
    EXPECT_EQ(o.shape, shape);
    EXPECT_FLOAT_EQ(o.stretch, stretch);
    EXPECT_FLOAT_EQ(o.radius, radius);
    EXPECT_FLOAT_EQ(o.bound_radius, bound_radius);
    EXPECT_EQ(o.mesh[0], reflector);
    EXPECT_EQ(o.mesh[1], main);
    EXPECT_EQ(o.mesh[2], mirror);
}

struct QueueCase {
    const char* name;
    // A lambda without captures converts to this plain function pointer, which lets each row carry
    // its own call.
    void (*call)();
    int objects, occluders, primitives;
};

// Made-up addresses that point at no texture. They work only because the queue stores the pointers
// without reading through them.
Texture* const kTex = reinterpret_cast<Texture*>(0x10);
Texture* const kBump = reinterpret_cast<Texture*>(0x20);

// Modes 1 and 8 queue an object with its ray primitives, one for a sphere or box and three for a
// capsule. Mode 4 queues occluders alone, two for a capsule. Adding 0x100 to mode 8 makes spheres
// and capsules queue nothing, while a joint still queues its object, without a primitive.
const QueueCase kCases[] = {
    {"plain sphere", [] { queue_sphere(kIdentity, kPos, kZero, kZero, 0.5f, 1, nullptr, nullptr); }, 1, 0, 1},
    {"textured sphere", [] { queue_sphere(kIdentity, kPos, kZero, kZero, 0.5f, 8, kTex, kBump); }, 1, 0, 1},
    {"sphere occluder", [] { queue_sphere(kIdentity, kPos, kZero, kZero, 0.5f, 4, nullptr, nullptr); }, 0, 1, 0},
    {"sphere with generated coordinates", [] { queue_sphere(kIdentity, kPos, kZero, kZero, 0.5f, 0x108, kTex, nullptr); }, 0, 0, 0},
    {"sphere of mode 2", [] { queue_sphere(kIdentity, kPos, kZero, kZero, 0.5f, 2, nullptr, nullptr); }, 0, 0, 0},
    {"plain box", [] { const float h[3] = {1, 2, 3}; queue_box(kTurnZ, kPos, h, kZero, kZero, 1, nullptr, nullptr); }, 1, 0, 1},
    {"box occluder", [] { const float h[3] = {1, 4, 9}; queue_box(kIdentity, kPos, h, kZero, kZero, 4, nullptr, nullptr); }, 0, 1, 0},
    {"plain capsule", [] { queue_capsule(kIdentity, kPos, 2, 0.5f, kZero, kZero, 1, nullptr, nullptr); }, 1, 0, 3},
    {"capsule occluders", [] { queue_capsule(kIdentity, kPos, 2, 0.5f, kZero, kZero, 4, nullptr, nullptr); }, 0, 2, 0},
    {"capsule of mode 0x108", [] { queue_capsule(kIdentity, kPos, 2, 0.5f, kZero, kZero, 0x108, nullptr, nullptr); }, 0, 0, 0},
    {"joint with generated coordinates", [] { queue_mesh_object(kTurnZ, kIdentity, kPos, kZero, kZero, 0.3f, 0x108, kTex, nullptr); }, 1, 0, 0},
    {"plain joint", [] { queue_mesh_object(kTurnZ, kIdentity, kPos, kZero, kZero, 0.3f, 0x101, nullptr, nullptr); }, 1, 0, 0},
    {"joint disc marker", [] { queue_mesh_object(kIdentity, kIdentity, kPos, kZero, kZero, 0.3f, 64, nullptr, nullptr); }, 1, 0, 0},
    {"joint occluder", [] { queue_mesh_object(kIdentity, kIdentity, kPos, kZero, kZero, 0.3f, 0x104, nullptr, nullptr); }, 0, 1, 0},
    {"joint of mode 0x102", [] { queue_mesh_object(kIdentity, kIdentity, kPos, kZero, kZero, 0.3f, 0x102, nullptr, nullptr); }, 0, 0, 0},
};

TEST_F(DrawQueueTest, EachShapeAndModeQueuesWhatItShould)
{
    for (const QueueCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The counts in each row are absolute, so whatever the row before queued has to go first.
        clear_draw_queue();
        c.call();
        EXPECT_EQ(draw_queue.object_count, c.objects);
        EXPECT_EQ(draw_queue.occluder_count, c.occluders);
        EXPECT_EQ(draw_queue.primitive_count, c.primitives);
        // This is a flag and not a count: a capsule adds three primitives and it still reads 1.
        EXPECT_EQ(draw_queue.ray_primitives_added, c.primitives > 0 ? 1 : 0);
    }
}

TEST_F(DrawQueueTest, SphereFields)
{
    // The third argument is the one that comes back as angular_velocity, so kPos stands there to
    // give it values other than zero.
    queue_sphere(kIdentity, kPos, kPos, kZero, 0.5f, 8, kTex, kBump);
    const DrawObject& o = draw_queue.objects[0];
    expect_floats(o.pos, {1, 2, 3}, "pos");
    // The rotation and the radius are folded into one matrix: identity times 0.5.
    expect_floats(o.m, {0.5f, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f}, "m");
    expect_floats(o.angular_velocity, {1, 2, 3}, "angular");
    expect_floats(o.colour, {0.25f, 0.5f, 0.75f, 1}, "colour");
    EXPECT_EQ(o.flags, 8u);
    EXPECT_EQ(o.transparent, 0);
    EXPECT_EQ(o.shading, 1);
    expect_shape(o, DRAW_SPHERE, 0, 0.5f, 0.5f, sphere_mesh(2), sphere_mesh(4), sphere_mesh(3));
    EXPECT_EQ(o.diffuse, kTex);
    EXPECT_EQ(o.bump, kBump);
    const RayPrimitive& p = draw_queue.primitives[0];
    EXPECT_EQ(p.shape, DRAW_SPHERE);
    // The number of floats used in data: three for the centre and one for the radius.
    EXPECT_EQ(p.size, 4);
    // The ray-traced sphere is slightly smaller than the drawn one, 0.495 against 0.5.
    expect_floats(p.data, {1, 2, 3, 0.495f}, "sphere data");
    expect_floats(p.colour, {0.25f, 0.5f, 0.75f, 1}, "primitive colour");
    expect_floats(p.centre, {1, 2, 3}, "primitive centre");
    EXPECT_NEAR(p.bound_radius, 0.495f, 1e-6f);
}

// An alpha of 0.5 marks the object as transparent. It is still drawn, but rays will not meet it,
// as nothing enters the primitive list.
TEST_F(DrawQueueTest, TransparentObjectsAddNoPrimitive)
{
    draw_colour[3] = 0.5f;
    queue_sphere(kIdentity, kPos, kZero, kZero, 0.5f, 1, nullptr, nullptr);
    ASSERT_EQ(draw_queue.object_count, 1);
    EXPECT_EQ(draw_queue.objects[0].transparent, 1);
    EXPECT_EQ(draw_queue.objects[0].shading, 0);
    EXPECT_EQ(draw_queue.last_object_transparent, 1);
    EXPECT_EQ(draw_queue.primitive_count, 0);
    EXPECT_EQ(draw_queue.ray_primitives_added, 0);
}

TEST_F(DrawQueueTest, BoxFieldsPlanesAndOccluder)
{
    const float half[3] = {1, 2, 3};
    queue_box(kTurnZ, kPos, half, kZero, kZero, 1, nullptr, nullptr);
    const DrawObject& o = draw_queue.objects[0];
    // Each column of the rotation times its half side.
    expect_floats(o.m, {0, -2, 0, 1, 0, 0, 0, 0, 3}, "m");
    // The radius is the half diagonal, sqrt(1 + 4 + 9), about 3.74. The object's bound_radius is
    // 0.8 of that, about 2.99, while the primitive further down keeps the full length.
    expect_shape(o, DRAW_BOX, 0, std::sqrt(14.0f), 0.8f * std::sqrt(14.0f), box_mesh_b(), box_mesh_a(), box_mesh_a());
    const RayPrimitive& p = draw_queue.primitives[0];
    EXPECT_EQ(p.shape, DRAW_BOX);
    // Four floats for centre and radius, then two planes of four floats for each of the three
    // columns: 4 + 3 * 2 * 4 = 28.
    EXPECT_EQ(p.size, 28);
    EXPECT_NEAR(p.data[3], std::sqrt(14.0f), 1e-5f);
    // Column 0 is the turned x axis (0, 1, 0) of length 1: planes y <= 2 + 1 and -y <= -2 + 1.
    expect_floats(p.data + 4, {0, 1, 0, 3, 0, -1, 0, -1}, "planes of column 0");
    // Column 1 is (-1, 0, 0) with half side 2, which gives -x <= -1 + 2 = 1 and x <= 1 + 2 = 3.
    expect_floats(p.data + 12, {-1, 0, 0, 1, 1, 0, 0, 3}, "planes of column 1");
    // Column 2 keeps the z axis with half side 3: z <= 3 + 3 = 6 and -z <= -3 + 3 = 0.
    expect_floats(p.data + 20, {0, 0, 1, 6, 0, 0, -1, 0}, "planes of column 2");
    EXPECT_NEAR(p.bound_radius, std::sqrt(14.0f), 1e-5f);

    clear_draw_queue();
    const float occluding[3] = {1, 4, 9};
    queue_box(kIdentity, kPos, occluding, kZero, kZero, 4, nullptr, nullptr);
    const Occluder& occ = draw_queue.occluders[0];
    EXPECT_NEAR(occ.r, 4.0f, 1e-5f);  // ((1 + 2 + 3) / 3)^2
    EXPECT_EQ(occ.x, 1.0f);
}

TEST_F(DrawQueueTest, CapsuleFieldsOccludersAndPrimitives)
{
    queue_capsule(kIdentity, kPos, 2, 0.5f, kZero, kZero, 1, nullptr, nullptr);
    const DrawObject& o = draw_queue.objects[0];
    // With length 2 and radius 0.5, the stretch is half the length, 1.0, and the radius is length
    // plus radius, 2.5. The bound_radius is just the capsule's own 0.5.
    expect_shape(o, DRAW_CAPSULE, 1.0f, 2.5f, 0.5f, capsule_mesh(1), capsule_mesh(4), capsule_mesh(3));
    ASSERT_EQ(draw_queue.primitive_count, 3);
    const RayPrimitive& body = draw_queue.primitives[0];
    EXPECT_EQ(body.shape, DRAW_CAPSULE);
    EXPECT_EQ(body.size, 8);
    // Centre, radius, axis, then a half length of 2 / 2 + 0.5 = 1.5, which reaches past the
    // straight part by one radius.
    expect_floats(body.data, {1, 2, 3, 0.5f, 0, 0, 1, 1.5f}, "capsule data");
    EXPECT_NEAR(body.bound_radius, std::sqrt(0.25f + 2.25f), 1e-5f);
    // The end spheres sit 1.5 along the axis from the centre, at z = 3 + 1.5 and 3 - 1.5, with the
    // same slightly reduced radius as a drawn sphere.
    expect_floats(draw_queue.primitives[1].data, {1, 2, 4.5f, 0.495f}, "upper sphere");
    expect_floats(draw_queue.primitives[2].data, {1, 2, 1.5f, 0.495f}, "lower sphere");

    clear_draw_queue();
    queue_capsule(kIdentity, kPos, 2, 0.5f, kZero, kZero, 4, nullptr, nullptr);
    ASSERT_EQ(draw_queue.occluder_count, 2);
    // Reads four floats from x onwards, so x, y, z and r must lie next to each other in Occluder.
    // The two occluders are not symmetric: one is 0.8 above the centre, the other 0.4 below.
    expect_floats(&draw_queue.occluders[0].x, {1, 2, 3.8f, 0.5f}, "upper occluder");
    expect_floats(&draw_queue.occluders[1].x, {1, 2, 2.6f, 0.5f}, "lower occluder");
}

TEST_F(DrawQueueTest, MeshObjectKeepsItsReferenceAndFlags)
{
    queue_mesh_object(kTurnZ, kIdentity, kPos, kZero, kZero, 0.3f, 0x108, kTex, nullptr);
    const DrawObject& o = draw_queue.objects[0];
    EXPECT_EQ(o.flags, 0x108u);
    // Only the first matrix is scaled by the radius; the second is kept unscaled as ref.
    expect_floats(o.m, {0, -0.3f, 0, 0.3f, 0, 0, 0, 0, 0.3f}, "m");
    expect_floats(o.ref, {1, 0, 0, 0, 1, 0, 0, 0, 1}, "ref");
    // A joint has no reflector mesh, so code that draws from mesh[0] has to expect null there.
    expect_shape(o, DRAW_SPHERE, 0, 0.3f, 0.3f, nullptr, hemisphere_mesh(4), hemisphere_mesh(3));
    clear_draw_queue();
    queue_mesh_object(kIdentity, kIdentity, kPos, kZero, kZero, 0.3f, 0x104, nullptr, nullptr);
    // The occluder is smaller than the joint: 0.7 * 0.3 = 0.21.
    EXPECT_FLOAT_EQ(draw_queue.occluders[0].r, 0.21f);
}

TEST_F(DrawQueueTest, EachListDropsWhatItHasNoRoomFor)
{
    // Only one capture of stderr can be open at a time, so each block fetches its text before the
    // next one starts.
    testing::internal::CaptureStderr();
    for (int i = 0; i < kDrawQueueCapacity + 2; ++i) queue_box(kIdentity, kPos, kPos, kZero, kZero, 1, nullptr, nullptr);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(draw_queue.object_count, kDrawQueueCapacity);
    EXPECT_EQ(draw_queue.primitive_count, kRayPrimitiveCapacity);
    // Objects and primitives run out at the same box, yet each refused box prints one line and not
    // two.
    EXPECT_EQ(printed, std::string(kFullLine) + kFullLine);  // the 513th and 514th objects

    // A capsule adds three primitives: the 171st capsule's third one has no room.
    clear_draw_queue();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 171; ++i) queue_capsule(kIdentity, kPos, 2, 0.5f, kZero, kZero, 1, nullptr, nullptr);
    printed = testing::internal::GetCapturedStderr();
    // The object is kept although its third primitive was dropped: 171 * 3 = 513 against room for
    // 512. An object can therefore be drawn while part of its ray-traced form is absent.
    EXPECT_EQ(draw_queue.object_count, 171);
    EXPECT_EQ(draw_queue.primitive_count, kRayPrimitiveCapacity);
    EXPECT_EQ(printed, kFullLine);

    // Two occluders per capsule: the 257th capsule's occluders have no room.
    clear_draw_queue();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 257; ++i) queue_capsule(kIdentity, kPos, 2, 0.5f, kZero, kZero, 4, nullptr, nullptr);
    printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(draw_queue.occluder_count, kOccluderCapacity);
    // 256 capsules fill the 512 places, and each of the two occluders of the next one prints its
    // own line.
    EXPECT_EQ(printed, std::string(kFullLine) + kFullLine);

    // The next frame starts empty.
    clear_draw_queue();
    queue_sphere(kIdentity, kPos, kZero, kZero, 0.5f, 1, nullptr, nullptr);
    EXPECT_EQ(draw_queue.object_count, 1);
    EXPECT_EQ(draw_queue.occluder_count, 0);
}

TEST_F(DrawQueueTest, ShapeDrawersQueueTheirShapesOnTheShaderPath)
{
    shader_path_active = true;
    // Three rows of four floats, with the fourth of each row unused here, unlike the nine-float
    // matrices the queue functions take.
    const float rotation[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    // Full sides: they are halved to 1, 2 and 3 before they reach the matrix checked below.
    const float sides[3] = {2, 4, 6};
    draw_body_box(kPos, kZero, kZero, rotation, sides, SHAPE_PLAIN, nullptr, nullptr);
    // Adds two occluders and no object, which is why the joint below is objects[1].
    draw_body_capsule(kPos, kZero, kZero, rotation, 2, 0.5f, SHAPE_SHADOW, nullptr, nullptr);
    draw_joint(kPos, rotation, 0.3f, 0, 0, 0, SHAPE_JOINT_DISC, nullptr, nullptr);
    // Put back before the first ASSERT, which could leave the test early and keep the global
    // switch on for later tests.
    shader_path_active = false;
    ASSERT_EQ(draw_queue.object_count, 2);
    expect_floats(draw_queue.objects[0].m, {1, 0, 0, 0, 2, 0, 0, 0, 3}, "box m from its half sides");
    // 257 is 0x101, the mode of a plain joint.
    EXPECT_EQ(draw_queue.objects[1].flags, 257u);
    EXPECT_EQ(draw_queue.occluder_count, 2);
}

TEST_F(DrawQueueTest, NearestOccludersAsTheLightSeesThem)
{
    const float light[3] = {0, 0, 1};
    const float own[3] = {0, 0, 0};
    queue_sphere(kIdentity, own, kZero, kZero, 1.0f, 1, nullptr, nullptr);
    // Stays the right object during the calls below, since mode 4 adds occluders and no objects.
    const DrawObject& object = draw_queue.objects[0];
    // Its own occluder (inside 0.2 r) is left out; above counts nearer than below at the same distance.
    const float occluders[][4] = {{0, 0, 0.1f, 1}, {0, 0, -2, 1}, {0, 0, 2, 1}, {3, 0, 0, 1}};
    // The first three floats of each row serve as the position and the fourth as the radius.
    for (const auto& o : occluders) queue_sphere(kIdentity, o, kZero, kZero, o[3], 4, nullptr, nullptr);
    float chosen[kMaxObjectOccluders][4];
    nearest_object_occluders(object, light, 4, chosen);
    // Queued after the one below and at the same distance of 2, yet chosen first, so queue order
    // does not decide.
    expect_floats(chosen[0], {0, 0, 2, 1}, "above");
    expect_floats(chosen[1], {0, 0, -2, 1}, "below");
    expect_floats(chosen[2], {3, 0, 0, 1}, "beside");
    // Four were asked for and three are left once its own is skipped; the spare place is filled
    // with zeros, radius included.
    expect_floats(chosen[3], {0, 0, 0, 0}, "none left");
}

}  // namespace
