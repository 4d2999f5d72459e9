/*
 * Provides small value-type arithmetic for three floats, with results returned by value and only
 * += and -= changing their operand. The default is the zero vector. Nothing here checks for
 * division by zero or overflow, so callers guard a length before they divide by it.
 */
#pragma once
// The three-float vector of the particle library: positions, velocities, colours and sizes.
#include <cmath>

namespace PAPI {

struct pVec {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    constexpr pVec() = default;
    constexpr pVec(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    // Explicit, so a lone float does not silently become a vector with three equal components.
    explicit constexpr pVec(float all) : x(all), y(all), z(all) {}

    constexpr pVec operator+(const pVec& b) const { return {x + b.x, y + b.y, z + b.z}; }
    constexpr pVec operator-(const pVec& b) const { return {x - b.x, y - b.y, z - b.z}; }
    constexpr pVec operator-() const { return {-x, -y, -z}; }
    constexpr pVec operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr pVec& operator+=(const pVec& b) { x += b.x; y += b.y; z += b.z; return *this; }
    constexpr pVec& operator-=(const pVec& b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
    // Exact comparison without tolerance: -0 equals 0, and a vector holding a NaN differs even
    // from itself.
    constexpr bool operator==(const pVec& b) const { return x == b.x && y == b.y && z == b.z; }

    constexpr float dot(const pVec& b) const { return x * b.x + y * b.y + z * b.z; }
    constexpr float length2() const { return dot(*this); }
    float length() const { return std::sqrt(length2()); }
};

// Axis by axis product.
constexpr pVec component_product(const pVec& a, const pVec& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace PAPI
