#pragma once
// The GLSL path's meshes in GPU buffers: 16-bit indexed triangle lists in one of three vertex layouts.
#include <GL/glew.h>

#include <cstdint>
#include <vector>

// 32 bytes: what the mesh builders make.
struct BuildVertex {
    float position[3];
    float normal[3];
    float texcoord[2];
};
// 44 bytes: drawable meshes.
struct MeshVertex {
    float position[3];
    float normal[3];
    float texcoord[2];
    float tangent[3];
};
// 24 bytes: shadow companions (the normal is the face's, of any length).
struct ShadowVertex {
    float position[3];
    float normal[3];
};
// 28 bytes: reflector meshes and the CPU copies of drawable meshes (the colour is spare there).
struct ReflectorVertex {
    float position[3];
    float normal[3];
    unsigned char colour[4];
};
static_assert(sizeof(BuildVertex) == 32 && sizeof(MeshVertex) == 44 && sizeof(ShadowVertex) == 24 &&
              sizeof(ReflectorVertex) == 28);

struct GpuMesh {
    GLuint vertex_buffer = 0;  // 0 until made
    GLuint element_buffer = 0;
    int vertex_count = 0;
    int index_count = 0;
    std::vector<ReflectorVertex> cpu_vertices;  // positions and normals, empty when not kept
    std::vector<std::uint16_t> cpu_indices;
};

// Makes the buffers when their names are 0 (keeps them otherwise) and fills both through write-only
// mappings. keep_copy keeps the positions, normals and indices on the CPU. 0 on success; 1 after
// "Failed to create vertex buffer" or "Failed to lock vertex buffer", the mesh then drawing nothing.
int upload_gpu_mesh(GpuMesh& mesh, int vertex_size, const void* vertices, int vertex_count,
                    const std::uint16_t* indices, int index_count, bool keep_copy);
// Deletes the buffers and forgets their names and copies (the graphics release: the next context
// hands out names afresh, and an old name kept would alias another module's buffer).
void release_gpu_mesh(GpuMesh& mesh);

// Binding sets the arrays of one layout from the mesh's buffers. The 44-byte layout also feeds the
// attribute "tangent" when the current program has one.
void bind_gpu_mesh(const GpuMesh& mesh);
void bind_shadow_mesh(const GpuMesh& mesh);
void bind_reflector_mesh(const GpuMesh& mesh);
void unbind_gpu_meshes();
// Draws the first index_count indices of the bound mesh as triangles (all when negative).
void draw_bound_mesh(const GpuMesh& mesh, int index_count = -1);
