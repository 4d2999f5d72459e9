/*
 * Prepares rotations and mesh flags for the shape queue: it strips the padding from 3x4 rotations,
 * adds a joint's turns and encodes which textures are loaded.
 */
#include <cmath>

#include "render/shape_queue.h"
#include "render/texture.h"

namespace {

void multiply(const float a[9], const float b[9], float out[9])
{
    // The product is built in a local array because turn passes the same matrix as input and
    // output.
    float r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
    for (int i = 0; i < 9; ++i) out[i] = r[i];
}

// Turning a frame about one of its own axes multiplies by that axis rotation on the right.
void turn(float m[9], int axis, float degrees)
{
    if (degrees == 0.0f) return;
    const float a = degrees * 3.14159265358979f / 180.0f, c = std::cos(a), s = std::sin(a);
    float r[9];
    if (axis == 0) {
        const float rx[9] = {1, 0, 0, 0, c, -s, 0, s, c};
        for (int i = 0; i < 9; ++i) r[i] = rx[i];
    } else {
        const float ry[9] = {c, 0, s, 0, 1, 0, -s, 0, c};
        for (int i = 0; i < 9; ++i) r[i] = ry[i];
    }
    multiply(m, r, m);
}

}  // namespace

void rotation_3x3(const float rotation[12], float out[9])
{
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out[row * 3 + col] = rotation[row * 4 + col];
}

void joint_turned_rotation(const float rotation[12], float bx, float cy, float dz, float out[9])
{
    rotation_3x3(rotation, out);
    turn(out, 0, bx * 90.0f);
    // A cy of 1 turns by 180 degrees and a cy of -1 by 0. Zero is skipped because the formula
    // would give it 90. The turns go x, y, x, each about the already turned frame.
    if (cy != 0.0f) turn(out, 1, (cy + 1.0f) * 90.0f);
    turn(out, 0, -dz * 90.0f);
}

int joint_mesh_flags(const Texture* texture, const Texture* bump)
{
    const int base = texture != nullptr && texture->is_loaded() ? 264 : 257;
    return base | (bump != nullptr && bump->is_loaded() ? 8 : 1);
}
