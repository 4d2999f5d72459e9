#pragma once
// Small float vector and 3 x 3 matrix helpers of the GLSL path (matrices row-major, vectors of three
// floats), and the min-heap that picks the nearest occluders. Outputs may alias inputs.

void normalise_in_place(float v[3]);                          // a zero vector stays zero
void normalised(const float v[3], float out[3]);              // zero stays zero
void mat_mul_vec(const float m[9], const float v[3], float out[3]);   // m v
void vec_mul_mat(const float v[3], const float m[9], float out[3]);   // the row vector v times m
void mat_transpose_mul(const float a[9], const float b[9], float out[9]);  // transpose(b) a
void mat_scale(const float m[9], float s, float out[9]);
// v c + axis (axis . v)(1 - c) + (v x axis) s, for a unit axis and c, s the angle's cosine and sine.
void rotate_about_axis(const float v[3], const float axis[3], float c, float s, float out[3]);
// The same about w / |w| by the angle |w|; a zero w leaves v as it is.
void rotate_by_vector(const float v[3], const float w[3], float out[3]);
// Every column of m turned as rotate_about_axis turns a vector.
void rotate_matrix_about_axis(const float m[9], const float axis[3], float c, float s, float out[9]);
// In place about w / |w| by |w|; nothing when w is zero.
void rotate_matrix_by_vector(float m[9], const float w[3]);

float dot3(const float a[3], const float b[3]);
float length3(const float v[3]);
void cross3(const float a[3], const float b[3], float out[3]);

// A binary heap of (key, value) pairs, the smallest key on top. A push into a full heap is dropped.
constexpr int kMinHeapCapacity = 512;
struct MinHeap {
    int count = 0;
    float key[kMinHeapCapacity] = {};
    int value[kMinHeapCapacity] = {};
};
void min_heap_push(MinHeap& heap, float key, int value);
// The value of the smallest key, removed; an empty heap gives the first slot's value.
int min_heap_pop(MinHeap& heap);
