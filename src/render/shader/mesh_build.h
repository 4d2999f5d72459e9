#pragma once
// Turning the builders' triangle lists into meshes: drawable meshes with shared vertices and tangents,
// and shadow companions whose every edge carries a degenerate quad for the shadow-volume program.
#include <cstdint>
#include <vector>

#include "render/shader/gpu_mesh.h"

// build_mesh_from_triangles flags: besides the position, shared vertices must match in these.
enum MeshBuildFlag : int {
    WELD_NORMAL = 1,
    WELD_TEXCOORD = 2,
    SHADOW_COMPANION = 0x20,  // the whole value: a shadow companion instead of a drawable mesh
};

struct DrawableMeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};
struct ShadowMeshData {
    std::vector<ShadowVertex> vertices;
    std::vector<std::uint16_t> indices;
    int bad_edges = 0;  // edges not shared by exactly two triangles
};

// Positions closer than this (squared distance) are one vertex.
constexpr float kWeldDistanceSquared = 1.0000001e-06f;

// Shares vertices by the flags' rule, then gives every vertex the sum of its triangles' tangents made
// orthogonal to its normal and of unit length. 0, or 1 when more vertices than 16-bit indices reach.
int build_drawable_mesh(const BuildVertex* vertices, int triangle_count, int flags, DrawableMeshData& out);
// Three vertices per triangle with its face normal; the triangles' indices first, then two triangles
// per edge joining the two faces' copies of it. 0, or 1 after "Bug: create elementbuffer" (an edge
// not shared by two triangles) or "Bug: 2 create elementbuffer" (not 12 indices per triangle).
int build_shadow_mesh(const BuildVertex* vertices, int triangle_count, ShadowMeshData& out);

// Both of the above, uploaded: a drawable mesh keeps its CPU copies, a shadow companion does not.
int build_mesh_from_triangles(GpuMesh& mesh, const BuildVertex* vertices, int triangle_count, int flags);
