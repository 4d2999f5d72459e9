/*
 * Checks the double-array vector helpers, the composing of 3x4 transforms, rotation about a z axis
 * and the Vec3f type with numbers small enough to work out by hand. Two groups are parameterised:
 * a case struct feeds the fixture, and its PrintTo gives a failing case a readable name. Some
 * array helpers return a pointer to a result instead of filling an output, so the tests read it
 * before they call the helper again.
 */
#include "shell/base/vector_math.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

TEST(VecDouble, Lengths)
{
    const double v[3] = {3, 4, 12};
    // 9 + 16 = 25 gives 5, and with the 144 of the third component 169 gives 13.
    EXPECT_DOUBLE_EQ(vec_length3(3, 4, 0), 5.0);
    EXPECT_DOUBLE_EQ(vec_length(v), 13.0);
    EXPECT_DOUBLE_EQ(vec_length_sq(v), 169.0);
    const double* n = vec_normalized(v);
    EXPECT_DOUBLE_EQ(n[0], 3.0 / 13);
    EXPECT_DOUBLE_EQ(n[2], 12.0 / 13);
    const double zero[3] = {0, 0, 0};
    // A zero vector has no direction; the component stays 0 instead of the NaN that 0/0 would
    // give.
    EXPECT_EQ(vec_normalized(zero)[0], 0.0);
}

struct DistanceCase {
    double dx;
    double expected;
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as
// DistanceCase.
static void PrintTo(const DistanceCase& c, std::ostream* os) { *os << "dx " << c.dx; }

class DistanceMin5 : public testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceMin5, BelowFiveIsZero)
{
    // The points differ along x only, so their distance is dx itself.
    const double a[3] = {1 + GetParam().dx, 2, 3};
    const double b[3] = {1, 2, 3};
    EXPECT_DOUBLE_EQ(vec_distance_min5(a, b), GetParam().expected);
    // The difference stays in the result vec_sub shares.
    const double* d = vec_sub(a, b);
    EXPECT_DOUBLE_EQ(d[0], GetParam().dx);
}

// 4.9 falls to 0 while exactly 5.0 is kept, so the limit itself counts as a distance.
INSTANTIATE_TEST_SUITE_P(Cases, DistanceMin5, testing::Values(
    DistanceCase{4.9, 0.0}, DistanceCase{5.0, 5.0}, DistanceCase{7.5, 7.5}, DistanceCase{0, 0}));

TEST(ComposeTransform, RotationAndTranslation)
{
    // A: quarter turn about z with translation (1, 2, 3); B: identity rotation with offset (1, 0, 0).
    const double A[12] = {0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3};
    // Three rows of four: the rotation in the first three columns, the translation at indexes 3, 7
    // and 11.
    const double B[12] = {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0};
    double out[12];
    compose_transform(A, B, out);
    // A turns B's offset (1, 0, 0) into (0, 1, 0) and adds (1, 2, 3), which gives (1, 3, 3).
    // Composed the other way round the translation would be (2, 2, 3).
    const double expected[12] = {0, -1, 0, 1, 1, 0, 0, 3, 0, 0, 1, 3};
    for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(out[i], expected[i]) << i;
}

// px and py are the point's offset from the pivot, ex and ey the offset expected after the turn.
struct RotateCase {
    double px, py;
    double angle;
    double ex, ey;
};

static void PrintTo(const RotateCase& c, std::ostream* os) { *os << "(" << c.px << ", " << c.py << ") by " << c.angle; }

class RotateAboutZ : public testing::TestWithParam<RotateCase> {};

TEST_P(RotateAboutZ, TurnsInPlane)
{
    const RotateCase& c = GetParam();
    // Away from the origin, so a rotation that ignored the pivot would show. The point's z of 7
    // differs from the pivot's and must come through unchanged.
    const double pivot[3] = {10, 20, 0};
    const double point[3] = {10 + c.px, 20 + c.py, 7};
    double out[3];
    rotate_about_point_z(pivot, point, out, c.angle);
    // The cosine of M_PI / 2 is not exactly 0 in doubles, so an exact comparison would fail.
    EXPECT_NEAR(out[0], 10 + c.ex, 1e-12);
    EXPECT_NEAR(out[1], 20 + c.ey, 1e-12);
    EXPECT_EQ(out[2], 7.0);
}

// Positive angles turn counterclockwise: (1, 0) goes to (0, 1). The last case sits on the pivot
// and stays there at any angle.
INSTANTIATE_TEST_SUITE_P(Cases, RotateAboutZ, testing::Values(
    RotateCase{1, 0, M_PI / 2, 0, 1},
    RotateCase{-1, 0, M_PI / 2, 0, -1},
    RotateCase{0, 1, M_PI / 2, -1, 0},
    RotateCase{0, -2, M_PI, 0, 2},
    RotateCase{-1, -1, M_PI, 1, 1},
    RotateCase{0, 0, 1.0, 0, 0}));

TEST(Vec3f, NormalizeKeepsZeroAndUnit)
{
    Vec3f zero{0, 0, 0};
    zero.normalize();
    EXPECT_EQ(zero.x, 0.0f);
    Vec3f unit{1, 0, 0};
    unit.normalize();
    EXPECT_EQ(unit.x, 1.0f);
    Vec3f v{3, 4, 0};
    // normalized returns a copy and leaves v at 3; normalize below changes v itself, to 3/5 and
    // 4/5.
    const Vec3f copy = v.normalized();
    EXPECT_FLOAT_EQ(copy.x, 0.6f);
    EXPECT_FLOAT_EQ(v.x, 3.0f);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
}

TEST(Vec3f, Arithmetic)
{
    const Vec3f x{1, 0, 0}, y{0, 1, 0};
    const Vec3f z = x.cross(y);
    EXPECT_FLOAT_EQ(z.z, 1.0f);
    EXPECT_FLOAT_EQ(z.x, 0.0f);
    const Vec3f d = Vec3f{5, 6, 7} - Vec3f{1, 2, 3};
    EXPECT_FLOAT_EQ(d.y, 4.0f);
    const Vec3f s = Vec3f{1, 2, 3} * 2.0f;
    EXPECT_FLOAT_EQ(s.z, 6.0f);
    // The components end between 0 and 1 with 0.5 as the middle: 0 becomes 0.5, 2 becomes 1, and
    // the -3 below becomes 0.
    const Vec3f c = Vec3f{0, 0, 2}.range_compressed();
    EXPECT_FLOAT_EQ(c.x, 0.5f);
    EXPECT_FLOAT_EQ(c.z, 1.0f);
    Vec3f in_place{0, -3, 0};
    in_place.range_compress();
    EXPECT_FLOAT_EQ(in_place.y, 0.0f);
}
