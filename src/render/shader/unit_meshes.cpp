/*
 * Owns the table of unit meshes and fills it from the generated triangle lists. Each object shape
 * is built twice from one list, as a drawable and as a shadow mesh in the next slot, and the
 * lookups rely on that pairing. Failures are gathered with | so that one failed mesh does not stop
 * the rest.
 */
#include "render/shader/unit_meshes.h"

#include "render/shader/gl_errors.h"
#include "render/shader/mesh_build.h"
#include "render/shader/unit_mesh_shapes.h"

GpuMesh unit_meshes[UNIT_MESH_COUNT];

namespace {

const GpuMesh* level_mesh(int first, int level)
{
    // Levels outside 1 to 4 are clamped, as they would otherwise land on another shape's slots.
    // Capsule level 3 is 12 + 2 * 2 = 16, with its shadow at 17.
    if (level < 1) level = 1;
    if (level > 4) level = 4;
    return &unit_meshes[first + 2 * (level - 1)];
}

// The drawable mesh with the given weld rule and its shadow companion.
int build_pair(int index, const TriangleList& triangles, int weld)
{
    const int count = static_cast<int>(triangles.size() / 3);
    const int drawable = build_mesh_from_triangles(unit_meshes[index], triangles.data(), count, weld);
    const int shadow = build_mesh_from_triangles(unit_meshes[index + 1], triangles.data(), count, SHADOW_COMPANION);
    // Both builds have already run by now, so a failed drawable does not prevent its shadow mesh.
    return drawable | shadow;
}

int build_levels(int first, TriangleList (*triangles)(int), int weld)
{
    int failed = 0;
    for (int level = 1; level <= 4; ++level) failed |= build_pair(first + 2 * (level - 1), triangles(level), weld);
    return failed;
}

}  // namespace

const GpuMesh* sphere_mesh(int level) { return level_mesh(MESH_SPHERE_1, level); }
const GpuMesh* capsule_mesh(int level) { return level_mesh(MESH_CAPSULE_1, level); }
const GpuMesh* hemisphere_mesh(int level) { return level_mesh(MESH_HEMISPHERE_1, level); }
const GpuMesh* box_mesh_a() { return &unit_meshes[MESH_BOX_A]; }
const GpuMesh* box_mesh_b() { return &unit_meshes[MESH_BOX_B]; }
const GpuMesh* sky_dome_mesh() { return &unit_meshes[MESH_SKY_DOME]; }
// Plain pointer arithmetic without a check: it holds only for the first mesh of a pair, not for
// the sky dome in the last slot.
const GpuMesh* shadow_of(const GpuMesh* mesh) { return mesh + 1; }

int build_sphere_meshes() { return build_levels(MESH_SPHERE_1, sphere_triangles, WELD_TEXCOORD); }
int build_capsule_meshes() { return build_levels(MESH_CAPSULE_1, capsule_triangles, WELD_TEXCOORD); }
int build_hemisphere_meshes() { return build_levels(MESH_HEMISPHERE_1, hemisphere_triangles, WELD_NORMAL); }

int build_box_meshes()
{
    return build_pair(MESH_BOX_A, box_a_triangles(), WELD_NORMAL) | build_pair(MESH_BOX_B, box_b_triangles(), WELD_NORMAL);
}

int build_sky_dome_mesh()
{
    const TriangleList dome = sky_dome_triangles();
    return build_mesh_from_triangles(unit_meshes[MESH_SKY_DOME], dome.data(), static_cast<int>(dome.size() / 3),
                                     WELD_TEXCOORD);
}

int build_unit_meshes()
{
    int failed = build_sphere_meshes();
    // GL keeps an error until it is read, so one from the spheres could otherwise surface in a
    // later build.
    clear_gl_errors();
    failed |= build_box_meshes();
    failed |= build_capsule_meshes();
    failed |= build_hemisphere_meshes();
    failed |= build_sky_dome_mesh();
    return failed;
}

void release_unit_meshes()
{
    for (GpuMesh& mesh : unit_meshes) release_gpu_mesh(mesh);
}
