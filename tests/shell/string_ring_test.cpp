// The ring of 128 texts the command history and the download queue keep.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "shell/base/string_ring.h"

namespace {

// Counts back from the latest push, with 0 as the latest. The buffer starts uninitialised, so
// getNewest has to terminate it even when there is no such entry.
std::string newest(const StringRing& ring, int n)
{
    char text[STRING_RING_TEXT];
    ring.getNewest(text, sizeof text, n);
    return text;
}

// Counts forward from the oldest stored text, with 0 as the one that pop would give next.
std::string oldest(const StringRing& ring, int n)
{
    char text[STRING_RING_TEXT];
    ring.getOldest(text, sizeof text, n);
    return text;
}

TEST(StringRing, IndexesOfAFullAndAPartlyFilledRing)
{
    StringRing ring;
    for (int i = 1; i <= 130; ++i) ring.pushOverwrite(("line " + std::to_string(i)).c_str());
    EXPECT_EQ(ring.count, 128);
    // The positions also meet in an empty ring, so only count tells full from empty.
    EXPECT_EQ(ring.read, ring.write);
    struct Index {
        bool newest;
        int n;
        const char* text;
    };
    const Index indexes[] = {
        {false, 0, "line 3"},   {true, 0, "line 130"},  {false, 127, "line 130"}, {true, 127, "line 3"},
        {true, 500, "line 3"},  {false, 128, "line 3"}, {true, 1, "line 129"},    {false, -4, "line 3"},
    };
    for (const Index& i : indexes) EXPECT_EQ(i.newest ? newest(ring, i.n) : oldest(ring, i.n), i.text) << i.n;

    StringRing few;
    few.push("a");
    few.push("b");
    EXPECT_EQ(newest(few, 0), "b");
    EXPECT_EQ(newest(few, 1), "a");
    EXPECT_EQ(newest(few, 2), "") << "beyond the stored lines while not full";
    EXPECT_EQ(oldest(few, 5), "");
}

TEST(StringRing, PushOnAFullRingChangesNothing)
{
    StringRing ring;
    for (int i = 0; i < STRING_RING_SIZE; ++i) EXPECT_EQ(ring.push("x"), 0);
    // push returns 1 for a refused text and 0 for a stored one; pop uses the same values for an
    // empty ring and for success.
    EXPECT_EQ(ring.push("one too many"), 1);
    EXPECT_EQ(newest(ring, 0), "x");
    char text[STRING_RING_TEXT];
    for (int i = 0; i < STRING_RING_SIZE; ++i) EXPECT_EQ(ring.pop(text, sizeof text), 0);
    EXPECT_EQ(ring.pop(text, sizeof text), 1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(ring.count, 0);
    EXPECT_EQ(oldest(ring, 0), "") << "popped entries are emptied";
}

TEST(StringRing, TextsAreCutAt255Characters)
{
    StringRing ring;
    ring.push(std::string(400, 'k').c_str());
    EXPECT_EQ(newest(ring, 0), std::string(255, 'k'));
}

TEST(StringRing, PopGivesTheOldestAndEmptiesItsSlot)
{
    StringRing ring;
    char buffer[8];
    // The filler makes it visible if pop on an empty ring leaves the buffer unterminated.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(ring.pop(buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "");
    ring.push("first text");
    ring.push("second");
    EXPECT_EQ(newest(ring, 5), "") << "beyond the stored lines while not full";
    EXPECT_EQ(ring.pop(buffer, sizeof buffer), 0);
    // Seven characters and the terminator fill the eight bytes. The entry is removed whole, so the
    // part that was cut off is lost and the next pop gives the second text.
    EXPECT_STREQ(buffer, "first t") << "cut to the buffer, terminated";
    EXPECT_EQ(ring.entries[0][0], '\0');
    EXPECT_EQ(ring.count, 1);
    EXPECT_EQ(ring.pop(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "second");
    EXPECT_EQ(ring.count, 0);
    ring.push(std::string(300, 'x').c_str());
    EXPECT_EQ(oldest(ring, 0).size(), 255u);
}

TEST(StringRing, ClearEmptiesEverySlot)
{
    StringRing ring;
    // Going past the end of the ring moves the positions on and fills each slot, so clear has real
    // work to do in all of them.
    for (int i = 0; i < 130; ++i) ring.pushOverwrite("text");
    ring.clear();
    EXPECT_EQ(ring.count, 0);
    EXPECT_EQ(ring.read, 0);
    EXPECT_EQ(ring.write, 0);
    for (int n = 0; n < STRING_RING_SIZE; ++n) EXPECT_EQ(oldest(ring, n), "") << n;
}

}  // namespace
