#pragma once
// The ray-traced mode (the option raytracing, with a ray primitive queued this frame): spheres and
// capsules mirror the whole scene, every opaque object shows the solids near it reflected, and the
// objects' own light goes over it with a Fresnel weight. Each step draws object k only where the lit pass
// left id k in the stencil buffer.
#include <cstdint>
#include <vector>

#include "render/shader/gpu_mesh.h"

struct DrawObject;
struct DrawQueue;

constexpr int kReflectorIndexCapacity = 65536;  // 16-bit indices
constexpr int kReflectorVertexCapacity = 65536;

// Every opaque object's reflector mesh in world space (its capsule stretch applied), coloured with the
// object's colour.
struct ReflectorScene {
    std::vector<ReflectorVertex> vertices;
    std::vector<std::uint16_t> indices;
    int dropped = 0;  // objects left out because the scene was full
};
// Builds the scene from the queue; objects whose mesh would not fit are left out (and counted).
void build_reflector_scene(const DrawQueue& queue, ReflectorScene& scene);

// Up to this many primitives of a kind go to one draw (the compiled variants).
constexpr int kRayBatchLimit[3] = {6, 4, 2};
// Indices into queue.primitives of the primitives of a shape that lie near the object: centre farther
// than 0.001 and closer than 2 x the object's bound radius + the primitive's bound radius.
int collect_near_primitives(const DrawQueue& queue, const DrawObject& object, int shape, int out[]);

// The three steps after the lit objects.
void draw_ray_traced_extras();
// The scene's GPU buffers (the path's release).
void release_reflector_scene();
