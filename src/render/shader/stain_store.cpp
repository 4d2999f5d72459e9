/*
 * Records blood on the floor and prepares the geometry for two draws. A drop becomes nine splats;
 * each splat is cut along the floor cells it covers, and the pieces are queued as triangles in
 * atlas space. A cell touched for the first time receives an atlas slot, and the list of floor
 * quads is then rebuilt. The queue in splats grows until it is emptied from outside or by a clear.
 * Clearing the store and clearing the atlas picture belong together, because slots are handed out
 * again from the start.
 */
#include "render/shader/stain_store.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdio>

#include "render/random_generator.h"
#include "render/shapes.h"
#include "shell/base/program_options.h"

StainStore stain_store;
// Both pointers stay null until they are filled in, so they are tested before use.
StainAtlasAccess stain_atlas_access = {nullptr, nullptr};

namespace {
// Atlas units per world unit: the whole atlas spans 64 x 0.24 = 15.36 units, so one cell maps to
// exactly one slot.
constexpr float kAtlasPerWorld = 1.0f / (kStainCellSize * kStainSlotsPerRow);  // 0.06510417
// One texel of the 2048-wide atlas, kept free at the quads' edges so that filtering does not pick
// up the neighbouring slot.
constexpr float kTexelInset = 1.0f / 2048.0f;
constexpr float kFarthestSplat = 1.0e6f;
// A splat wider than this many cells would want more slots than the atlas has.
constexpr int kWidestSplatCells = kStainSlotsPerRow;

// Fills the grid row by row; returns where the last row ends in v.
float fill_slot_grid(StainSlot* slots)
{
    float u = 0.0f, v = 0.0f;
    for (int n = 0; n < kStainSlotCount; ++n) {
        // Also resets the slot's colour. The steps of 1/64 are exact in binary, so the sums do not
        // drift and the last row ends at exactly 1.
        slots[n] = {u, v, 0};
        u += kStainSlotSize;
        if (n % kStainSlotsPerRow == kStainSlotsPerRow - 1) {
            u = 0.0f;
            v += kStainSlotSize;
        }
    }
    return v;
}

// The slot of a cell, handing out a new one when the cell has none; sets *added then.
const StainCell& cell_for(StainStore& store, int ix, int iy, bool* added)
{
    const std::uint32_t key = stain_cell_key(ix, iy);
    auto it = store.cells.find(key);
    if (it != store.cells.end())
        return it->second;
    // The count starts at 0 and the new slot is one higher, so slot 0 is never used; after 4,095
    // comes 1.
    int slot = store.slot_count + 1;
    if (store.slot_count == kStainSlotCount - 1) {
        std::fputs("Floor patch buffer overflow\n", stderr);
        slot = 1;
    }
    store.slot_count = slot;
    *added = true;
    // References into a std::map survive later insertions, so the caller may hold the result.
    // *added is only ever set, never cleared, which lets one flag gather the answer over many
    // cells.
    return store.cells.emplace(key, StainCell{slot, ix, iy}).first->second;
}

void append_quad(std::vector<StainSplatVertex>& out, const float a0[2], const float a1[2], const float centre[2],
                 float l, const float direction[3])
{
    static constexpr int corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
    for (const auto& c : corners) {
        // Atlas coordinates 0..1 become clip coordinates -1..1.
        const float x = (c[0] ? a1[0] : a0[0]) * 2.0f - 1.0f;
        const float y = (c[1] ? a1[1] : a0[1]) * 2.0f - 1.0f;
        StainSplatVertex vtx;
        vtx.position[0] = x;
        vtx.position[1] = y;
        vtx.position[2] = 0.5f;
        for (int k = 0; k < 3; ++k)
            vtx.direction[k] = direction[k];
        // One world unit is 2 / 15.36 in clip coordinates, and the factor 7.68 undoes that,
        // leaving the world offset divided by l. An uncut splat therefore runs from -1 to 1. A cut
        // piece keeps the values in between, measured from a centre that may lie outside its slot,
        // so pieces in different slots join into one shape.
        vtx.local[0] = (x - (centre[0] * 2.0f - 1.0f)) / l * 7.68f;
        vtx.local[1] = (y - (centre[1] * 2.0f - 1.0f)) / l * 7.68f;
        vtx.local[2] = 0.03f;
        out.push_back(vtx);
    }
}

float clamp_to(float a, float lo, float hi) { return a < lo ? lo : (a > hi ? hi : a); }
}  // namespace

StainStore::StainStore() { fill_slot_grid(slots); }

std::uint32_t stain_cell_key(int ix, int iy)
{
    // The offset keeps indices down to -16,384 from going negative: cell (-1, 2) gives 0x40023FFF.
    // With y in the high half, the map runs through the cells row by row.
    const std::uint32_t x = static_cast<std::uint32_t>(ix + 0x4000) & 0xFFFFu;
    const std::uint32_t y = static_cast<std::uint32_t>(iy + 0x4000) << 16;
    return x | y;
}

// The floor matters below zero: -0.1 / 0.24 is -0.42 and belongs to cell -1, while a bare cast
// would give 0.
int stain_cell_index(float x) { return static_cast<int>(std::floor(x / kStainCellSize)); }

std::uint32_t stain_colour_word(const float colour[3])
{
    std::uint32_t word = 0;
    for (int k = 0; k < 3; ++k) {
        float v = colour[k] * 255.0f;
        // Written as a negation so that NaN also becomes 0.
        if (!(v >= 0.0f))
            v = 0.0f;
        if (v > 255.0f)
            v = 255.0f;
        word |= static_cast<std::uint32_t>(v) << (8 * k);
    }
    return word;
}

void init_floor_patches(StainStore& store)
{
    // Refills positions and colours only; the cells and the slot count keep their values.
    const float end = fill_slot_grid(store.slots);
    if (end < 0.999f || end > 1.001f)
        std::fputs("init_floor_patches bug\n", stderr);
}

void init_floor_patches() { init_floor_patches(stain_store); }

void clear_stain_store(StainStore& store)
{
    // The slots stay as they are: their positions are fixed, and a slot handed out again gets its
    // new colour before the patches are next built from it.
    store.cells.clear();
    store.slot_count = 0;
    store.splats.clear();
    store.patches.clear();
}

void add_stain_splat(StainStore& store, const float pos[3], const float direction[3], float size,
                     const float colour[3])
{
    const float l = size * 1.3f;
    if (!std::isfinite(pos[0]) || !std::isfinite(pos[1]) || !std::isfinite(l) || std::fabs(pos[0]) > kFarthestSplat ||
        std::fabs(pos[1]) > kFarthestSplat)
        return;
    // With size 0.1 at (0.2, 0.1), l is 0.13: x runs from 0.07 to 0.33 over cells 0 and 1, y from
    // -0.03 to 0.23 over cells -1 and 0, so four cells each get a piece.
    const int ix0 = stain_cell_index(pos[0] - l), ix1 = stain_cell_index(pos[0] + l);
    const int iy0 = stain_cell_index(pos[1] - l), iy1 = stain_cell_index(pos[1] + l);
    if (ix1 - ix0 >= kWidestSplatCells || iy1 - iy0 >= kWidestSplatCells)
        return;
    const std::uint32_t word = stain_colour_word(colour);
    bool added = false;
    for (int iy = iy0; iy <= iy1; ++iy) {
        for (int ix = ix0; ix <= ix1; ++ix) {
            const StainCell& cell = cell_for(store, ix, iy, &added);
            StainSlot& slot = store.slots[cell.slot];
            slot.colour = word;
            // Atlas coordinates (0..1) of world points, measured from this cell's corner in its slot.
            const float cx = ix * kStainCellSize, cy = iy * kStainCellSize;
            auto atlas_x = [&](float x) { return slot.u + (x - cx) * kAtlasPerWorld; };
            auto atlas_y = [&](float y) { return slot.v + (y - cy) * kAtlasPerWorld; };
            // The piece is cut at the slot's borders, because the neighbouring slot in the atlas
            // may belong to a distant floor cell.
            const float a0[2] = {clamp_to(atlas_x(pos[0] - l), slot.u, slot.u + kStainSlotSize),
                                 clamp_to(atlas_y(pos[1] - l), slot.v, slot.v + kStainSlotSize)};
            const float a1[2] = {clamp_to(atlas_x(pos[0] + l), slot.u, slot.u + kStainSlotSize),
                                 clamp_to(atlas_y(pos[1] + l), slot.v, slot.v + kStainSlotSize)};
            // Skips pieces without area. This also covers size 0, where append_quad would divide
            // by l = 0.
            if (a1[0] <= a0[0] || a1[1] <= a0[1])
                continue;
            const float centre[2] = {atlas_x(pos[0]), atlas_y(pos[1])};
            append_quad(store.splats, a0, a1, centre, l, direction);
        }
    }
    // Done once after the loop, when the new cells have their colours, since a rebuild walks
    // through all cells.
    if (added)
        rebuild_stain_patches(store);
}

void blood_splat_list(RandomGenerator& rng, const float pos[3], const float velocity[3], float size,
                      StainSplat out[kSplatsPerDrop])
{
    float v[3] = {velocity[0] * 0.2f, velocity[1] * 0.2f, velocity[2] * 0.2f};
    const float length_squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // A velocity of (30, 40, 0) becomes (6, 8, 0), of length 10, and is shortened to (1.2, 1.6,
    // 0). Testing first also keeps a zero velocity away from the division.
    if (length_squared > 4.0f) {
        const float k = 2.0f / std::sqrt(length_squared);
        for (float& c : v)
            c *= k;
    }
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // The length includes the vertical speed, although the directions below have z = 0, so a steep
    // fast drop also leaves a larger stain. At the full length of 2, s is twice the size.
    const float s = (length * 0.5f + 1.0f) * size;
    out[0] = {{pos[0], pos[1], pos[2]}, {v[0], v[1], 0.0f}, s * 1.2f};
    for (int n = 1; n < kSplatsPerDrop; ++n) {
        // Sixteen values are taken per drop, x before y; changing their number or order shifts
        // everything drawn later from the same generator.
        const float r1 = rng.next() - 0.5f;
        const float r2 = rng.next() - 0.5f;
        out[n] = {{pos[0] + (r1 + v[0]) * s * 2.5f, pos[1] + (r2 + v[1]) * s * 2.5f, pos[2]},
                  {(r1 + v[0]) * 2.0f, (r2 + v[1]) * 2.0f, 0.0f},
                  s * 0.4f};
    }
}

void add_blood_splat(StainStore& store, RandomGenerator& rng, const float pos[3], const float velocity[3],
                     float size, const float colour[3])
{
    StainSplat splats[kSplatsPerDrop];
    blood_splat_list(rng, pos, velocity, size, splats);
    // Each splat passes the position and width checks by itself, so a rejected one does not stop
    // the rest.
    for (const StainSplat& s : splats)
        add_stain_splat(store, s.pos, s.direction, s.size, colour);
}

void rebuild_stain_patches(StainStore& store)
{
    store.patches.clear();
    store.patches.reserve(store.cells.size() * 6);
    static constexpr int corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}, {0, 0}};
    // The corners pair the cell's lower corner with the slot's lower corner, matching how
    // add_stain_splat placed the pieces. Cell ix = -1 spans x from -0.24 to 0.
    for (const auto& [key, cell] : store.cells) {
        const StainSlot& slot = store.slots[cell.slot];
        const float x[2] = {cell.ix * kStainCellSize, cell.ix * kStainCellSize + kStainCellSize};
        const float y[2] = {cell.iy * kStainCellSize, cell.iy * kStainCellSize + kStainCellSize};
        const float u[2] = {slot.u + kTexelInset, slot.u + kStainSlotSize - kTexelInset};
        const float v[2] = {slot.v + kTexelInset, slot.v + kStainSlotSize - kTexelInset};
        for (const auto& c : corners) {
            StainPatchVertex vtx;
            vtx.position[0] = x[c[0]];
            vtx.position[1] = y[c[1]];
            vtx.position[2] = 0.0f;
            for (int k = 0; k < 4; ++k)
                vtx.colour[k] = static_cast<std::uint8_t>(slot.colour >> (8 * k));
            vtx.texcoord[0] = u[c[0]];
            vtx.texcoord[1] = v[c[1]];
            store.patches.push_back(vtx);
        }
    }
}

void add_blood_splat(const float pos[3], const float velocity[3], float size, const float colour[3])
{
    // Returning here also leaves random_generator untouched, so no values are used up while stains
    // are off.
    if (option_table[OPT_BLOODSTAINS].value == 0 || !shader_path_active)
        return;
    add_blood_splat(stain_store, random_generator, pos, velocity, size, colour);
}

void clear_blood_stains()
{
    if (option_table[OPT_SHADERS].value == 0)
        return;
    // The store is emptied before the atlas is looked for, so this happens even when there is no
    // atlas.
    clear_stain_store(stain_store);
    // Without a bound atlas the clear below would hit whatever framebuffer is current.
    if (stain_atlas_access.bind_atlas == nullptr || stain_atlas_access.bind_atlas() != 0)
        return;
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (stain_atlas_access.bind_window != nullptr)
        stain_atlas_access.bind_window();
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
}
