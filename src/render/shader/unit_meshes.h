#pragma once
// The unit meshes every queued solid is drawn from, built at the GLSL path's start and kept for the
// graphics' life: spheres, capsules and joint hemispheres at levels 1 to 4, the boxes A (drawn) and B
// (reflector) and the sky dome. Every object mesh is followed by its shadow companion.
#include "render/shader/gpu_mesh.h"

enum UnitMesh : int {
    MESH_SPHERE_1 = 0,       // level d at MESH_SPHERE_1 + 2 (d - 1), its shadow right after
    MESH_BOX_A = 8,
    MESH_BOX_B = 10,
    MESH_CAPSULE_1 = 12,
    MESH_HEMISPHERE_1 = 20,
    MESH_SKY_DOME = 28,      // no shadow companion
    UNIT_MESH_COUNT = 29,
};
extern GpuMesh unit_meshes[UNIT_MESH_COUNT];

const GpuMesh* sphere_mesh(int level);  // level 1 to 4
const GpuMesh* capsule_mesh(int level);
const GpuMesh* hemisphere_mesh(int level);
const GpuMesh* box_mesh_a();
const GpuMesh* box_mesh_b();
const GpuMesh* sky_dome_mesh();
// The shadow companion of an object mesh of unit_meshes (the next mesh of its pair).
const GpuMesh* shadow_of(const GpuMesh* mesh);

// Each builds and uploads its meshes (both of a pair); 0, or 1 when any mesh failed.
int build_sphere_meshes();
int build_box_meshes();
int build_capsule_meshes();
int build_hemisphere_meshes();
int build_sky_dome_mesh();
// All of them in the start-up's order (the GL error is cleared after the spheres).
int build_unit_meshes();
// Deletes every buffer and forgets the names: the graphics release, before a new context hands names out.
void release_unit_meshes();
