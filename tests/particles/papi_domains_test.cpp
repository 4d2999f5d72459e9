/*
 * Checks the shapes that particles are born in and tested against: box, sphere, point and plane.
 * Each shape answers two questions, whether it contains a position and what random point it gives,
 * and the tests hold the two together. Random draws come from std::rand, so tests seed it first
 * and then either replay the draws or check the spread of many points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "particles/papi_domains.h"
#include "particles/papi_errors.h"

using namespace PAPI;

namespace {

// Takes one number from std::rand and maps it to 0 to 1, both ends included. Dividing in double
// before narrowing matters for matching the box's results.
float next_fraction() { return static_cast<float>(static_cast<double>(std::rand()) / RAND_MAX); }

// Each axis is sorted by itself, so the corners may be any two opposite ones: x arrives as 1 and
// 0, y as 0 and 2.
TEST(Domains, BoxPutsItsCornersInOrder)
{
    const PDBox box(pVec(1, 0, 5), pVec(0, 2, 3));
    EXPECT_EQ(box.minimum, pVec(0, 0, 3));
    EXPECT_EQ(box.maximum, pVec(1, 2, 5));
    EXPECT_EQ(box.extent, pVec(1, 2, 2));
    EXPECT_TRUE(box.contains(pVec(0, 0, 3)));  // bounds included
    EXPECT_TRUE(box.contains(pVec(1, 2, 5)));
    EXPECT_FALSE(box.contains(pVec(1, 2, 5.001f)));
    EXPECT_FALSE(box.contains(pVec(-0.001f, 1, 4)));
}

// A seeded run repeats only if the order of draws is kept. The axes have different ranges, so
// exchanged fractions would show.
TEST(Domains, BoxDrawsItsFractionsForZThenYThenX)
{
    const PDBox box(pVec(-1, 10, 100), pVec(1, 20, 200));
    std::srand(1234);
    // Declarators in one declaration are initialised from left to right, which fixes z, y, x;
    // function arguments would give no such order.
    const float fz = next_fraction(), fy = next_fraction(), fx = next_fraction();
    std::srand(1234);
    const pVec p = box.random_point();
    EXPECT_FLOAT_EQ(p.x, -1 + 2 * fx);
    EXPECT_FLOAT_EQ(p.y, 10 + 10 * fy);
    EXPECT_FLOAT_EQ(p.z, 100 + 100 * fz);
}

TEST(Domains, BoxPointsStayInsideAndAFlatBoxGivesItsPoint)
{
    std::srand(5);
    const PDBox box(pVec(-3, -2, -1), pVec(3, 2, 1));
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(box.contains(box.random_point())) << i;
    // With an extent of 0 the fraction has no effect, so exact comparison is right.
    const PDBox flat(pVec(4, 5, 6), pVec(4, 5, 6));
    for (int i = 0; i < 10; ++i) EXPECT_EQ(flat.random_point(), pVec(4, 5, 6));
}

TEST(Domains, ThinSphereGeneratesPointsOnItsSurface)
{
    std::srand(77);
    const pVec c(1, -2, 3);
    // Equal radii make the sphere thin, and its points then lie at exactly that radius apart from
    // float rounding.
    const PDSphere sphere(c, 2.5f, 2.5f);
    EXPECT_TRUE(sphere.thin);
    for (int i = 0; i < 2000; ++i) ASSERT_NEAR((sphere.random_point() - c).length(), 2.5f, 1e-5f) << i;
}

TEST(Domains, SolidSphereSpreadsPointsEvenlyInRadius)
{
    std::srand(99);
    const PDSphere sphere(pVec(0, 0, 0), 0.0f, 4.0f);  // radii in any order
    EXPECT_EQ(sphere.outer, 4.0f);
    EXPECT_EQ(sphere.inner, 0.0f);
    const int n = 20000;
    int bins[4] = {};
    pVec mean_direction;
    for (int i = 0; i < n; ++i) {
        const pVec p = sphere.random_point();
        const float r = p.length();
        ASSERT_LE(r, 4.0f + 1e-5f);
        // A length that rounds to 4 or just above would index past the array; min puts it in the
        // last bin.
        ++bins[std::min(3, static_cast<int>(r))];
        // A point at the centre has no direction, and dividing by its length would spoil the sum.
        if (r > 0) mean_direction += p * (1.0f / r);
    }
    // Uniform in radius (not in volume): each unit of radius holds a quarter of the points.
    for (int b : bins) EXPECT_NEAR(b / static_cast<double>(n), 0.25, 0.02);
    // Directions are spread over the whole sphere.
    EXPECT_LT((mean_direction * (1.0f / n)).length(), 0.03f);
}

TEST(Domains, ShellPointsLieBetweenTheRadiiAndContainsIncludesBoth)
{
    std::srand(3);
    const PDSphere shell(pVec(0, 0, 1), 2.0f, 1.0f);
    for (int i = 0; i < 2000; ++i) {
        const float r = (shell.random_point() - pVec(0, 0, 1)).length();
        ASSERT_GE(r, 1.0f - 1e-5f);
        ASSERT_LE(r, 2.0f + 1e-5f);
    }
    EXPECT_TRUE(shell.contains(pVec(0, 0, 2)));   // on the inner radius
    EXPECT_TRUE(shell.contains(pVec(2, 0, 1)));   // on the outer radius
    // This point is 0.5 from the centre, inside the hollow; the next one is 2.5 away, outside the
    // shell.
    EXPECT_FALSE(shell.contains(pVec(0, 0, 1.5f)));
    EXPECT_FALSE(shell.contains(pVec(0, 0, 3.5f)));
}

TEST(Domains, SphereRefusesANegativeRadius)
{
    // Either radius alone is enough to be refused, whichever position it is in.
    for (const auto& radii : {std::pair{-1.0f, 2.0f}, std::pair{2.0f, -0.5f}}) {
        try {
            PDSphere bad(pVec(0, 0, 0), radii.first, radii.second);
            ADD_FAILURE() << "no throw";
        } catch (const PErrInvalidValue& e) {
            EXPECT_STREQ(e.what(), "Can't have negative radius.");
        }
    }
}

TEST(Domains, PointContainsOnlyItselfExactly)
{
    const PDPoint point(pVec(0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(point.contains(pVec(0.1f, 0.2f, 0.3f)));
    // nextafter gives the adjacent float, so this shows that the comparison has no tolerance.
    EXPECT_FALSE(point.contains(pVec(std::nextafter(0.1f, 1.0f), 0.2f, 0.3f)));
    EXPECT_EQ(point.random_point(), pVec(0.1f, 0.2f, 0.3f));
}

// A position is inside when its offset from the plane's point, taken along the normal, is not
// negative. Turning the normal over swaps the sides, as the raised plane shows: height 1 is inside
// and height 3 is not.
TEST(Domains, PlaneHoldsTheSideItsNormalPointsToAndItself)
{
    const PDPlane floor(pVec(0, 0, 0), pVec(0, 0, 5));  // normalised on construction
    EXPECT_FLOAT_EQ(floor.n.z, 1.0f);
    EXPECT_TRUE(floor.contains(pVec(3, 4, 0)));
    EXPECT_TRUE(floor.contains(pVec(0, 0, 0.5f)));
    EXPECT_FALSE(floor.contains(pVec(0, 0, -0.001f)));
    const PDPlane raised(pVec(1, 1, 2), pVec(0, 0, -1));
    EXPECT_TRUE(raised.contains(pVec(0, 0, 1)));
    EXPECT_FALSE(raised.contains(pVec(0, 0, 3)));
    EXPECT_EQ(raised.random_point(), pVec(1, 1, 2));
}

TEST(Domains, CopiesAreIndependentDomainsOfTheSameKind)
{
    const PDBox box(pVec(0, 0, 0), pVec(1, 1, 1));
    std::unique_ptr<pDomain> copy = box.copy();
    // The cast succeeds only if the copy kept its concrete type behind the base pointer.
    ASSERT_NE(dynamic_cast<PDBox*>(copy.get()), nullptr);
    EXPECT_TRUE(copy->contains(pVec(0.5f, 0.5f, 0.5f)));
    EXPECT_FALSE(copy->contains(pVec(1.5f, 0.5f, 0.5f)));
    const PDSphere sphere(pVec(1, 1, 1), 1.0f);
    // The temporary unique_ptr lives until the end of the full expression, so the pointer is still
    // valid when it is tested.
    EXPECT_NE(dynamic_cast<PDSphere*>(sphere.copy().get()), nullptr);
}

}  // namespace
