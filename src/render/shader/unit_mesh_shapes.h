#pragma once
// The triangle lists (32-byte vertices, three per triangle, counter-clockwise from outside) of the unit
// meshes, with their texture coordinates.
#include <vector>

#include "render/shader/gpu_mesh.h"

using TriangleList = std::vector<BuildVertex>;
// depth 1 appends (a, b, c) moved by offset with the normals a, b, c; deeper splits at the normalised
// edge midpoints into (a, ab, ca), (ab, b, bc), (bc, c, ca), (ca, ab, bc).
void subdivide_octahedron_face(TriangleList& list, const float a[3], const float b[3], const float c[3], int depth,
                               const float offset[3]);
TriangleList sphere_triangles(int level);
TriangleList capsule_triangles(int level);
TriangleList hemisphere_triangles(int level);
TriangleList box_a_triangles();
TriangleList box_b_triangles();
TriangleList sky_dome_triangles();
// Per triangle, for the vertex pairs (1, 2), (1, 3), (2, 3), u and then v: when two differ by more than
// 0.5 the smaller gets 1 added, so no triangle spans the wrap-around.
void repair_texture_seams(TriangleList& list);
