// The download queue's ring of 128 texts.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "online/web/string_ring.h"

namespace {

// Checks the order and limits of the ring, reading single lines through two helpers that count
// from the newest or from the oldest end. The tests fill it past its limit with push, which
// refuses, and pushOverwrite, which discards, then empty it with pop while watching the count.
std::string newest(const online::StringRing& ring, int n)
{
    char buffer[256];
    ring.getNewest(buffer, sizeof buffer, n);
    return buffer;
}

std::string oldest(const online::StringRing& ring, int n)
{
    char buffer[256];
    ring.getOldest(buffer, sizeof buffer, n);
    return buffer;
}

TEST(StringRing, PushStopsWhenFullPushOverwriteDropsTheOldest)
{
    online::StringRing ring;
    for (int i = 1; i <= 128; ++i) ASSERT_EQ(ring.push(("line " + std::to_string(i)).c_str()), 0);
    EXPECT_EQ(ring.push("line 129"), 1);
    EXPECT_EQ(ring.count, 128);
    EXPECT_EQ(newest(ring, 0), "line 128");

    online::StringRing history;
    for (int i = 1; i <= 130; ++i) history.pushOverwrite(("line " + std::to_string(i)).c_str());
    EXPECT_EQ(history.count, 128);
    EXPECT_EQ(oldest(history, 0), "line 3");
    EXPECT_EQ(newest(history, 0), "line 130");
    EXPECT_EQ(oldest(history, 127), "line 130");
    EXPECT_EQ(newest(history, 500), newest(history, 127)) << "above 127 reads as 127";
    EXPECT_EQ(oldest(history, 500), "line 3") << "above 127 reads as 0";
}

TEST(StringRing, PopGivesTheOldestAndEmptiesItsSlot)
{
    online::StringRing ring;
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(ring.pop(buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "");
    ring.push("first text");
    ring.push("second");
    EXPECT_EQ(newest(ring, 5), "") << "beyond the stored lines while not full";
    // The 8-byte buffer takes 7 letters and the terminator. The entry is still removed whole: the
    // next pop gives "second", not the rest of the first text.
    EXPECT_EQ(ring.pop(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "first t") << "cut to the buffer, terminated";
    EXPECT_EQ(ring.entries[0][0], '\0');
    EXPECT_EQ(ring.count, 1);
    EXPECT_EQ(ring.pop(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "second");
    EXPECT_EQ(ring.count, 0);
    ring.push(std::string(300, 'x').c_str());
    EXPECT_EQ(oldest(ring, 0).size(), 255u);
}

}  // namespace
