/*
 * Checks the generator's float stream against fixed numbers and against a second generator stepped
 * alongside it, so seed rules show up as equal streams.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "render/random_generator.h"

namespace {

// The test vector published with the algorithm: seeds 1802 and 9373, after 20,000 values the next six
// times 4096 * 4096 are exactly these.
TEST(RandomGenerator, ReproducesThePublishedReferenceValues)
{
    RandomGenerator gen(1802, 9373);
    for (int i = 0; i < 20000; ++i) gen.next();
    const double expected[6] = {6533892.0, 14220222.0, 7275067.0, 6172232.0, 8354498.0, 10633180.0};
    for (double want : expected) EXPECT_EQ(static_cast<double>(gen.next()) * 4096.0 * 4096.0, want);
}

TEST(RandomGenerator, InvalidSeedsUseTheFallbackPair)
{
    // Each pair has just one seed out of range, so either bad seed alone must replace both.
    const int bad[][2] = {{-1, 5}, {31329, 0}, {0, 30082}, {5, -7}};
    for (const auto& seeds : bad) {
        RandomGenerator a(seeds[0], seeds[1]);
        RandomGenerator b(1231, 7354);
        for (int i = 0; i < 50; ++i) ASSERT_EQ(a.next(), b.next()) << seeds[0] << " " << seeds[1];
    }
}

TEST(RandomGenerator, DefaultSeedsAndRangeOf24BitFractions)
{
    RandomGenerator a;
    RandomGenerator b(17985, 21338);
    for (int i = 0; i < 5000; ++i) {
        const float v = a.next();
        ASSERT_EQ(v, b.next());
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        // 16777216 is 2 to the 24th and the product is exact in double, so a whole result proves
        // the value is a multiple of 1/16777216.
        const double scaled = static_cast<double>(v) * 16777216.0;
        ASSERT_EQ(scaled, std::floor(scaled));
    }
}

}  // namespace
