/*
 * Turns plain triangle lists into indexed meshes and uploads them. A drawable mesh welds matching
 * vertices and gives each a tangent; a shadow companion keeps three vertices per face and joins
 * neighbouring faces by a quad along each shared edge. Both weld through share, a linear search,
 * and the shadow build also compares edges pairwise, so the time grows with the square of the
 * triangle count. A failed drawable build uploads nothing, while a shadow build uploads what it
 * has and still reports the failure.
 */
#include "render/shader/mesh_build.h"

#include <cmath>
#include <cstdio>

#include "render/shader/shader_math.h"

namespace {

float distance_squared(const float a[3], const float b[3])
{
    const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return dot3(d, d);
}

// Position always has to match; the flags add the normal and the texture coordinates. The first
// two allow the weld distance, but texture coordinates must be exactly equal, so a texture seam
// stays split. With neither flag, position alone decides.
bool same_vertex(const BuildVertex& a, const MeshVertex& b, int flags)
{
    if (distance_squared(a.position, b.position) > kWeldDistanceSquared) return false;
    if ((flags & WELD_NORMAL) != 0 && distance_squared(a.normal, b.normal) > kWeldDistanceSquared) return false;
    if ((flags & WELD_TEXCOORD) != 0 && (a.texcoord[0] != b.texcoord[0] || a.texcoord[1] != b.texcoord[1]))
        return false;
    return true;
}

// The index of the first kept vertex that matches, after keeping v when none does.
template <class Kept, class Same>
int share(std::vector<Kept>& kept, const BuildVertex& v, Same same, Kept made)
{
    // The first match wins, so a vertex within reach of two kept ones joins the earlier, and the
    // result depends on the input order.
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (same(v, kept[i])) return static_cast<int>(i);
    kept.push_back(made);
    return static_cast<int>(kept.size()) - 1;
}

MeshVertex mesh_vertex(const BuildVertex& v)
{
    // The tangent must start at zero, because add_triangle_tangent adds to it.
    MeshVertex m{};
    for (int i = 0; i < 3; ++i) m.position[i] = v.position[i], m.normal[i] = v.normal[i];
    m.texcoord[0] = v.texcoord[0];
    m.texcoord[1] = v.texcoord[1];
    return m;
}

void add_triangle_tangent(DrawableMeshData& mesh, const std::uint16_t index[3])
{
    MeshVertex* v[3] = {&mesh.vertices[index[0]], &mesh.vertices[index[1]], &mesh.vertices[index[2]]};
    float e1[3], e2[3];
    for (int i = 0; i < 3; ++i) {
        e1[i] = v[1]->position[i] - v[0]->position[i];
        e2[i] = v[2]->position[i] - v[0]->position[i];
    }
    const float du1 = v[1]->texcoord[0] - v[0]->texcoord[0], dv1 = v[1]->texcoord[1] - v[0]->texcoord[1];
    const float du2 = v[2]->texcoord[0] - v[0]->texcoord[0], dv2 = v[2]->texcoord[1] - v[0]->texcoord[1];
    const float det = du1 * dv2 - dv1 * du2;
    // A triangle whose texture coordinates have no area (the flat disc of a hemisphere) has no
    // tangent direction; 1 / 0 would put NaN into every vertex it touches.
    if (det == 0.0f || !std::isfinite(1.0f / det)) return;
    const float r = 1.0f / det;
    // Edges (1, 0, 0) and (0, 1, 0) with texture steps (1, 0) and (0, 1) give det 1 and the
    // tangent (1, 0, 0), the direction in which the first coordinate grows. Vertices shared by
    // several triangles collect the sum, and finish_tangent brings it to unit length.
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i) v[k]->tangent[i] += (e1[i] * dv2 - e2[i] * dv1) * r;
}

// t - n (n . t), normalised; any unit vector across the normal when nothing is left of t.
void finish_tangent(MeshVertex& v)
{
    // Removes the part along the normal exactly only when the normal has unit length.
    const float along = dot3(v.normal, v.tangent);
    for (int i = 0; i < 3; ++i) v.tangent[i] -= v.normal[i] * along;
    if (length3(v.tangent) > 1e-6f) {
        normalise_in_place(v.tangent);
        return;
    }
    const float x_axis[3] = {1, 0, 0}, y_axis[3] = {0, 1, 0};
    // The x axis is avoided when the normal lies close to it, since their cross product would
    // nearly vanish. Normal (0, 0, 1) takes the x axis and gets a tangent along y.
    cross3(v.normal, std::fabs(v.normal[0]) < 0.9f ? x_axis : y_axis, v.tangent);
    normalise_in_place(v.tangent);
}

}  // namespace

int build_drawable_mesh(const BuildVertex* vertices, int triangle_count, int flags, DrawableMeshData& out)
{
    out.vertices.clear();
    out.indices.clear();
    const auto same = [flags](const BuildVertex& a, const MeshVertex& b) { return same_vertex(a, b, flags); };
    for (int i = 0; i < triangle_count * 3; ++i) {
        const int index = share(out.vertices, vertices[i], same, mesh_vertex(vertices[i]));
        // Index 65535 is the last that fits 16 bits, so the 65537th distinct vertex fails, and
        // both lists are emptied rather than left half built.
        if (index > 0xFFFF) {
            std::fprintf(stderr, "build_drawable_mesh: more than 65536 vertices\n");
            out.vertices.clear();
            out.indices.clear();
            return 1;
        }
        out.indices.push_back(static_cast<std::uint16_t>(index));
    }
    // Runs after all welding, and the finishing pass after all triangles, so that each vertex is
    // normalised once over its complete sum.
    for (std::size_t t = 0; t + 2 < out.indices.size(); t += 3) add_triangle_tangent(out, &out.indices[t]);
    for (MeshVertex& v : out.vertices) finish_tangent(v);
    return 0;
}

int build_shadow_mesh(const BuildVertex* vertices, int triangle_count, ShadowMeshData& out)
{
    out.vertices.clear();
    out.indices.clear();
    out.bad_edges = 0;
    // Vertices shared by position alone tell which triangles meet at an edge.
    std::vector<BuildVertex> positions;
    // Holds the welded position number of each triangle corner; used for matching edges and not
    // written to the mesh.
    std::vector<int> shared(static_cast<std::size_t>(triangle_count) * 3);
    const auto same = [](const BuildVertex& a, const BuildVertex& b) {
        return distance_squared(a.position, b.position) <= kWeldDistanceSquared;
    };
    for (int i = 0; i < triangle_count * 3; ++i)
        shared[static_cast<std::size_t>(i)] = share(positions, vertices[i], same, vertices[i]);
    // Faces share no vertices here, so the limit is 21845 triangles, or 65535 vertices. Beyond it
    // the output stays empty.
    if (triangle_count * 3 > 0x10000) {
        std::fprintf(stderr, "build_shadow_mesh: more than 65536 vertices\n");
        return 1;
    }
    for (int t = 0; t < triangle_count; ++t) {
        const float* p[3] = {vertices[t * 3].position, vertices[t * 3 + 1].position, vertices[t * 3 + 2].position};
        float e1[3], e2[3], n[3];
        for (int i = 0; i < 3; ++i) e1[i] = p[1][i] - p[0][i], e2[i] = p[2][i] - p[0][i];
        cross3(e1, e2, n);
        const float e2_length = length3(e2);
        for (int k = 0; k < 3; ++k) {
            ShadowVertex v{};
            // All three corners carry the face's own normal, so moving vertices by their normals
            // shifts a face as a whole. Edges (2, 0, 0) and (0, 3, 0) have a cross product of
            // length 6, which divided by 3 leaves a normal of length 2.
            for (int i = 0; i < 3; ++i) v.position[i] = p[k][i], v.normal[i] = e2_length > 0 ? n[i] / e2_length : n[i];
            out.vertices.push_back(v);
            // Vertices are added in corner order, so corner k of triangle t is vertex t * 3 + k.
            // The edge loop below relies on this, and the faces fill the first triangle_count * 3
            // indices.
            out.indices.push_back(static_cast<std::uint16_t>(t * 3 + k));
        }
    }
    for (int t = 0; t < triangle_count; ++t) {
        for (int e = 0; e < 3; ++e) {
            // own_a and own_b are vertices of this face; a and b are the welded positions used to
            // recognise the edge from the other side.
            const int own_a = t * 3 + e, own_b = t * 3 + (e + 1) % 3;
            const int a = shared[static_cast<std::size_t>(own_a)], b = shared[static_cast<std::size_t>(own_b)];
            if (a >= b) continue;  // each edge once, from the side that has it ascending
            int matches = 0, other_a = -1, other_b = -1;
            for (int u = 0; u < triangle_count; ++u) {
                for (int f = 0; f < 3; ++f) {
                    const int ua = u * 3 + f, ub = u * 3 + (f + 1) % 3;
                    // With consistent winding, the neighbour runs along the edge in the opposite
                    // direction, from b to a. A face running the same way does not match.
                    if (shared[static_cast<std::size_t>(ua)] == b && shared[static_cast<std::size_t>(ub)] == a) {
                        // The first neighbour found supplies the quad; further ones are only
                        // counted.
                        if (matches++ == 0) other_b = ua, other_a = ub;
                    }
                }
            }
            // No match means an open edge, and more than one means that several faces meet there.
            // The latter still gets its quad from the first.
            if (matches != 1) {
                std::fprintf(stderr, "Bug: create elementbuffer\n");
                ++out.bad_edges;
            }
            if (matches == 0) continue;
            // Wound against both faces along the shared edge, so the stretched volume is one closed surface
            // facing the same way all round and the stencil counts each crossing once.
            const int quad[6] = {own_b, own_a, other_a, other_a, other_b, own_b};
            // Own and other corners lie within the weld distance of each other but have their own
            // face normals, so the quad is almost without area until the two faces are moved
            // apart.
            for (int q : quad) out.indices.push_back(static_cast<std::uint16_t>(q));
        }
    }
    // A closed mesh has 3 edges for every 2 triangles: 3 face indices plus 1.5 x 6 edge indices
    // make 12 per triangle. A box of 12 triangles and 18 edges has 36 + 108 = 144. This also
    // catches an open edge that was seen only in descending order and skipped above.
    if (out.indices.size() != static_cast<std::size_t>(triangle_count) * 12) {
        std::fprintf(stderr, "Bug: 2 create elementbuffer\n");
        return 1;
    }
    return out.bad_edges == 0 ? 0 : 1;
}

int build_mesh_from_triangles(GpuMesh& mesh, const BuildVertex* vertices, int triangle_count, int flags)
{
    // Compared as a whole value, not as a bit, so combining it with other flags takes the drawable
    // path.
    if (flags == SHADOW_COMPANION) {
        ShadowMeshData shadow;
        const int failed = build_shadow_mesh(vertices, triangle_count, shadow);
        const int upload = upload_gpu_mesh(mesh, sizeof(ShadowVertex), shadow.vertices.data(),
                                           static_cast<int>(shadow.vertices.size()), shadow.indices.data(),
                                           static_cast<int>(shadow.indices.size()), false);
        // Mismatched edges fail the call although the mesh has been uploaded and can be drawn.
        return failed | upload;
    }
    DrawableMeshData drawable;
    // Returns before the upload, so the mesh keeps its earlier contents.
    if (build_drawable_mesh(vertices, triangle_count, flags, drawable) != 0) return 1;
    return upload_gpu_mesh(mesh, sizeof(MeshVertex), drawable.vertices.data(),
                           static_cast<int>(drawable.vertices.size()), drawable.indices.data(),
                           static_cast<int>(drawable.indices.size()), true);
}
