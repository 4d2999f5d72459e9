/*
 * Checks vector, matrix, rotation and heap helpers against small results worked out by hand.
 * Matrices are nine floats, row by row, and vector results go to the caller's array or over the
 * input. The tests share only constants and the comparing helper, so their order is free. Inside
 * the heap test the order counts, because one heap is emptied and then overfilled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/shader/shader_math.h"

namespace {

// The length of want decides how many floats are read, so got must hold at least that many.
void expect_vec(const float* got, std::vector<float> want, const char* what)
{
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " [" << i << "]";
}

const float kA[9] = {1, 2, 3, 4, 5, 6, 7, 8, 10};
const float kB[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // +90 degrees about z

TEST(ShaderMath, VectorAndMatrixHelpers)
{
    float v[3] = {3, 0, 4};
    normalise_in_place(v);
    expect_vec(v, {0.6f, 0, 0.8f}, "normalise");
    float zero[3] = {0, 0, 0}, out[9];
    normalise_in_place(zero);
    expect_vec(zero, {0, 0, 0}, "zero stays zero");
    normalised(zero, out);
    expect_vec(out, {0, 0, 0}, "normalised zero");
    const float x[3] = {1, 2, 3};
    mat_mul_vec(kA, x, out);
    expect_vec(out, {14, 32, 53}, "m v");
    // The vector is now a row: the first result is 1*1 + 2*4 + 3*7 = 30.
    vec_mul_mat(x, kA, out);
    expect_vec(out, {30, 36, 45}, "v m");
    // transpose(b) a: the rows of a turned back by b's rotation.
    mat_transpose_mul(kA, kB, out);
    expect_vec(out, {-4, -5, -6, 1, 2, 3, 7, 8, 10}, "transpose(b) a");
    float in_place[9];
    for (int i = 0; i < 9; ++i) in_place[i] = kA[i];
    mat_scale(in_place, 0.5f, in_place);
    expect_vec(in_place, {0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 5}, "scale in place");
}

TEST(ShaderMath, RotationsFollowTheirFormula)
{
    const float z[3] = {0, 0, 1}, xv[3] = {1, 0, 0};
    float out[3];
    // v c + axis (axis . v)(1 - c) + (v x axis) s: (1,0,0) x (0,0,1) = (0,-1,0).
    rotate_about_axis(xv, z, 0.0f, 1.0f, out);
    expect_vec(out, {0, -1, 0}, "quarter turn");
    const float w[3] = {0, 0, 3.14159265f / 2};
    rotate_by_vector(xv, w, out);
    expect_vec(out, {0, -1, 0}, "by vector");
    const float none[3] = {0, 0, 0};
    rotate_by_vector(xv, none, out);
    expect_vec(out, {1, 0, 0}, "zero vector");
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    rotate_matrix_by_vector(m, w);
    expect_vec(m, {0, 1, 0, -1, 0, 0, 0, 0, 1}, "matrix columns");
    float same[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    rotate_matrix_by_vector(same, none);
    expect_vec(same, {1, 2, 3, 4, 5, 6, 7, 8, 9}, "zero leaves the matrix");
}

TEST(ShaderMath, MinHeapGivesSmallestKeysFirst)
{
    MinHeap heap;
    EXPECT_EQ(min_heap_pop(heap), 0);  // empty: the first slot
    const float keys[] = {5, 1, 4, 1.5f, 9, 0.5f, 3};
    for (int i = 0; i < 7; ++i) min_heap_push(heap, keys[i], i);
    const int order[] = {5, 1, 3, 6, 2, 0, 4};
    for (int want : order) EXPECT_EQ(min_heap_pop(heap), want);
    // Also shows that the pop from the empty heap did not take the count below zero.
    EXPECT_EQ(heap.count, 0);
    // Keys fall as i rises, so the dropped pushes carry the smallest keys; a heap that replaced
    // entries would pop a later value.
    for (int i = 0; i < kMinHeapCapacity + 10; ++i) min_heap_push(heap, static_cast<float>(-i), i);
    EXPECT_EQ(heap.count, kMinHeapCapacity);  // the pushes into a full heap are dropped
    EXPECT_EQ(min_heap_pop(heap), kMinHeapCapacity - 1);
}

}  // namespace
