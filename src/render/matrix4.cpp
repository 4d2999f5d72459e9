/*
 * Builds, multiplies, inverts and transposes 4 x 4 matrices stored column by column, so element
 * (row, col) is m[col * 4 + row]. The factories return new values, while invert and transpose
 * rewrite the matrix they are called on. product asks is_affine about both operands to skip terms
 * known to be zero, and invert relies on minor3 for its cofactors.
 */
#include "render/matrix4.h"


Matrix4::Matrix4()
{
    *this = identity();
}

Matrix4::Matrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                 float m9, float m10, float m11, float m12, float m13, float m14, float m15)
    : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15}
{
}

Matrix4 Matrix4::identity()
{
    return Matrix4(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

Matrix4 Matrix4::scaling(const float v[3])
{
    Matrix4 s = identity();
    s.m[0] = v[0];
    s.m[5] = v[1];
    s.m[10] = v[2];
    return s;
}

Matrix4 Matrix4::object(const float r[12], const float p[3])
{
    // Each group of four arguments is one column. The source has four entries per row, so the
    // first column is r[0], r[4], r[8], and the entries r[3], r[7] and r[11] are left out.
    return Matrix4(r[0], r[4], r[8], 0, r[1], r[5], r[9], 0, r[2], r[6], r[10], 0, p[0], p[1], p[2], 1);
}

bool Matrix4::is_affine() const
{
    // The comparison is exact: a bottom row that is off by a rounding error counts as not affine,
    // and product then computes the terms in full.
    return m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
}

Matrix4 Matrix4::product(const Matrix4& a, const Matrix4& b)
{
    // The result is built apart from the operands, so a caller may assign it back to either of
    // them.
    Matrix4 r;
    const bool a_affine = a.is_affine();
    const bool b_affine = b.is_affine();
    // Affine operands have a known bottom row (0, 0, 0, 1): the terms it zeroes are left out.
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            if (a_affine && b_affine && row == 3) {
                r.m[col * 4 + row] = col == 3 ? 1.0f : 0.0f;
                continue;
            }
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                if (b_affine && k == 3 && col != 3) continue;  // b(3, col) is 0
                sum += a.at(row, k) * b.at(k, col);
            }
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

void Matrix4::transform_point(const float p[3], float out[3]) const
{
    // The input is copied first, so out may be the same array as p.
    const float x = p[0], y = p[1], z = p[2];
    out[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
    out[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
    out[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
}

namespace {
// Determinant of the 3 x 3 minor left when row `skip_row` and column `skip_col` are struck out.
float minor3(const Matrix4& a, int skip_row, int skip_col)
{
    int rows[3], cols[3];
    // Collects the three indices that stay: with skip_row 1, rows becomes 0, 2, 3.
    for (int i = 0, r = 0, c = 0; i < 4; ++i) {
        if (i != skip_row) rows[r++] = i;
        if (i != skip_col) cols[c++] = i;
    }
    auto e = [&](int r, int c) { return a.at(rows[r], cols[c]); };
    return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) - e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
           e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
}
}  // namespace

// Works out all sixteen cofactors before it writes to m, because each of them reads the original
// elements. For a scaling by 2, 4 and 5 the determinant is 40 and cofactor (0, 0) is 20, so m[0]
// becomes 0.5.
void Matrix4::invert()
{
    float cofactor[4][4];  // [row][column]
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const float sign = ((row + col) % 2 == 0) ? 1.0f : -1.0f;
            cofactor[row][col] = sign * minor3(*this, row, col);
        }
    }
    // Expansion along the first column.
    const float det = m[0] * cofactor[0][0] + m[1] * cofactor[1][0] + m[2] * cofactor[2][0] + m[3] * cofactor[3][0];
    // Only a determinant of exactly zero is treated as singular; a tiny one is still divided by.
    if (det == 0.0f) {
        *this = identity();
        return;
    }
    // Inverse = transposed cofactor matrix / det: element (row, col) = cofactor(col, row) / det.
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) m[col * 4 + row] = cofactor[col][row] / det;
    }
}

void Matrix4::transpose()
{
    for (int row = 0; row < 4; ++row) {
        // Starts beyond the diagonal so that each pair is swapped once; starting at 0 would swap
        // every pair back.
        for (int col = row + 1; col < 4; ++col) {
            float t = m[col * 4 + row];
            m[col * 4 + row] = m[row * 4 + col];
            m[row * 4 + col] = t;
        }
    }
}
