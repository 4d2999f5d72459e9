/*
 * Checks the generated geometry and texel data by properties that must hold, such as unit lengths,
 * right angles, outward winding and texture ranges, along with fixed vertex counts. The bump mesh
 * tests build a mesh, in some cases size it or set its light vectors, read the vertices in place
 * and free it at the end. The shape tests work on returned vectors and need no freeing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/bump_mesh.h"
#include "render/shape_meshes.h"

namespace {

float dot3(float ax, float ay, float az, float bx, float by, float bz)
{
    return ax * bx + ay * by + az * bz;
}

// Three dot products of 1 prove unit length for tangent, bitangent and normal, and three of 0
// prove that they are perpendicular. The sign is not tested, so a mirrored frame passes too.
void expect_orthonormal_frames(const BumpMesh& mesh)
{
    for (int i = 0; i < mesh.count; ++i) {
        const BumpVertex& v = mesh.vertices[i];
        SCOPED_TRACE(i);
        EXPECT_NEAR(dot3(v.tx, v.ty, v.tz, v.tx, v.ty, v.tz), 1.0f, 1e-4f);
        EXPECT_NEAR(dot3(v.bx, v.by, v.bz, v.bx, v.by, v.bz), 1.0f, 1e-4f);
        EXPECT_NEAR(dot3(v.nx, v.ny, v.nz, v.nx, v.ny, v.nz), 1.0f, 1e-4f);
        EXPECT_NEAR(dot3(v.tx, v.ty, v.tz, v.nx, v.ny, v.nz), 0.0f, 1e-4f);
        EXPECT_NEAR(dot3(v.bx, v.by, v.bz, v.nx, v.ny, v.nz), 0.0f, 1e-4f);
        EXPECT_NEAR(dot3(v.tx, v.ty, v.tz, v.bx, v.by, v.bz), 0.0f, 1e-4f);
    }
}

TEST(BumpMeshes, CountsAndOrthonormalTangentFrames)
{
    BumpMesh sphere, box, capsule;
    ASSERT_EQ(build_bump_sphere(sphere), 0);
    ASSERT_EQ(build_bump_box(box), 0);
    ASSERT_EQ(build_bump_capsule(capsule), 0);
    EXPECT_EQ(sphere.count, 840);
    EXPECT_EQ(box.count, 24);
    EXPECT_EQ(capsule.count, 182);
    for (const BumpMesh* m : {&sphere, &box, &capsule}) expect_orthonormal_frames(*m);
    for (int i = 0; i < sphere.count; ++i) {
        const BumpVertex& v = sphere.vertices[i];
        EXPECT_NEAR(dot3(v.x, v.y, v.z, v.x, v.y, v.z), 1.0f, 1e-5f);
        // On a unit sphere around the origin the normal equals the position.
        EXPECT_EQ(v.x, v.nx);
    }
    free_bump_mesh(sphere);
    free_bump_mesh(box);
    free_bump_mesh(capsule);
    // Freeing also clears the pointer in the caller's mesh.
    EXPECT_EQ(sphere.vertices, nullptr);
}

TEST(BumpMeshes, BoxAtlasAndSizes)
{
    BumpMesh box;
    ASSERT_EQ(build_bump_box(box), 0);
    // These are full edge lengths, so the faces lie at half of them: x = 1, y = 2 and z = 3 on the
    // positive sides.
    const float sides[3] = {2, 4, 6};
    set_bump_box_size(box, sides);
    // +z face: s 0..0.8, t 0..0.25, at z = +3.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(box.vertices[i].z, 3.0f);
        EXPECT_GE(box.vertices[i].s, 0.0f);
        EXPECT_LE(box.vertices[i].s, 0.8f);
        EXPECT_LE(box.vertices[i].t, 0.25f);
    }
    // +x face (vertices 16..19): s 0.8..1, t 0..0.2, tangent (0, 0, -1).
    for (int i = 16; i < 20; ++i) {
        EXPECT_EQ(box.vertices[i].x, 1.0f);
        EXPECT_GE(box.vertices[i].s, 0.8f);
        EXPECT_LE(box.vertices[i].t, 0.2f);
        EXPECT_EQ(box.vertices[i].tz, -1.0f);
    }
    free_bump_mesh(box);
}

TEST(BumpMeshes, CapsulePositionsFollowRadiusAndLength)
{
    BumpMesh capsule;
    ASSERT_EQ(build_bump_capsule(capsule), 0);
    // The length covers only the straight part, from z = -1 to 1; the caps add the radius 0.5 at
    // each end, which gives the 1.5 and -1.5 below.
    set_bump_capsule_size(capsule, 0.5f, 2.0f);
    EXPECT_FLOAT_EQ(capsule.vertices[0].z, 1.0f);
    EXPECT_FLOAT_EQ(capsule.vertices[1].z, -1.0f);
    EXPECT_FLOAT_EQ(capsule.vertices[0].x, 0.5f);
    // Both start beyond the far end of the mesh, so the first vertex replaces them.
    float top = -10, bottom = 10;
    for (int i = 0; i < capsule.count; ++i) {
        top = std::fmax(top, capsule.vertices[i].z);
        bottom = std::fmin(bottom, capsule.vertices[i].z);
        EXPECT_GE(capsule.vertices[i].s, 0.0f);
        EXPECT_LE(capsule.vertices[i].s, 1.0f + 1e-6f);
    }
    EXPECT_NEAR(top, 1.5f, 1e-5f);
    EXPECT_NEAR(bottom, -1.5f, 1e-5f);
    free_bump_mesh(capsule);
}

TEST(BumpMeshes, LightVectorsPointAtTheEyeInTangentSpace)
{
    BumpMesh sphere;
    ASSERT_EQ(build_bump_sphere(sphere), 0);
    const float eye[3] = {0, 0, 100};
    set_bump_light_vectors(sphere, eye);
    // The top vertex looks straight at a far eye above it: H = L + 0.5 n = 1.5 n.
    const BumpVertex& pole = sphere.vertices[1];  // ring 0 of the first strip
    ASSERT_NEAR(pole.z, 1.0f, 1e-6f);
    // A length of 1.5 shows that the stored vector is not scaled back to 1.
    EXPECT_NEAR(pole.lz, 1.5f, 1e-3f);
    EXPECT_NEAR(pole.lx, 0.0f, 1e-3f);
    free_bump_mesh(sphere);
}

TEST(BumpMeshes, CubeMapTexelsHoldTheirDirections)
{
    std::vector<unsigned char> face(32 * 32 * 3);
    for (int f = 0; f < 6; ++f) {
        fill_cube_map_face(f, face.data());
        // The centre texels point almost along the face's axis.
        const unsigned char* c = &face[(16 * 32 + 16) * 3];
        // Faces come in pairs per axis, positive first: face 3 gives axis 1 and is odd, so its
        // centre points along -y and the y byte is near 0.
        const int axis = f / 2;
        const bool positive = f % 2 == 0;
        // Components from -1 to 1 are spread over the byte range. The tolerance is needed because
        // a 32-texel face has no texel exactly at its centre; texel 16 lies half a texel off.
        EXPECT_NEAR(c[axis], positive ? 254 : 0, 2) << f;
    }
}

TEST(ShapeMeshes, IcosphereHas320OutwardTrianglesOnTheUnitSphere)
{
    const std::vector<float> tris = icosphere_triangles();
    // 320 is 20 icosahedron faces times 16, and each triangle takes 9 floats, three per corner.
    ASSERT_EQ(tris.size(), 320u * 9u);
    for (std::size_t t = 0; t < tris.size(); t += 9) {
        const float* a = &tris[t];
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(dot3(a[k * 3], a[k * 3 + 1], a[k * 3 + 2], a[k * 3], a[k * 3 + 1], a[k * 3 + 2]), 1.0f, 1e-5f);
        const float e1[3] = {a[3] - a[0], a[4] - a[1], a[5] - a[2]}, e2[3] = {a[6] - a[0], a[7] - a[1], a[8] - a[2]};
        // The cross product of two edges is the face normal. Its dot product with the sum of the
        // corners, which points from the origin through the triangle's middle, is positive only
        // for outward winding; a triangle without area gives 0 and fails.
        const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
        EXPECT_GT(dot3(n[0], n[1], n[2], a[0] + a[3] + a[6], a[1] + a[4] + a[7], a[2] + a[5] + a[8]), 0.0f);
    }
}

TEST(ShapeMeshes, SpotDiscAndCapsuleCapRanges)
{
    EXPECT_TRUE(spot_texel_inside(63, 63));
    EXPECT_FALSE(spot_texel_inside(63, 0));  // c = -63: 63 * 64 = 4032 is not below 4032
    EXPECT_TRUE(spot_texel_inside(63, 1));
    EXPECT_FALSE(spot_texel_inside(0, 0));
    EXPECT_FALSE(spot_texel_inside(127, 127));
    int inside = 0;
    for (int a = 0; a < 128; ++a)
        for (int c = 0; c < 128; ++c) inside += spot_texel_inside(a, c);
    // The area of a disc of radius 63.5 is about 12668 texels; the margin of 300 allows for the
    // stepped edge.
    EXPECT_NEAR(inside, 3.14159 * 63.5 * 63.5, 300);

    for (bool top : {true, false}) {
        for (int band = 0; band < 3; ++band) {
            for (const CapsuleVertex& v : capsule_cap_strip(band, top)) {
                EXPECT_NEAR(v.x * v.x + v.y * v.y + v.z * v.z, 1.0f, 1e-5f);
                // Each cap keeps to its own half of the sphere, and the small tolerance admits the
                // vertices on the equator.
                EXPECT_TRUE(top ? v.z >= -1e-6f : v.z <= 1e-6f);
                EXPECT_TRUE(top ? (v.s >= -1e-6f && v.s <= 0.2f + 1e-6f) : (v.s >= 0.8f - 1e-6f && v.s <= 1.0f + 1e-6f));
            }
        }
    }
}

}  // namespace
