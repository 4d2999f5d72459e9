#pragma once

// Vector arithmetic on the physics engine's doubles (3-vectors and 3 x 4 rotation rows) and the
// renderer's float Vec3f. The double functions that return a pointer return static storage that
// the next call overwrites (main thread only).

double vec_length3(double x, double y, double z);
double vec_length(const double* v);
double vec_length_sq(const double* v);
// v / |v|; a zero vector gives (0, 0, 0).
const double* vec_normalized(const double* v);
// a - b, in the result shared with vec_distance_min5.
const double* vec_sub(const double* a, const double* b);
// |a - b|, or 0 when that is below 5; leaves a - b in the shared result.
double vec_distance_min5(const double* a, const double* b);

// Three rows of four: out = A * B for the rotation, with A's fourth column added as translation.
void compose_transform(const double* A, const double* B, double* out);
// Turns point about the vertical axis through pivot by angle (radians, counter-clockwise from above).
void rotate_about_point_z(const double* pivot, const double* point, double* out, double angle);

struct Vec3f {
    float x = 0, y = 0, z = 0;

    // Divides by the length; a length of exactly 0 or 1 leaves the vector as it is.
    void normalize();
    Vec3f normalized() const;
    Vec3f cross(const Vec3f& b) const;
    Vec3f operator-(const Vec3f& b) const;
    Vec3f operator*(float s) const;
    // The normalised vector mapped to the colour range: n * 0.5 + 0.5.
    Vec3f range_compressed() const;
    void range_compress();
};
