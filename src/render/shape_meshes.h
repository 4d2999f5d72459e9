#pragma once
// Geometry of the unit shapes behind the display lists, computed without GL so it can be checked.
#include <vector>

// 320 triangles of the twice-subdivided icosahedron on the unit sphere, counter-clockwise seen from
// outside: 9 floats (three positions) per triangle.
std::vector<float> icosphere_triangles();

// Whether texel (row, column) of the 128 x 128 spot texture lies inside its disc.
bool spot_texel_inside(int row, int column);

// One hemisphere cap band strip of the capsule: 13 pairs (position x, y, z, normal = position, s, t).
struct CapsuleVertex {
    float x, y, z, s, t;
};
// band 0..2; top: the cap at +z (s 0.2 down to 0), else the cap at -z (s 0.8 up to 1).
std::vector<CapsuleVertex> capsule_cap_strip(int band, bool top);
