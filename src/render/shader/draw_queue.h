#pragma once
// On the GLSL path the shape drawers describe each solid here instead of drawing it; the frame's passes
// draw the queue several times. Two side lists fill from the same calls: occluder spheres (ambient
// occlusion) and analytic ray primitives (the ray-traced mode). All three are emptied each frame.
#include <cstdint>

struct GpuMesh;
struct Texture;

enum DrawShape : int { DRAW_SPHERE = 0, DRAW_CAPSULE = 1, DRAW_BOX = 2 };

// The drawers' mode values.
enum QueueMode : std::uint32_t {
    QUEUE_PLAIN = 1,
    QUEUE_OCCLUDER = 4,      // registers occluders only
    QUEUE_TEXTURED = 8,
    QUEUE_GENERATED_TEXCOORD = 0x100,  // with 8: coordinates from `ref` (mesh objects only)
};

struct DrawObject {
    float pos[3];
    float m[9];    // row-major rotation with the size folded in (world = m local + pos)
    float ref[9];  // the reference frame of generated texture coordinates (mesh objects only)
    float angular_velocity[3];
    float linear_velocity[3];
    float colour[4];
    std::uint32_t flags;  // the mode as passed
    std::uint8_t transparent;
    float stretch;  // capsule half-stretch (konstant.x)
    int shape;
    float radius;
    float bound_radius;
    int shading;    // 0 transparent, 1 opaque; passes skip 2
    const GpuMesh* mesh[3];  // reflector (may be null), main, mirror (its shadow companion follows it)
    Texture* diffuse;
    Texture* bump;
};

struct Occluder {
    float x, y, z, r;
};

struct RayPrimitive {
    int shape;
    int size;        // floats used of data: 4 sphere, 8 capsule, 28 box
    float data[28];  // centre, then: sphere radius | capsule radius, unit axis, half-length |
                     // box radius, six planes (unit normal, distance)
    float colour[4];
    float centre[3];
    float bound_radius;
};

constexpr int kDrawQueueCapacity = 512;
constexpr int kOccluderCapacity = 512;
constexpr int kRayPrimitiveCapacity = 512;

struct DrawQueue {
    DrawObject objects[kDrawQueueCapacity];
    int object_count;
    Occluder occluders[kOccluderCapacity];
    int occluder_count;
    RayPrimitive primitives[kRayPrimitiveCapacity];
    int primitive_count;
    int ray_primitives_added;    // set by every primitive added this frame
    int last_object_transparent;
};
extern DrawQueue draw_queue;

// Empties the three lists for a new frame.
void clear_draw_queue();

// Rotations row-major 3 x 3, textures may be null. Spheres, boxes and capsules take the modes 1, 4 and 8
// only. Each list checks its own room: a full list prints "Error: Maximum number of objects drawn
// already" and drops the entry.
void queue_sphere(const float rot[9], const float pos[3], const float angular_velocity[3],
                  const float linear_velocity[3], float radius, int mode, Texture* diffuse, Texture* bump);
// half_sides: half the side lengths (the unit box reaches from -1 to 1).
void queue_box(const float rot[9], const float pos[3], const float half_sides[3], const float angular_velocity[3],
               const float linear_velocity[3], int mode, Texture* diffuse, Texture* bump);
// The axis is the third column of rot.
void queue_capsule(const float rot[9], const float pos[3], float length, float radius,
                   const float angular_velocity[3], const float linear_velocity[3], int mode, Texture* diffuse,
                   Texture* bump);
// Joint hemispheres: bit value 4 of the mode's low byte registers an occluder only; otherwise any of
// 1, 8, 64, 128 queues the object (no ray primitive).
void queue_mesh_object(const float rot[9], const float ref[9], const float pos[3], const float angular_velocity[3],
                       const float linear_velocity[3], float radius, int mode, Texture* diffuse, Texture* bump);
