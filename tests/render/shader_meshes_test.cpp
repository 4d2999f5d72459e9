// The GLSL path's unit meshes on the CPU: counts, closed shadow companions, tangents, welding and seams.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "render/shader/mesh_build.h"
#include "render/shader/unit_mesh_shapes.h"
#include "render/shader/unit_meshes.h"

namespace {

float dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Faces whose edges the edge quads run against: a shadow volume made of them is one closed surface
// that faces the same way all round, so the stencil counts each crossing of it once. The count of face
// edges (i, j) whose reverse (j, i) is not in exactly one quad triangle.
int edges_not_joined_against_their_face(const ShadowMeshData& shadow)
{
    const std::size_t faces = shadow.indices.size() / 4;
    int wrong = 0;
    for (std::size_t t = 0; t < faces; t += 3) {
        for (int e = 0; e < 3; ++e) {
            const int i = shadow.indices[t + e], j = shadow.indices[t + (e + 1) % 3];
            int reverse = 0;
            for (std::size_t q = faces; q < shadow.indices.size(); q += 3)
                for (int f = 0; f < 3; ++f)
                    reverse += shadow.indices[q + f] == j && shadow.indices[q + (f + 1) % 3] == i ? 1 : 0;
            wrong += reverse == 1 ? 0 : 1;
        }
    }
    return wrong;
}

struct MeshCase {
    const char* name;
    std::function<TriangleList()> triangles;
    int weld;
    int triangle_count;
    int positions;  // distinct positions; V = F / 2 + 2 for the closed meshes
};

const MeshCase kMeshes[] = {
    {"sphere 1", [] { return sphere_triangles(1); }, WELD_TEXCOORD, 8, 6},
    {"sphere 2", [] { return sphere_triangles(2); }, WELD_TEXCOORD, 32, 18},
    {"sphere 3", [] { return sphere_triangles(3); }, WELD_TEXCOORD, 128, 66},
    {"sphere 4", [] { return sphere_triangles(4); }, WELD_TEXCOORD, 512, 258},
    {"capsule 1", [] { return capsule_triangles(1); }, WELD_TEXCOORD, 16, 10},
    {"capsule 2", [] { return capsule_triangles(2); }, WELD_TEXCOORD, 48, 26},
    {"capsule 3", [] { return capsule_triangles(3); }, WELD_TEXCOORD, 160, 82},
    {"capsule 4", [] { return capsule_triangles(4); }, WELD_TEXCOORD, 576, 290},
    {"hemisphere 1", [] { return hemisphere_triangles(1); }, WELD_NORMAL, 8, 6},
    {"hemisphere 2", [] { return hemisphere_triangles(2); }, WELD_NORMAL, 24, 14},
    {"hemisphere 3", [] { return hemisphere_triangles(3); }, WELD_NORMAL, 80, 42},
    {"hemisphere 4", [] { return hemisphere_triangles(4); }, WELD_NORMAL, 288, 146},
    {"box A", [] { return box_a_triangles(); }, WELD_NORMAL, 12, 8},
    {"box B", [] { return box_b_triangles(); }, WELD_NORMAL, 108, 56},
};

TEST(UnitMeshes, CountsAndClosedShadowCompanions)
{
    for (const MeshCase& c : kMeshes) {
        SCOPED_TRACE(c.name);
        const TriangleList list = c.triangles();
        ASSERT_EQ(static_cast<int>(list.size()), c.triangle_count * 3);
        DrawableMeshData by_position;
        ASSERT_EQ(build_drawable_mesh(list.data(), c.triangle_count, 0, by_position), 0);
        EXPECT_EQ(static_cast<int>(by_position.vertices.size()), c.positions);
        DrawableMeshData drawable;
        ASSERT_EQ(build_drawable_mesh(list.data(), c.triangle_count, c.weld, drawable), 0);
        EXPECT_EQ(static_cast<int>(drawable.indices.size()), c.triangle_count * 3);
        EXPECT_GE(drawable.vertices.size(), by_position.vertices.size());
        // Every edge shared by exactly two triangles: twelve indices a triangle and no "Bug" line.
        testing::internal::CaptureStderr();
        ShadowMeshData shadow;
        EXPECT_EQ(build_shadow_mesh(list.data(), c.triangle_count, shadow), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(shadow.bad_edges, 0);
        EXPECT_EQ(static_cast<int>(shadow.indices.size()), c.triangle_count * 12);
        EXPECT_EQ(static_cast<int>(shadow.vertices.size()), c.triangle_count * 3);
        EXPECT_EQ(edges_not_joined_against_their_face(shadow), 0);
    }
}

TEST(UnitMeshes, LevelOneSphereHasSixCornersAndSeamCopies)
{
    const TriangleList list = sphere_triangles(1);
    DrawableMeshData mesh;
    ASSERT_EQ(build_drawable_mesh(list.data(), 8, WELD_TEXCOORD, mesh), 0);
    // The six octahedron corners, plus any copies whose texture coordinates the seam moved.
    EXPECT_GE(mesh.vertices.size(), 6u);
    EXPECT_LE(mesh.vertices.size(), 24u);
    ShadowMeshData shadow;
    ASSERT_EQ(build_shadow_mesh(list.data(), 8, shadow), 0);
    EXPECT_EQ(shadow.indices.size(), 96u);
}

TEST(UnitMeshes, ShapesHaveTheirSizesNormalsAndFaceWinding)
{
    for (const MeshCase& c : kMeshes) {
        SCOPED_TRACE(c.name);
        const TriangleList list = c.triangles();
        for (std::size_t t = 0; t < list.size(); t += 3) {
            // Counter-clockwise from outside: the face normal leans the way of the vertex normals.
            const float* p0 = list[t].position;
            float e1[3], e2[3];
            for (int i = 0; i < 3; ++i) e1[i] = list[t + 1].position[i] - p0[i], e2[i] = list[t + 2].position[i] - p0[i];
            const float face[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                   e1[0] * e2[1] - e1[1] * e2[0]};
            float n[3] = {0, 0, 0};
            for (int k = 0; k < 3; ++k)
                for (int i = 0; i < 3; ++i) n[i] += list[t + k].normal[i];
            EXPECT_GT(dot(face, n), 0.0f) << "triangle " << t / 3;
        }
        for (const BuildVertex& v : list) {
            EXPECT_NEAR(dot(v.normal, v.normal), 1.0f, 1e-5f);
            for (float x : v.position) EXPECT_LE(std::fabs(x), 2.0001f);
        }
    }
    // The capsule reaches from -2 to 2 (unit caps moved by 1), the hemisphere from 0 to 1.
    float low = 0, high = 0;
    for (const BuildVertex& v : capsule_triangles(2)) low = std::fmin(low, v.position[2]), high = std::fmax(high, v.position[2]);
    EXPECT_FLOAT_EQ(low, -2.0f);
    EXPECT_FLOAT_EQ(high, 2.0f);
    for (const BuildVertex& v : hemisphere_triangles(2)) EXPECT_GE(v.position[2], 0.0f);
}

TEST(UnitMeshes, TangentsAreUnitAndAcrossTheNormal)
{
    for (const MeshCase& c : kMeshes) {
        SCOPED_TRACE(c.name);
        const TriangleList list = c.triangles();
        DrawableMeshData mesh;
        ASSERT_EQ(build_drawable_mesh(list.data(), c.triangle_count, c.weld, mesh), 0);
        for (const MeshVertex& v : mesh.vertices) {
            ASSERT_TRUE(std::isfinite(v.tangent[0]) && std::isfinite(v.tangent[1]) && std::isfinite(v.tangent[2]));
            EXPECT_NEAR(dot(v.tangent, v.tangent), 1.0f, 1e-4f);
            EXPECT_NEAR(dot(v.tangent, v.normal), 0.0f, 1e-4f);
        }
    }
}

TEST(UnitMeshes, SkyDomeCoversTheUpperHalf)
{
    const TriangleList dome = sky_dome_triangles();
    EXPECT_EQ(dome.size(), 12u * 48u * 2u * 3u);
    for (const BuildVertex& v : dome) {
        EXPECT_GE(v.position[2], -1e-6f);
        EXPECT_NEAR(dot(v.position, v.position), 1.0f, 1e-5f);
        // The sky projection: (x, y) (1 - z) / 2 + 1/2 on the unit sphere's upper half.
        EXPECT_NEAR(v.texcoord[0], (v.position[0] * (1 - v.position[2]) + 1) * 0.5f, 1e-5f);
        EXPECT_NEAR(v.texcoord[1], (v.position[1] * (1 - v.position[2]) + 1) * 0.5f, 1e-5f);
    }
    DrawableMeshData mesh;
    ASSERT_EQ(build_drawable_mesh(dome.data(), static_cast<int>(dome.size() / 3), WELD_TEXCOORD, mesh), 0);
    EXPECT_LT(mesh.vertices.size(), 13u * 49u);
}

BuildVertex v(float x, float y, float z, float nz, float u, float w)
{
    return {{x, y, z}, {0, 0, nz}, {u, w}};
}

// Two triangles sharing the edge (1,0,0)-(0,1,0); the second one's copies of the edge may differ.
struct WeldCase {
    const char* name;
    int flags;
    float second_nz, second_u, shift;
    int vertices;
};
const WeldCase kWelds[] = {
    {"identical copies share", 0, 1, 0, 0, 4},
    {"normals ignored without the normal rule", WELD_TEXCOORD, -1, 0, 0, 4},
    {"normals kept apart by the normal rule", WELD_NORMAL, -1, 0, 0, 6},
    {"coordinates ignored without their rule", WELD_NORMAL, 1, 0.5f, 0, 4},
    {"coordinates kept apart by their rule", WELD_TEXCOORD, 1, 0.5f, 0, 6},
    {"within the weld distance", 0, 1, 0, 1e-4f, 4},
    {"beyond the weld distance", 0, 1, 0, 2e-3f, 6},
};

TEST(MeshBuild, WeldingByPositionNormalAndCoordinates)
{
    for (const WeldCase& c : kWelds) {
        SCOPED_TRACE(c.name);
        const float nz = c.second_nz, u = c.second_u, s = c.shift;
        const BuildVertex tris[6] = {v(0, 0, 0, 1, 0, 0),         v(1, 0, 0, 1, 0, 0),         v(0, 1, 0, 1, 0, 0),
                                     v(1 + s, 0, 0, nz, u, 0), v(1, 1, 0, nz, 1, 1), v(0, 1 + s, 0, nz, u, 0)};
        DrawableMeshData mesh;
        ASSERT_EQ(build_drawable_mesh(tris, 2, c.flags, mesh), 0);
        EXPECT_EQ(static_cast<int>(mesh.vertices.size()), c.vertices);
        EXPECT_EQ(mesh.indices.size(), 6u);
    }
}

TEST(MeshBuild, TangentFollowsTheTextureAndFlatCoordinatesGiveNoNaN)
{
    // u grows along y, v along x: the tangent is +y.
    const BuildVertex quad[6] = {v(0, 0, 0, 1, 0, 0), v(1, 0, 0, 1, 0, 1), v(1, 1, 0, 1, 1, 1),
                                 v(1, 1, 0, 1, 1, 1), v(0, 1, 0, 1, 1, 0), v(0, 0, 0, 1, 0, 0)};
    DrawableMeshData mesh;
    ASSERT_EQ(build_drawable_mesh(quad, 2, WELD_TEXCOORD, mesh), 0);
    for (const MeshVertex& m : mesh.vertices) {
        EXPECT_NEAR(m.tangent[0], 0.0f, 1e-5f);
        EXPECT_NEAR(m.tangent[1], 1.0f, 1e-5f);
    }
    // All coordinates equal (the hemisphere's disc): no direction to take, but still a unit tangent.
    const BuildVertex flat[3] = {v(0, 0, 0, 1, 0.5f, 0.5f), v(1, 0, 0, 1, 0.5f, 0.5f), v(0, 1, 0, 1, 0.5f, 0.5f)};
    ASSERT_EQ(build_drawable_mesh(flat, 1, 0, mesh), 0);
    for (const MeshVertex& m : mesh.vertices) {
        EXPECT_NEAR(dot(m.tangent, m.tangent), 1.0f, 1e-5f);
        EXPECT_NEAR(dot(m.tangent, m.normal), 0.0f, 1e-5f);
    }
}

// Edges are looked up from the side that has them in ascending shared order: a lone triangle's
// (0, 1) and (1, 2) find no partner.
TEST(MeshBuild, ShadowCompanionOfAnOpenMeshReportsItsEdges)
{
    const BuildVertex one[3] = {v(0, 0, 0, 1, 0, 0), v(1, 0, 0, 1, 0, 0), v(0, 1, 0, 1, 0, 0)};
    testing::internal::CaptureStderr();
    ShadowMeshData shadow;
    EXPECT_EQ(build_shadow_mesh(one, 1, shadow), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Bug: create elementbuffer\nBug: create elementbuffer\nBug: 2 create elementbuffer\n");
    EXPECT_EQ(shadow.bad_edges, 2);
    // The face normal is e1 x e2 over |e2|: here (0, 0, 1).
    EXPECT_FLOAT_EQ(shadow.vertices[0].normal[2], 1.0f);
}

TEST(MeshBuild, ShadowEdgeQuadsJoinTheTwoFacesCopies)
{
    // Two triangles of a flat square seen from both sides make a closed (two-sided) mesh.
    const BuildVertex sheet[6] = {v(0, 0, 0, 1, 0, 0), v(1, 0, 0, 1, 0, 0), v(0, 1, 0, 1, 0, 0),
                                  v(0, 0, 0, -1, 0, 0), v(0, 1, 0, -1, 0, 0), v(1, 0, 0, -1, 0, 0)};
    ShadowMeshData shadow;
    ASSERT_EQ(build_shadow_mesh(sheet, 2, shadow), 0);
    ASSERT_EQ(shadow.indices.size(), 24u);
    // Each quad (own b, own a, other a), (other a, other b, own b) is degenerate: its corners pair up.
    for (std::size_t q = 6; q < 24; q += 6) {
        const auto at = [&](std::size_t i) { return shadow.vertices[shadow.indices[q + i]].position; };
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(at(0)[i], at(4)[i]);  // own b, other b
            EXPECT_EQ(at(1)[i], at(2)[i]);  // own a, other a
        }
        EXPECT_LT(shadow.indices[q + 0] / 3, 2);
        EXPECT_NE(shadow.indices[q + 0] / 3, shadow.indices[q + 2] / 3);  // two different faces
    }
}

struct SeamCase {
    float u[3], w[3];
    float want_u[3], want_w[3];
};
const SeamCase kSeams[] = {
    {{0.9f, 0.1f, 0.95f}, {0.5f, 0.5f, 0.5f}, {0.9f, 1.1f, 0.95f}, {0.5f, 0.5f, 0.5f}},
    {{0.2f, 0.3f, 0.4f}, {0.05f, 0.9f, 0.1f}, {0.2f, 0.3f, 0.4f}, {1.05f, 0.9f, 1.1f}},
    // (1, 2) first: 0 becomes 1, then (1, 3) and (2, 3) see 1 against 0.6: no more change.
    {{0.0f, 0.6f, 0.6f}, {0, 0, 0}, {1.0f, 0.6f, 0.6f}, {0, 0, 0}},
};

TEST(MeshBuild, SeamRepairLiftsTheSmallerAcrossTheWrap)
{
    for (const SeamCase& c : kSeams) {
        TriangleList list(3);
        for (int k = 0; k < 3; ++k) list[k].texcoord[0] = c.u[k], list[k].texcoord[1] = c.w[k];
        repair_texture_seams(list);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(list[k].texcoord[0], c.want_u[k]) << k;
            EXPECT_FLOAT_EQ(list[k].texcoord[1], c.want_w[k]) << k;
        }
    }
}

TEST(UnitMeshes, ShadowCompanionFollowsItsMesh)
{
    EXPECT_EQ(shadow_of(sphere_mesh(3)), &unit_meshes[MESH_SPHERE_1 + 5]);
    EXPECT_EQ(shadow_of(box_mesh_a()), &unit_meshes[MESH_BOX_A + 1]);
    EXPECT_EQ(capsule_mesh(4), &unit_meshes[MESH_CAPSULE_1 + 6]);
    EXPECT_EQ(hemisphere_mesh(1), &unit_meshes[MESH_HEMISPHERE_1]);
    EXPECT_EQ(sky_dome_mesh(), &unit_meshes[UNIT_MESH_COUNT - 1]);
}

}  // namespace
