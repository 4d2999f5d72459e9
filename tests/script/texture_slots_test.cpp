// The script texture slots with a loader that counts what it makes, so the slot rules run headless.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "script/texture_slots.h"

namespace {

// Tests hand its address out as a Texture pointer, so nothing may use that pointer as a real
// texture; path_of casts it back to learn which path a slot holds.
struct FakeTexture {
    std::string path;
};
// Paths in the order the loader was asked for them. With live, the textures made and not yet
// deleted, it shows whether a slot call reached the loader.
std::vector<std::string> loads;
int live = 0;

Texture* fake_load(const char* path)
{
    loads.push_back(path);
    ++live;
    return reinterpret_cast<Texture*>(new FakeTexture{path});
}
void fake_destroy(Texture* texture)
{
    --live;
    delete reinterpret_cast<FakeTexture*>(texture);
}
constexpr TextureLoader kFakeLoader{fake_load, fake_destroy};

std::string path_of(const Texture* texture) { return reinterpret_cast<const FakeTexture*>(texture)->path; }

class TextureSlotsTest : public testing::Test {
protected:
    // Both records are globals shared by the tests, so counts left by one test would spoil the
    // next without this reset.
    void SetUp() override
    {
        loads.clear();
        live = 0;
    }
};

TEST_F(TextureSlotsTest, TheSamePathGivesTheSameSlotAndOneTexture)
{
    TextureSlots slots(&kFakeLoader);
    // Slot 0 is an ordinary slot here. The repeated paths find their names again, so four calls
    // make two textures.
    EXPECT_EQ(slots.load("data/script/a.tga"), 0);
    EXPECT_EQ(slots.load("data/script/b.tga"), 1);
    EXPECT_EQ(slots.load("data/script/a.tga"), 0);
    EXPECT_EQ(slots.load("data/script/b.tga"), 1);
    EXPECT_EQ(loads.size(), 2u);
    EXPECT_EQ(path_of(slots.get(1)), "data/script/b.tga");
    EXPECT_EQ(slots.get(2), nullptr);
    EXPECT_EQ(slots.get(-1), nullptr);
    EXPECT_EQ(slots.get(128), nullptr);
}

TEST_F(TextureSlotsTest, AnUnloadedSlotIsTheNextOneTaken)
{
    TextureSlots slots(&kFakeLoader);
    // Slots 0 to 4 get t0 to t4. Unloading 3 leaves four live; "new" fills the gap, and t3, its
    // name forgotten, goes to slot 5, which makes six.
    for (int i = 0; i < 5; ++i) slots.load(("t" + std::to_string(i)).c_str());
    slots.unload(3);
    EXPECT_EQ(slots.get(3), nullptr);
    EXPECT_EQ(slots.name(3), "");
    EXPECT_EQ(live, 4);
    EXPECT_EQ(slots.load("new"), 3);
    EXPECT_EQ(slots.load("t3"), 5) << "the unloaded path is a new texture";
    // Numbers outside the table are ignored, so the live count stays at six.
    slots.unload(-1);
    slots.unload(128);
    EXPECT_EQ(live, 6);
}

TEST_F(TextureSlotsTest, AFullTableAnswersZeroAndSaysSo)
{
    TextureSlots slots(&kFakeLoader);
    for (int i = 0; i < TextureSlots::kSlotCount; ++i) ASSERT_EQ(slots.load(("t" + std::to_string(i)).c_str()), i);
    testing::internal::CaptureStderr();
    // Zero is also the slot of t0, so the message on stderr is what marks the table as full.
    EXPECT_EQ(slots.load("one too many"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Texture slots full\n");
    EXPECT_EQ(slots.load("t77"), 77) << "known paths still answer";
    EXPECT_EQ(live, TextureSlots::kSlotCount);
}

TEST_F(TextureSlotsTest, AVideoModeChangeKeepsTheNumbers)
{
    TextureSlots slots(&kFakeLoader);
    slots.load("a");
    slots.load("b");
    slots.load("c");
    slots.unload(1);
    // Deletes the textures but keeps the names. Slot 1 lost its name through unload, so it stays
    // empty across the reload and is free for "d" afterwards.
    slots.free_all();
    EXPECT_EQ(live, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(slots.get(i), nullptr);
    // While the graphics are down a known path still names its slot, and no new slot takes a name.
    EXPECT_EQ(slots.load("c"), 2);
    // Emptied so that the list compared below holds just what reload_all asks for, in slot order.
    loads.clear();
    slots.reload_all();
    EXPECT_EQ(loads, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(path_of(slots.get(0)), "a");
    EXPECT_EQ(slots.get(1), nullptr);
    EXPECT_EQ(path_of(slots.get(2)), "c");
    EXPECT_EQ(slots.load("a"), 0);
    EXPECT_EQ(slots.load("d"), 1);
}

TEST_F(TextureSlotsTest, LongPathsAreKeptWhole)
{
    TextureSlots slots(&kFakeLoader);
    // The two paths differ in their 301st character alone, so a name cut to a shorter buffer would
    // give both the same slot.
    std::string base(300, 'p');
    EXPECT_EQ(slots.load((base + "1").c_str()), 0);
    EXPECT_EQ(slots.load((base + "2").c_str()), 1);
    EXPECT_EQ(slots.load((base + "1").c_str()), 0);
}

TEST_F(TextureSlotsTest, AnEmptyPathLoadsNothing)
{
    TextureSlots slots(&kFakeLoader);
    testing::internal::CaptureStderr();
    EXPECT_EQ(slots.load(""), 0);
    EXPECT_EQ(slots.load(nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "TextureSlots::load: empty path\nTextureSlots::load: empty path\n");
    EXPECT_TRUE(loads.empty());
}

TEST_F(TextureSlotsTest, TheDestructorDeletesEveryTexture)
{
    {
        // The inner block ends the table's life before live is checked.
        TextureSlots slots(&kFakeLoader);
        slots.load("a");
        slots.load("b");
    }
    EXPECT_EQ(live, 0);
}

}  // namespace
