#pragma once
// Blood stains on the GLSL path's floor. Each floor cell of 0.24 x 0.24 units that blood touched owns a
// slot of 32 x 32 texels in a 2048 x 2048 atlas (the stain render target); every new splat is queued as
// atlas triangles (StainSplatVertex) that the floor pass adds into the slot, and the floor shows each
// touched cell as a quad textured from its slot (StainPatchVertex). The store lives from one clear to the
// next (new match, replay start, console and network resets).
#include <cstdint>
#include <map>
#include <vector>

struct RandomGenerator;

constexpr float kStainCellSize = 0.24f;
constexpr int kStainSlotCount = 4096;    // slots 1..4095 are handed out
constexpr int kStainSlotsPerRow = 64;
constexpr float kStainSlotSize = 1.0f / 64.0f;  // atlas units

struct StainSlot {
    float u, v;              // lower corner in the atlas, 0..1
    std::uint32_t colour;    // bytes red, green, blue, 0 of the last splat that touched the slot
};

struct StainCell {
    int slot;
    int ix, iy;
};

// 36 bytes: atlas position in clip coordinates (-1..1) and 0.5; the splat direction; the splat-local
// coordinates (the world offset from the splat's centre divided by its half size) and 0.03.
struct StainSplatVertex {
    float position[3];
    float direction[3];
    float local[3];
};

// Floor position, the slot's colour bytes, the atlas texture coordinate (24 bytes; draw with its sizeof).
struct StainPatchVertex {
    float position[3];
    std::uint8_t colour[4];
    float texcoord[2];
};
static_assert(sizeof(StainSplatVertex) == 36 && sizeof(StainPatchVertex) == 24, "the stain passes read these layouts");

struct StainStore {
    StainStore();  // the slot grid filled, nothing stained
    StainSlot slots[kStainSlotCount];
    std::map<std::uint32_t, StainCell> cells;  // by cell key
    int slot_count = 0;                        // the last slot handed out
    std::vector<StainSplatVertex> splats;      // waiting to be added to the atlas
    std::vector<StainPatchVertex> patches;     // six per cell, in key order
};

extern StainStore stain_store;  // the program's one store

// The key of cell (ix, iy): ((ix + 0x4000) AND 0xFFFF) OR ((iy + 0x4000) shifted left by 16).
std::uint32_t stain_cell_key(int ix, int iy);
// The cell index of a world coordinate: floor(x / 0.24).
int stain_cell_index(float x);
// Colour bytes of a splat colour: each channel times 255, truncated, kept within 0..255.
std::uint32_t stain_colour_word(const float colour[3]);

// Fills the slot grid: slot n at u = (n mod 64) / 64, v rising by 1/64 after each row; prints
// "init_floor_patches bug" when the last row does not end at v = 1.
void init_floor_patches(StainStore& store);
void init_floor_patches();

// Empties the cells, the queued splats and the patches and starts handing out slots from 1 again.
void clear_stain_store(StainStore& store);

// One splat of half size size * 1.3 around pos (x, y used), stretched across direction: queued into the
// slot of every cell it covers (a new cell takes the next slot; after slot 4,095 the count starts at 1
// again with "Floor patch buffer overflow"). A new cell rebuilds the floor patches. A position that is
// not finite, or farther than a million units, is ignored.
void add_stain_splat(StainStore& store, const float pos[3], const float direction[3], float size,
                     const float colour[3]);
// The splats of a drop of blood landing at pos with its velocity and radius: one along the velocity
// (velocity x 0.2, at most 2 long) and eight smaller ones scattered by rng (two values each).
struct StainSplat {
    float pos[3];
    float direction[3];
    float size;
};
constexpr int kSplatsPerDrop = 9;
void blood_splat_list(RandomGenerator& rng, const float pos[3], const float velocity[3], float size,
                      StainSplat out[kSplatsPerDrop]);
// Adds the splats of blood_splat_list.
void add_blood_splat(StainStore& store, RandomGenerator& rng, const float pos[3], const float velocity[3],
                     float size, const float colour[3]);
// The floor quads of every cell in key order, textured from its slot inset by one texel.
void rebuild_stain_patches(StainStore& store);

// The program's calls: the blood drops call add_blood_splat when a drop's contact is reported; it adds
// to stain_store with the program's one random_generator, and only while the option bloodstains is on
// and the shader path is active.
void add_blood_splat(const float pos[3], const float velocity[3], float size, const float colour[3]);

// Where the stain atlas is: filled by the shader path when its render targets exist.
struct StainAtlasAccess {
    int (*bind_atlas)();    // binds the atlas target; 0, or 1 when it does not exist
    void (*bind_window)();  // back to the window framebuffer and viewport
};
extern StainAtlasAccess stain_atlas_access;

// Only while the option shaders is on: empties stain_store, clears the atlas to (0, 0, 0, 0) and returns
// to the window, leaving the clear colour at (1, 1, 1, 0). At the shader path's start, every new match
// and replay start, and the console's clearblood.
void clear_blood_stains();
