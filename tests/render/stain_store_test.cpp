/*
 * Checks how splats become geometry for a stain atlas and for the floor. A splat is cut along a
 * floor grid of 0.24 unit cells, and a cell touched for the first time takes the next slot of a 64
 * by 64 atlas. Each cut part adds six vertices placed in the atlas, while the patch list holds six
 * floor vertices for each cell. Slot numbers follow the order in which cells are first touched, so
 * the expected numbers in a test depend on the calls before them. The last tests cover the step
 * before, where one blood drop is spread into a fixed number of splats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "render/random_generator.h"
#include "render/shader/stain_store.h"

namespace {

constexpr float kRed[3] = {0.6f, 0.0f, 0.0f};
constexpr float kNoDirection[3] = {0.0f, 0.0f, 0.0f};

std::unique_ptr<StainStore> fresh_store() { return std::make_unique<StainStore>(); }

TEST(StainCells, KeysAndIndicesAsTheFloorGridNumbersThem)
{
    struct Key {
        int ix, iy;
        std::uint32_t key;
    };
    // Each index is shifted by 0x4000, with y in the high half and x in the low half: (5, 7) gives
    // 0x4007 and 0x4005. For x = 0xC000 the sum 0x10000 wraps to 0 and does not carry into y.
    const Key keys[] = {
        {0, 0, 0x40004000u},      {-1, 0, 0x40003FFFu},      {0, -1, 0x3FFF4000u},  {5, 7, 0x40074005u},
        {-0x4000, -0x4000, 0u},   {0xC000, 0, 0x40000000u},  // x wraps in its 16 bits
        {0, -0x4001, 0xFFFF4000u},                           // y keeps its high bits
    };
    for (const Key& k : keys)
        EXPECT_EQ(stain_cell_key(k.ix, k.iy), k.key) << k.ix << "," << k.iy;
    struct Index {
        float x;
        int cell;
    };
    // The index rounds down, not towards zero: -0.01 is in cell -1. Truncation would merge the
    // cells on both sides of zero.
    const Index indices[] = {{0.0f, 0}, {0.23f, 0}, {0.24f, 1}, {0.5f, 2}, {-0.01f, -1}, {-0.24f, -1}, {-0.25f, -2}};
    for (const Index& i : indices)
        EXPECT_EQ(stain_cell_index(i.x), i.cell) << i.x;
}

TEST(StainCells, ColourWordKeepsEachChannelInItsByte)
{
    // Red is the lowest byte, then green and blue. 0.5 * 255 = 127.5 is cut to 127, which is 0x7F
    // in the second byte.
    const float plain[3] = {1.0f, 0.5f, 0.0f};
    EXPECT_EQ(stain_colour_word(plain), 0x00007FFFu);
    // Above 1 becomes 255; a negative value and not a number both become 0.
    const float wild[3] = {2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
    EXPECT_EQ(stain_colour_word(wild), 0x000000FFu) << "a glowing red stays red, nothing spills into green";
}

TEST(StainSlots, GridRowsOf64AndTheCounterWrapsAfter4095)
{
    auto store = fresh_store();
    testing::internal::CaptureStderr();
    init_floor_patches(*store);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(store->slots[1].u, 1.0f / 64.0f);
    // Slot n sits at column n % 64 and row n / 64, so slot 64 opens the second row and 4095 = 63 *
    // 64 + 63 is the last corner.
    EXPECT_EQ(store->slots[64].u, 0.0f);
    EXPECT_EQ(store->slots[64].v, 1.0f / 64.0f);
    EXPECT_NEAR(store->slots[4095].u, 63.0f / 64.0f, 1e-6f);
    EXPECT_NEAR(store->slots[4095].v, 63.0f / 64.0f, 1e-6f);

    struct Row {
        int count_before;
        int slot;
        const char* message;
    };
    // The counter is raised before the slot is taken, so the first cell gets slot 1. After 4095 it
    // goes back to 1, not 0, and reports the overflow once.
    const Row rows[] = {{0, 1, ""}, {17, 18, ""}, {4094, 4095, ""}, {4095, 1, "Floor patch buffer overflow\n"}};
    int column = 0;
    for (const Row& r : rows) {
        store->slot_count = r.count_before;
        // The middle of a cell with a small splat keeps the whole splat in one cell, so each row
        // takes exactly one slot.
        const float at[3] = {(column + 0.5f) * 0.24f, 0.12f, 0.0f};  // a new cell each row
        ++column;
        testing::internal::CaptureStderr();
        add_stain_splat(*store, at, kNoDirection, 0.01f, kRed);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), r.message) << r.count_before;
        EXPECT_EQ(store->slot_count, r.slot);
        EXPECT_EQ(store->cells.at(stain_cell_key(column - 1, 0)).slot, r.slot);
    }
    // An old cell keeps its slot and takes no new one.
    const float again[3] = {0.12f, 0.12f, 0.0f};
    // This point lies in the first row's cell. The key is found, so the counter stays at the 1
    // left by the wrap and there are still four cells.
    add_stain_splat(*store, again, kNoDirection, 0.01f, kRed);
    EXPECT_EQ(store->slot_count, 1);
    EXPECT_EQ(store->cells.size(), 4u);
}

TEST(StainSplats, ASplatOnACellBorderIsSplitBetweenTheTwoSlots)
{
    auto store = fresh_store();
    // x = 0.24 is the border of cells 0 and 1, and a half size of 0.05 reaches from 0.19 to 0.29,
    // so each cell gets one part of six vertices.
    const float at[3] = {0.24f, 0.12f, 0.0f};
    const float along[3] = {1.0f, 0.0f, 0.0f};
    add_stain_splat(*store, at, along, 0.05f / 1.3f, kRed);  // half size l = 0.05
    ASSERT_EQ(store->cells.size(), 2u);
    ASSERT_EQ(store->splats.size(), 12u);
    const int left = store->cells.at(stain_cell_key(0, 0)).slot, right = store->cells.at(stain_cell_key(1, 0)).slot;
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 2);
    // Scales floor units to atlas units, as a cell of 0.24 fills 1/64 of the atlas. The * 2 - 1
    // then maps 0..1 to the clip range -1..1: the left part starts at (0.015625 + 0.012370) * 2 -
    // 1 = -0.94401.
    const float k = 1.0f / (0.24f * 64.0f);
    const StainSplatVertex* a = &store->splats[0];  // the left cell's part: x 0.19 .. its edge
    EXPECT_NEAR(a[0].position[0], (1.0f / 64.0f + 0.19f * k) * 2.0f - 1.0f, 1e-5f);
    EXPECT_NEAR(a[1].position[0], (2.0f / 64.0f) * 2.0f - 1.0f, 1e-6f) << "clamped to the slot's own edge";
    EXPECT_NEAR(a[0].position[1], (0.07f * k) * 2.0f - 1.0f, 1e-5f);
    EXPECT_NEAR(a[2].position[1], (0.17f * k) * 2.0f - 1.0f, 1e-5f);
    EXPECT_EQ(a[0].position[2], 0.5f);
    // Splat-local coordinates: the world offset from the centre over the half size.
    EXPECT_NEAR(a[0].local[0], -1.0f, 1e-3f);
    EXPECT_NEAR(a[1].local[0], 0.0f, 1e-3f);
    EXPECT_NEAR(a[0].local[1], -1.0f, 1e-3f);
    EXPECT_NEAR(a[2].local[1], 1.0f, 1e-3f);
    EXPECT_EQ(a[0].local[2], 0.03f);
    EXPECT_EQ(a[0].direction[0], 1.0f);
    const StainSplatVertex* b = &store->splats[6];  // the right cell's part: its edge .. x 0.29
    EXPECT_NEAR(b[0].position[0], (2.0f / 64.0f) * 2.0f - 1.0f, 1e-6f);
    EXPECT_NEAR(b[1].position[0], (2.0f / 64.0f + 0.05f * k) * 2.0f - 1.0f, 1e-5f);
    EXPECT_NEAR(b[0].local[0], 0.0f, 1e-3f);
    EXPECT_NEAR(b[1].local[0], 1.0f, 1e-3f);
    // Triangle order of each part: (x0,y0) (x1,y0) (x1,y1) (x1,y1) (x0,y1) (x0,y0).
    EXPECT_EQ(b[2].position[0], b[3].position[0]);
    EXPECT_EQ(b[4].position[0], b[0].position[0]);
    EXPECT_EQ(b[5].position[1], b[0].position[1]);
}

TEST(StainSplats, PatchesCoverEveryCellInKeyOrderWithTheSlotColour)
{
    auto store = fresh_store();
    // The left cell is added second and gets slot 2, yet its key 0x40003FFF is below 0x40004000,
    // so its patch comes first. Patch order and slot order are independent.
    const float right[3] = {0.12f, 0.12f, 0.0f}, left[3] = {-0.12f, 0.12f, 0.0f};
    add_stain_splat(*store, right, kNoDirection, 0.01f, kRed);
    const float green[3] = {0.0f, 1.0f, 0.0f};
    add_stain_splat(*store, left, kNoDirection, 0.01f, green);
    ASSERT_EQ(store->patches.size(), 12u);
    const StainPatchVertex* p = store->patches.data();  // cell (-1, 0) has the smaller key
    EXPECT_NEAR(p[0].position[0], -0.24f, 1e-6f);
    EXPECT_EQ(p[0].position[1], 0.0f);
    EXPECT_NEAR(p[2].position[0], 0.0f, 1e-6f);
    EXPECT_NEAR(p[2].position[1], 0.24f, 1e-6f);
    EXPECT_EQ(p[0].position[2], 0.0f);
    EXPECT_EQ(p[0].colour[0], 0);
    EXPECT_EQ(p[0].colour[1], 255);
    // Its slot (2) inset by one texel of the atlas on every side.
    EXPECT_NEAR(p[0].texcoord[0], 2.0f / 64.0f + 1.0f / 2048.0f, 1e-7f);
    EXPECT_NEAR(p[2].texcoord[0], 3.0f / 64.0f - 1.0f / 2048.0f, 1e-7f);
    EXPECT_NEAR(p[2].texcoord[1], 1.0f / 64.0f - 1.0f / 2048.0f, 1e-7f);
    // 0.6 * 255 = 153. The second cell's patch starts at vertex 6, and the later green splat in
    // the other cell has not changed its colour.
    EXPECT_EQ(p[6].colour[0], 153) << "cell (0, 0) keeps the red of its own splat";
    EXPECT_NEAR(p[6].position[0], 0.0f, 1e-6f);

    // Clearing must also reset the counter, or the next cell would continue at slot 3.
    clear_stain_store(*store);
    EXPECT_TRUE(store->cells.empty() && store->splats.empty() && store->patches.empty());
    add_stain_splat(*store, right, kNoDirection, 0.01f, kRed);
    EXPECT_EQ(store->slot_count, 1) << "slots are handed out from 1 again";
}

TEST(StainSplats, PositionsThePhysicsCannotMeanAreIgnored)
{
    auto store = fresh_store();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The last point is finite but too far out: 2e6 / 0.24 is about 8.3 million cells, which the
    // 16 bits of x in the key cannot hold.
    const float bad[][3] = {{nan, 0, 0}, {0, std::numeric_limits<float>::infinity(), 0}, {2e6f, 0, 0}};
    for (const auto& at : bad)
        add_stain_splat(*store, at, kNoDirection, 0.01f, kRed);
    const float at[3] = {0, 0, 0};
    add_stain_splat(*store, at, kNoDirection, nan, kRed);
    // With the half size of 1.3 times the size, this would be 260 units wide, over a thousand
    // cells along each side.
    add_stain_splat(*store, at, kNoDirection, 100.0f, kRed);  // wider than the atlas has slots
    EXPECT_TRUE(store->cells.empty());
    EXPECT_TRUE(store->splats.empty());
}

// The splats of one drop from the program's seeds (17985, 21338), worked out apart from this code.
TEST(BloodSplats, OneDropFromTheFixedSeedsGivesTheGoldenSplats)
{
    struct Golden {
        float x, y, dx, dy, size;
    };
    // The first row is the drop itself. The other eight are a third of its size, and their
    // directions point away from its centre, each being the offset times about 29.1: 0.058566
    // gives 1.7048.
    const Golden golden[kSplatsPerDrop] = {
        {0.500000f, 0.300000f, 0.600000f, 0.200000f, 0.032980f},
        {0.558566f, 0.284157f, 1.704781f, -0.461173f, 0.010993f},
        {0.574787f, 0.301829f, 2.176956f, 0.053248f, 0.010993f},
        {0.561198f, 0.295782f, 1.781400f, -0.122784f, 0.010993f},
        {0.553870f, 0.333377f, 1.568070f, 0.971546f, 0.010993f},
        {0.523183f, 0.300215f, 0.674833f, 0.006266f, 0.010993f},
        {0.544036f, 0.325705f, 1.281811f, 0.748245f, 0.010993f},
        {0.513672f, 0.295080f, 0.397979f, -0.143219f, 0.010993f},
        {0.567296f, 0.295145f, 1.958898f, -0.141330f, 0.010993f},
    };
    // The size uses the full velocity, z included, although the directions stay flat: sqrt(14) *
    // 0.2 = 0.7483, then (0.7483 * 0.5 + 1) * 0.02 * 1.2 = 0.03298.
    const float pos[3] = {0.5f, 0.3f, 0.0f}, velocity[3] = {3.0f, 1.0f, -2.0f};
    RandomGenerator rng;
    StainSplat splats[kSplatsPerDrop];
    blood_splat_list(rng, pos, velocity, 0.02f, splats);
    for (int n = 0; n < kSplatsPerDrop; ++n) {
        const StainSplat& s = splats[n];
        EXPECT_NEAR(s.pos[0], golden[n].x, 2e-6f) << n;
        EXPECT_NEAR(s.pos[1], golden[n].y, 2e-6f) << n;
        EXPECT_EQ(s.pos[2], 0.0f);
        EXPECT_NEAR(s.direction[0], golden[n].dx, 2e-6f) << n;
        EXPECT_NEAR(s.direction[1], golden[n].dy, 2e-6f) << n;
        EXPECT_EQ(s.direction[2], 0.0f);
        EXPECT_NEAR(s.size, golden[n].size, 2e-6f) << n;
    }
    // A second generator starts from the same seeds, so it replays the drop. The equal next values
    // at the end show that storing a drop draws as many numbers as listing it.
    RandomGenerator same;
    auto store = fresh_store();
    add_blood_splat(*store, same, pos, velocity, 0.02f, kRed);
    EXPECT_EQ(store->cells.size(), 2u);     // cells (1, 1) and (2, 1)
    // Only the large splat crosses a border: its half size of about 0.043 spans x 0.457 to 0.543
    // over the line at 0.48. That makes 2 + 8 parts of six vertices.
    EXPECT_EQ(store->splats.size(), 60u);   // ten cell parts of the nine splats
    EXPECT_EQ(store->patches.size(), 12u);
    EXPECT_EQ(same.next(), rng.next()) << "sixteen values drawn per drop";
}

TEST(BloodSplats, AFastDropIsStretchedAtMostTwoUnitsOfVelocity)
{
    RandomGenerator rng;
    const float pos[3] = {0, 0, 0}, velocity[3] = {100.0f, 0.0f, 0.0f};
    StainSplat splats[kSplatsPerDrop];
    blood_splat_list(rng, pos, velocity, 0.02f, splats);
    // The velocity is scaled by 0.2 and then capped: 100 would give 20 and is held at 2. The size
    // below follows from the capped length, (1 + 1) * 0.024 = 0.048.
    EXPECT_NEAR(splats[0].direction[0], 2.0f, 1e-6f);
    EXPECT_NEAR(splats[0].size, (2.0f * 0.5f + 1.0f) * 0.02f * 1.2f, 1e-6f);
}

}  // namespace
