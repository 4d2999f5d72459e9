/*
 * Computes lengths, differences and rotations on double arrays and float vectors. vec_sub and
 * vec_normalized write to two separate static arrays, so a difference can be passed straight on to
 * be normalized, but an earlier result of the same function is lost. The transform functions write
 * to the caller's array and allow it to be one of the inputs.
 */
#include "shell/base/vector_math.h"

#include <cmath>

namespace {
double shared_difference[3];
double normalized_result[3];
}  // namespace

double vec_length3(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

double vec_length(const double* v) { return vec_length3(v[0], v[1], v[2]); }

double vec_length_sq(const double* v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }

const double* vec_normalized(const double* v)
{
    const double length = vec_length(v);
    for (int i = 0; i < 3; ++i) normalized_result[i] = length > 0 ? v[i] / length : 0.0;
    return normalized_result;
}

const double* vec_sub(const double* a, const double* b)
{
    for (int i = 0; i < 3; ++i) shared_difference[i] = a[i] - b[i];
    return shared_difference;
}

double vec_distance_min5(const double* a, const double* b)
{
    const double distance = vec_length(vec_sub(a, b));
    // A difference of (3, 0, 0) gives 0, while (3, 4, 0) has length exactly 5 and is returned as
    // 5.
    return distance < 5.0 ? 0.0 : distance;
}

void compose_transform(const double* A, const double* B, double* out)
{
    double r[12];
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0;
            for (int k = 0; k < 3; ++k) sum += A[row * 4 + k] * B[k * 4 + col];
            // B's fourth column is rotated by A before A's translation is added, as if both had a
            // last row 0 0 0 1. With an identity rotation, offsets 5 in A and 2 in B give 7.
            r[row * 4 + col] = col == 3 ? sum + A[row * 4 + 3] : sum;
        }
    }
    // Through a copy so out may be A or B.
    for (int i = 0; i < 12; ++i) out[i] = r[i];
}

void rotate_about_point_z(const double* pivot, const double* point, double* out, double angle)
{
    const double dx = point[0] - pivot[0];
    const double dy = point[1] - pivot[1];
    // On the axis there is no direction to turn, so the point is copied.
    if (dx == 0 && dy == 0) {
        for (int i = 0; i < 3; ++i) out[i] = point[i];
        return;
    }
    const double r = std::sqrt(dx * dx + dy * dy);
    double phi;
    if (dx == 0) {
        phi = dy > 0 ? M_PI / 2 : -M_PI / 2;
    } else {
        phi = std::atan(dy / dx);
        // atan covers only the half plane with positive dx; half a turn less points to the other
        // side. For dx = -1, dy = 1 it gives -45 - 180 = -225 degrees, the same direction as 135.
        if (dx < 0) phi -= M_PI;
    }
    const double z = point[2];
    out[0] = pivot[0] + r * std::cos(phi + angle);
    out[1] = pivot[1] + r * std::sin(phi + angle);
    out[2] = z;
}

void Vec3f::normalize()
{
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0f || length == 1.0f) return;
    x /= length;
    y /= length;
    z /= length;
}

Vec3f Vec3f::normalized() const
{
    Vec3f copy = *this;
    copy.normalize();
    return copy;
}

// The order matters: swapping the operands flips the sign. (1, 0, 0) cross (0, 1, 0) gives (0, 0,
// 1).
Vec3f Vec3f::cross(const Vec3f& b) const
{
    return {y * b.z - b.y * z, z * b.x - x * b.z, b.y * x - y * b.x};
}

Vec3f Vec3f::operator-(const Vec3f& b) const { return {x - b.x, y - b.y, z - b.z}; }

Vec3f Vec3f::operator*(float s) const { return {x * s, y * s, z * s}; }

// Maps components from -1..1 to 0..1: (0, 0, 2) becomes (0.5, 0.5, 1), and a zero vector becomes
// 0.5 throughout.
Vec3f Vec3f::range_compressed() const
{
    const Vec3f n = normalized();
    return {n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f};
}

void Vec3f::range_compress() { *this = range_compressed(); }
