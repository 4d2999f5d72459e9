/*
 * Tests the matrix product, inverse, transpose and object placement against a plain reference
 * product, identities and points worked out by hand. Two fixed matrices, one affine and one not,
 * feed most checks so that both kinds of input are covered.
 */
#include <gtest/gtest.h>

#include "render/matrix4.h"

namespace {

void expect_near(const Matrix4& a, const Matrix4& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

// Sums over k without shortcuts, as the reference for Matrix4::product. Element (row, col) goes to
// m[col * 4 + row], so each column is contiguous.
Matrix4 full_product(const Matrix4& a, const Matrix4& b)
{
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, col);
            r.m[col * 4 + row] = s;
        }
    return r;
}

// A rotation with the translation (1, -2, 3); its bottom row is 0, 0, 0, 1.
const Matrix4 kAffine(0.36f, 0.48f, -0.8f, 0, -0.8f, 0.6f, 0, 0, 0.48f, 0.64f, 0.6f, 0, 1, -2, 3, 1);
// The bottom row is 0.5, 0, 0.25, 1, so treating this matrix as affine would give wrong results.
const Matrix4 kProjective(2, 1, 0, 0.5f, 0, 3, 1, 0, 1, 0, 4, 0.25f, 2, 0, 1, 1);

TEST(Matrix4, ProductMatchesTheFullProductInEveryAffineCase)
{
    const Matrix4 pairs[][2] = {{kAffine, kAffine}, {kAffine, kProjective}, {kProjective, kAffine},
                                {kProjective, kProjective}, {Matrix4::identity(), kProjective}};
    for (const auto& p : pairs) expect_near(Matrix4::product(p[0], p[1]), full_product(p[0], p[1]));
    const Matrix4 both = Matrix4::product(kAffine, kAffine);
    EXPECT_EQ(both.m[3], 0.0f);
    EXPECT_EQ(both.m[7], 0.0f);
    EXPECT_EQ(both.m[11], 0.0f);
    EXPECT_EQ(both.m[15], 1.0f);
    expect_near(Matrix4::product(Matrix4::identity(), kProjective), kProjective, 0.0f);
}

TEST(Matrix4, InverseTimesMatrixIsIdentity)
{
    for (const Matrix4& a : {kAffine, kProjective}) {
        Matrix4 inv = a;
        inv.invert();
        expect_near(Matrix4::product(inv, a), Matrix4::identity());
        expect_near(Matrix4::product(a, inv), Matrix4::identity());
    }
}

TEST(Matrix4, InverseOfScalingAndSingularMatrices)
{
    const float s[3] = {2, 4, 0.5f}, inv_s[3] = {0.5f, 0.25f, 2};
    Matrix4 m = Matrix4::scaling(s);
    m.invert();
    expect_near(m, Matrix4::scaling(inv_s));

    // Elements 4 to 7 are one column; with it zero the determinant is 0, and invert() must then
    // yield exactly the identity.
    Matrix4 zero_column = kProjective;
    for (int i = 4; i < 8; ++i) zero_column.m[i] = 0;
    zero_column.invert();
    expect_near(zero_column, Matrix4::identity(), 0.0f);
}

TEST(Matrix4, ObjectMatrixPlacesPointsAndTransposeSwaps)
{
    const float rotation[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const float position[3] = {1, 2, 3}, origin[3] = {0, 0, 0};
    float out[3];
    Matrix4::object(rotation, position).transform_point(origin, out);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 3);

    // A quarter turn about z in the physics engine's row layout: x goes to y.
    const float turn[12] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    // The first column of turn is (0, 1, 0), which is where x must land; reading the rows as
    // columns would give (0, -1, 0).
    const float x_axis[3] = {1, 0, 0};
    Matrix4::object(turn, origin).transform_point(x_axis, out);
    EXPECT_NEAR(out[0], 0, 1e-6);
    EXPECT_NEAR(out[1], 1, 1e-6);

    Matrix4 t = kProjective;
    t.transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t.at(r, c), kProjective.at(c, r));
}

}  // namespace
