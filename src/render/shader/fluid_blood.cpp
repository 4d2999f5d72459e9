/*
 * Gathers one frame's blood particles in a fixed-size buffer, threads them into five chains of
 * neighbours and expands each particle into six vertices that carry its links' positions and
 * sizes. Links are raw pointers into the particle buffer, which therefore is not moved or grown
 * while particles are being added. Vertices are built after the frame's last add, because a later
 * particle still changes the forward links of earlier ones. A reset empties the counts and chains
 * but keeps both allocations, which last until free_fluid_blood.
 */
#include "render/shader/fluid_blood.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "render/draw_colour.h"

FluidBlood fluid_blood;

namespace {
constexpr float kMissingLinkSize = 0.01f;
constexpr float kFastest = 15.0f;
constexpr float kRestingSquared = 0.0001f;

std::uint8_t colour_byte(float c)
{
    // The negated test also sends NaN to 0. The cast truncates: 0.5 gives 127.5 and is stored as
    // 127.
    float v = c * 255.0f;
    if (!(v >= 0.0f))
        v = 0.0f;
    if (v > 255.0f)
        v = 255.0f;
    return static_cast<std::uint8_t>(v);
}

float distance_squared(const float a[3], const float b[3])
{
    const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

void put_link(const FluidParticle* link, float out[4])
{
    for (int k = 0; k < 3; ++k)
        out[k] = link != nullptr ? link->position[k] : 0.0f;
    out[3] = link != nullptr ? link->size : kMissingLinkSize;
}
}  // namespace

int add_fluid_particle(FluidBlood& fluid, const float pos[3], const float velocity[3], float size,
                       const float colour[4])
{
    if (fluid.count >= kFluidParticleCapacity) {
        std::fputs("Blood buffer full\n", stderr);
        return 1;
    }
    if (fluid.particles == nullptr)
        fluid.particles = new FluidParticle[kFluidParticleCapacity];
    int nearest = 0;
    float best = 0.0f;
    for (int c = 0; c < kFluidChainCount; ++c) {
        const FluidChain& chain = fluid.chains[c];
        // With a strict comparison below, the first empty chain beats chains at a real distance,
        // so the first five particles at different places start one chain each.
        const float d = chain.last != nullptr ? distance_squared(chain.position, pos) : 0.0f;
        if (c == 0 || d < best) {
            best = d;
            nearest = c;
        }
    }
    FluidChain& chain = fluid.chains[nearest];
    FluidParticle& p = fluid.particles[fluid.count++];
    for (int k = 0; k < 3; ++k) {
        p.position[k] = pos[k];
        p.velocity[k] = velocity[k];
    }
    p.size = size;
    p.reserved = 0;
    for (int k = 0; k < 4; ++k)
        p.colour[k] = colour_byte(colour[k]);
    // The links must be set before the chain moves on. After A and B, adding C gives C.back = {B,
    // A}, B.forward[0] = C and A.forward[1] = C.
    p.back[0] = chain.last;
    p.back[1] = chain.before;
    p.forward[0] = p.forward[1] = nullptr;
    if (chain.last != nullptr)
        chain.last->forward[0] = &p;
    if (chain.before != nullptr)
        chain.before->forward[1] = &p;
    chain.before = chain.last;
    chain.last = &p;
    for (int k = 0; k < 3; ++k)
        chain.position[k] = pos[k];
    return 0;
}

void add_fluid_particle(const float pos[3], const float velocity[3], float size)
{
    add_fluid_particle(fluid_blood, pos, velocity, size, draw_colour);
}

void reset_fluid_blood(FluidBlood& fluid)
{
    fluid.count = 0;
    fluid.vertex_count = 0;
    // Heads left in place would link the next frame's particles to slots that are being
    // overwritten. The chain positions may stay, since they are not read while last is null.
    for (FluidChain& chain : fluid.chains)
        chain.last = chain.before = nullptr;
}

void reset_fluid_blood() { reset_fluid_blood(fluid_blood); }

void fluid_vertex(const FluidParticle& p, float cx, float cy, FluidVertex& out)
{
    // The quad must cover the blobs of its neighbours too: size 0.1 beside a link of 0.3 gives R =
    // 0.3 and corners at +-0.6.
    float R = p.size;
    for (const FluidParticle* link : {p.back[0], p.back[1], p.forward[0], p.forward[1]})
        if (link != nullptr && link->size > R)
            R = link->size;
    out.corner[0] = cx * 2.0f * R;
    out.corner[1] = cy * 2.0f * R;
    out.corner[2] = 0.0f;
    out.R = R;
    float v[3] = {p.velocity[0], p.velocity[1], p.velocity[2]};
    const float speed_squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // Resting and NaN speeds get a small fixed velocity, so its direction is defined. A velocity
    // of (30, 0, 0) is scaled by 0.5 to length 15.
    if (!(speed_squared >= kRestingSquared)) {
        v[0] = 0.01f;
        v[1] = v[2] = 0.0f;
    } else if (speed_squared > kFastest * kFastest) {
        const float k = kFastest / std::sqrt(speed_squared);
        for (float& c : v)
            c *= k;
    }
    for (int k = 0; k < 3; ++k) {
        out.position[k] = p.position[k];
        out.set0[k] = v[k];
    }
    out.set0[3] = p.size;
    // The second forward link has no set of its own; it counts only towards R.
    put_link(p.back[0], out.set1);
    put_link(p.forward[0], out.set2);
    put_link(p.back[1], out.set3);
    for (int k = 0; k < 4; ++k)
        out.colour[k] = p.colour[k];
}

int build_fluid_vertices(FluidBlood& fluid)
{
    fluid.vertex_count = 0;
    if (fluid.count == 0)
        return 0;
    // About 98 MB at full size: made once and kept, never per frame.
    if (fluid.vertices == nullptr)
        fluid.vertices = new FluidVertex[static_cast<std::size_t>(kFluidParticleCapacity) * kFluidVerticesPerParticle];
    // Two counter-clockwise triangles that share the diagonal from (-1, -1) to (1, 1).
    static constexpr float corners[kFluidVerticesPerParticle][2] = {{-1, -1}, {1, -1}, {1, 1},
                                                                    {1, 1},   {-1, 1}, {-1, -1}};
    FluidVertex* out = fluid.vertices;
    for (int n = 0; n < fluid.count; ++n)
        for (const auto& c : corners)
            fluid_vertex(fluid.particles[n], c[0], c[1], *out++);
    fluid.vertex_count = fluid.count * kFluidVerticesPerParticle;
    return fluid.vertex_count;
}

void free_fluid_blood(FluidBlood& fluid)
{
    delete[] fluid.particles;
    delete[] fluid.vertices;
    // Also nulls the pointers, so a later add allocates again.
    fluid = FluidBlood{};
}
