#pragma once
// Fluid blood of the GLSL path: every frame the blood-drop drawer adds one particle per live drop, and
// each particle joins the nearest of five chains of recent particles. The fluid program draws every
// particle as a camera-facing quad that sums soft blobs of the particle and its chain neighbours, so
// neighbouring drops merge into streams. Particles live for one frame.
#include <cstddef>
#include <cstdint>

constexpr int kFluidParticleCapacity = 102400;
constexpr int kFluidChainCount = 5;
constexpr int kFluidVerticesPerParticle = 6;

struct FluidParticle {
    float position[3];
    float velocity[3];
    float size;
    std::uint32_t reserved;  // 0
    std::uint8_t colour[4];  // the draw colour x 255
    FluidParticle* back[2];     // the previous particle of its chain and the one before it
    FluidParticle* forward[2];  // set when the next particle and the one after it arrive
};

struct FluidChain {
    float position[3];  // of its last particle
    FluidParticle* last;
    FluidParticle* before;
};

// 160 bytes of client memory, six per particle; only the named fields are read by GL.
struct FluidVertex {
    float corner[3];  // (+-1, +-1) x 2R, 0: given to GL as the normal
    float R;          // the largest size among the particle and its links
    float position[3];
    float set0[4];    // velocity (clamped to length 15; a resting one is (0.01, 0, 0)), size
    float set1[4];    // first back link: position, size (missing: 0, 0, 0 and 0.01)
    float unused1[3];
    float set2[4];    // first forward link
    float unused2[3];
    float set3[4];    // second back link
    float unused3[10];
    std::uint8_t colour[4];
};
static_assert(sizeof(FluidVertex) == 160, "the fluid draw reads this layout");
static_assert(offsetof(FluidVertex, set0) == 28 && offsetof(FluidVertex, set1) == 44 &&
                  offsetof(FluidVertex, set2) == 72 && offsetof(FluidVertex, set3) == 100 &&
                  offsetof(FluidVertex, colour) == 156,
              "the fluid draw reads this layout");

struct FluidBlood {
    FluidParticle* particles = nullptr;  // kFluidParticleCapacity, made on the first add
    int count = 0;                       // the write cursor
    FluidChain chains[kFluidChainCount] = {};
    FluidVertex* vertices = nullptr;  // kFluidParticleCapacity x 6, made on the first build
    int vertex_count = 0;             // written by the last build
};

extern FluidBlood fluid_blood;  // the program's one buffer

// Appends a particle coloured with colour (r, g, b, a, each 0..1) and links it into the chain whose last
// particle is nearest (an empty chain counts as distance 0, the earlier chain wins a tie). A full buffer
// prints "Blood buffer full" and drops the particle. 0, or 1 when dropped.
int add_fluid_particle(FluidBlood& fluid, const float pos[3], const float velocity[3], float size,
                       const float colour[4]);
// The blood-drop drawer's call: adds to fluid_blood with the current draw colour.
void add_fluid_particle(const float pos[3], const float velocity[3], float size);
// The per-frame emptying (setup_shader_lights): the cursor back to the start, every chain empty.
void reset_fluid_blood(FluidBlood& fluid);
void reset_fluid_blood();
// Writes the six vertices of every particle in buffer order; returns how many were written.
int build_fluid_vertices(FluidBlood& fluid);
// The one vertex of a particle at quad corner (cx, cy), each -1 or 1.
void fluid_vertex(const FluidParticle& particle, float cx, float cy, FluidVertex& out);
// Frees both buffers (program end; the tests).
void free_fluid_blood(FluidBlood& fluid);
