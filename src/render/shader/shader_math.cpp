/*
 * Plain vector and matrix arithmetic on caller-owned arrays, plus a binary heap kept in two
 * parallel arrays. Functions whose result elements depend on several inputs compute into a local
 * array and copy it out last, which is what lets an output be one of the inputs. The rotation
 * functions build on each other: a vector w is split into angle and unit axis, and a matrix is
 * turned column by column through the vector version.
 */
#include "render/shader/shader_math.h"

#include <cmath>
#include <utility>

float dot3(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

float length3(const float v[3]) { return std::sqrt(dot3(v, v)); }

void cross3(const float a[3], const float b[3], float out[3])
{
    const float r[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    for (int i = 0; i < 3; ++i) out[i] = r[i];
}

void normalise_in_place(float v[3])
{
    const float len = length3(v);
    // Only an exact zero is caught, to avoid dividing by it; a very short vector is still scaled
    // to unit length.
    if (len == 0.0f) return;
    for (int i = 0; i < 3; ++i) v[i] /= len;
}

void normalised(const float v[3], float out[3])
{
    for (int i = 0; i < 3; ++i) out[i] = v[i];
    normalise_in_place(out);
}

void mat_mul_vec(const float m[9], const float v[3], float out[3])
{
    const float r[3] = {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
                        m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
    for (int i = 0; i < 3; ++i) out[i] = r[i];
}

void vec_mul_mat(const float v[3], const float m[9], float out[3])
{
    const float r[3] = {v[0] * m[0] + v[1] * m[3] + v[2] * m[6], v[0] * m[1] + v[1] * m[4] + v[2] * m[7],
                        v[0] * m[2] + v[1] * m[5] + v[2] * m[8]};
    for (int i = 0; i < 3; ++i) out[i] = r[i];
}

void mat_transpose_mul(const float a[9], const float b[9], float out[9])
{
    float r[9];
    // Sums down the columns of both matrices, which transposes b without a copy: element 1 of the
    // result is b[0] * a[1] + b[3] * a[4] + b[6] * a[7].
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i * 3 + j] = b[i] * a[j] + b[3 + i] * a[3 + j] + b[6 + i] * a[6 + j];
    for (int i = 0; i < 9; ++i) out[i] = r[i];
}

void mat_scale(const float m[9], float s, float out[9])
{
    for (int i = 0; i < 9; ++i) out[i] = m[i] * s;
}

void rotate_about_axis(const float v[3], const float axis[3], float c, float s, float out[3])
{
    float across[3];
    // The order v x axis sets the sense of the turn: (1, 0, 0) about (0, 0, 1) with c = 0 and s =
    // 1 becomes (0, -1, 0), clockwise when seen from the tip of the axis.
    cross3(v, axis, across);
    const float along = dot3(axis, v) * (1.0f - c);
    float r[3];
    for (int i = 0; i < 3; ++i) r[i] = v[i] * c + axis[i] * along + across[i] * s;
    for (int i = 0; i < 3; ++i) out[i] = r[i];
}

void rotate_by_vector(const float v[3], const float w[3], float out[3])
{
    const float angle = length3(w);
    if (angle == 0.0f) {
        for (int i = 0; i < 3; ++i) out[i] = v[i];
        return;
    }
    const float axis[3] = {w[0] / angle, w[1] / angle, w[2] / angle};
    rotate_about_axis(v, axis, std::cos(angle), std::sin(angle), out);
}

void rotate_matrix_about_axis(const float m[9], const float axis[3], float c, float s, float out[9])
{
    // rotate_matrix_by_vector passes the same array as m and out, so writing a turned column
    // straight to out would spoil nothing only by luck of order; the local copy keeps m whole
    // until the end.
    float r[9];
    for (int col = 0; col < 3; ++col) {
        const float column[3] = {m[col], m[3 + col], m[6 + col]};
        float turned[3];
        rotate_about_axis(column, axis, c, s, turned);
        for (int row = 0; row < 3; ++row) r[row * 3 + col] = turned[row];
    }
    for (int i = 0; i < 9; ++i) out[i] = r[i];
}

void rotate_matrix_by_vector(float m[9], const float w[3])
{
    const float angle = length3(w);
    if (angle == 0.0f) return;
    const float axis[3] = {w[0] / angle, w[1] / angle, w[2] / angle};
    rotate_matrix_about_axis(m, axis, std::cos(angle), std::sin(angle), m);
}

// The new pair starts in the last slot and climbs while its key is smaller than its parent's.
// Pushing 1 onto the keys 2, 5, 3 puts it in slot 3, swaps it with the 5 in slot 1, then with the
// 2 in slot 0, giving 1, 2, 3, 5.
void min_heap_push(MinHeap& heap, float key, int value)
{
    if (heap.count >= kMinHeapCapacity) return;
    int i = heap.count++;
    heap.key[i] = key;
    heap.value[i] = value;
    while (i > 0) {
        const int parent = (i - 1) / 2;
        if (heap.key[parent] <= heap.key[i]) break;
        std::swap(heap.key[parent], heap.key[i]);
        std::swap(heap.value[parent], heap.value[i]);
        i = parent;
    }
}

int min_heap_pop(MinHeap& heap)
{
    const int top = heap.value[0];
    if (heap.count <= 0) return top;
    --heap.count;
    // The last pair fills the hole at the root and sinks towards the smaller child. Popping from
    // 1, 2, 3, 5 moves 5 to the root and swaps it with 2, leaving 2, 5, 3.
    heap.key[0] = heap.key[heap.count];
    heap.value[0] = heap.value[heap.count];
    int i = 0;
    for (;;) {
        const int left = 2 * i + 1, right = left + 1;
        int smallest = i;
        if (left < heap.count && heap.key[left] < heap.key[smallest]) smallest = left;
        if (right < heap.count && heap.key[right] < heap.key[smallest]) smallest = right;
        if (smallest == i) break;
        std::swap(heap.key[smallest], heap.key[i]);
        std::swap(heap.value[smallest], heap.value[i]);
        i = smallest;
    }
    return top;
}
