#pragma once
// The floor of the GLSL path as data: its 30 vertices (a square of half size 100 and four skirts out to
// 20,000 units, all facing up), and the batches in which the floor pass hands the occluder spheres to
// the floor occlusion program ("occa", "occb", ..: level uniforms per draw).

struct FloorVertex {  // 32 bytes as the client-memory draw reads them
    float position[3];
    float normal[3];
    float unused[2];
};
static_assert(sizeof(FloorVertex) == 32, "the floor draw reads this layout");

constexpr int kFloorVertexCount = 30;
constexpr float kFloorHalfSize = 100.0f;
constexpr float kFloorSkirtReach = 20000.0f;

// Counter-clockwise triangles seen from above, in the plane z = centre z.
void floor_geometry(const float centre[3], FloorVertex out[kFloorVertexCount]);
// Draws them as triangles from client memory with the buffers unbound (vertex and normal arrays).
void draw_floor_geometry(const float centre[3]);

constexpr int kMaxFloorOccluders = 12;  // "occa" .. "occl"

// The floor occlusion draws level occluders at a time: the number of draws for occluder_count
// occluders (0 when level or occluder_count is 0). A level above 12 counts as 12.
int floor_occlusion_batch_count(int occluder_count, int level);
// The uniform values of one draw: the next level occluders (x, y, z, r; occluders holds four floats
// each), then (0, 0, 0, 0) once the list is used up. out holds level rows.
void floor_occlusion_batch(const float* occluders, int occluder_count, int level, int batch,
                           float out[kMaxFloorOccluders][4]);
// "occ" followed by the letter 'a' + i.
void floor_occluder_uniform_name(int i, char out[5]);
