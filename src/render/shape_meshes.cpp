/*
 * Computes shape data with plain functions that share no state: a sphere split from an
 * icosahedron, a disc test for texels, and the strips of the capsule's caps.
 */
#include "render/shape_meshes.h"

#include <cmath>

namespace {

// The squares of the two values add up to 1, so all twelve corners already lie on the unit sphere.
constexpr float kX = 0.525731f;
constexpr float kZ = 0.850651f;
constexpr float kIcoVertices[12][3] = {
    {-kX, 0, kZ}, {kX, 0, kZ},   {-kX, 0, -kZ}, {kX, 0, -kZ}, {0, kZ, kX},  {0, kZ, -kX},
    {0, -kZ, kX}, {0, -kZ, -kX}, {kZ, kX, 0},   {-kZ, kX, 0}, {kZ, -kX, 0}, {-kZ, -kX, 0},
};
constexpr int kIcoFaces[20][3] = {
    {0, 4, 1},  {0, 9, 4},  {9, 5, 4},  {4, 5, 8},  {4, 8, 1},  {8, 10, 1}, {8, 3, 10},
    {5, 3, 8},  {5, 2, 3},  {2, 7, 3},  {7, 10, 3}, {7, 6, 10}, {7, 11, 6}, {11, 0, 6},
    {0, 1, 6},  {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {9, 2, 5},  {7, 2, 11},
};

struct V3 {
    float x, y, z;
};

// Pushes the midpoint out to the unit sphere. Opposite points would give length 0, but
// neighbouring corners of the icosahedron never are.
V3 normalised_mid(const V3& a, const V3& b)
{
    V3 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
    const float l = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
    return {m.x / l, m.y / l, m.z / l};
}

void subdivide(const V3& a, const V3& b, const V3& c, int depth, std::vector<float>& out)
{
    // Depth counts the splits still to do, and each split makes four triangles: the 20 faces at
    // depth 2 give 20 * 16 = 320.
    if (depth == 0) {
        for (const V3* v : {&a, &b, &c}) {
            out.push_back(v->x);
            out.push_back(v->y);
            out.push_back(v->z);
        }
        return;
    }
    const V3 ab = normalised_mid(a, b), bc = normalised_mid(b, c), ca = normalised_mid(c, a);
    subdivide(a, ab, ca, depth - 1, out);
    subdivide(b, bc, ab, depth - 1, out);
    subdivide(c, ca, bc, depth - 1, out);
    subdivide(ab, bc, ca, depth - 1, out);
}

}  // namespace

std::vector<float> icosphere_triangles()
{
    std::vector<float> out;
    out.reserve(320 * 9);
    for (const auto& f : kIcoFaces) {
        // The table winds clockwise seen from outside; reversed it faces out.
        const float* a = kIcoVertices[f[2]];
        const float* b = kIcoVertices[f[1]];
        const float* c = kIcoVertices[f[0]];
        subdivide({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {c[0], c[1], c[2]}, 2, out);
    }
    return out;
}

bool spot_texel_inside(int row, int column)
{
    const int a = row - 63, c = column - 63;  // -63 .. 64
    // The centre lies between texels, as a and 1 - a give the same product. The outermost rows and
    // columns fall outside: a = 64 gives 64 * 63 = 4032, which is not below the limit.
    return a * (a - 1) + c * (c - 1) < 4032;
}

std::vector<CapsuleVertex> capsule_cap_strip(int band, bool top)
{
    const float pi = 3.14159265358979f;
    const float step = pi / 6.0f;  // 30 degrees of elevation
    // The band's edge nearer the pole comes first on the top cap and second on the bottom one, so both
    // caps wind counter-clockwise seen from outside.
    const float e_near = band * step, e_far = (band + 1) * step;
    const float s_near = top ? 0.2f - band / 15.0f : 0.8f + band / 15.0f;
    const float s_far = top ? 0.2f - (band + 1) / 15.0f : 0.8f + (band + 1) / 15.0f;
    std::vector<CapsuleVertex> strip;
    // The thirteenth pair returns to the first position but with t = 1 instead of 0, so the
    // texture closes without running backwards.
    for (int i = 0; i <= 12; ++i) {
        const float a = i * pi / 6.0f;
        const float t = i / 12.0f;
        auto vertex = [&](float e, float s) {
            const float z = top ? std::sin(e) : -std::sin(e);
            return CapsuleVertex{std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), z, s, t};
        };
        if (top) {
            strip.push_back(vertex(e_far, s_far));
            strip.push_back(vertex(e_near, s_near));
        } else {
            strip.push_back(vertex(e_near, s_near));
            strip.push_back(vertex(e_far, s_far));
        }
    }
    return strip;
}
