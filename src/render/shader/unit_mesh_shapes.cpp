/*
 * Generates the unit shapes as plain triangle lists in which no vertex is shared. Round shapes
 * start from octahedron faces split recursively, with walls or discs added from rim points that
 * meet the split equator. Their texture coordinates are then computed from the finished positions,
 * and triangles crossing the wrap-around are repaired last. Boxes take positions and coordinates
 * from a table instead and skip both steps. Nothing is kept between calls.
 */
#include "render/shader/unit_mesh_shapes.h"

#include <cmath>

#include "render/shader/shader_math.h"

namespace {

constexpr float kPi = 3.14159265358979f;

using Vec = float[3];
const Vec kX = {1, 0, 0}, kY = {0, 1, 0}, kZ = {0, 0, 1};
const Vec kNegX = {-1, 0, 0}, kNegY = {0, -1, 0}, kNegZ = {0, 0, -1};
const Vec kNoOffset = {0, 0, 0}, kUp = {0, 0, 1}, kDown = {0, 0, -1};

// The octahedron's faces, counter-clockwise from outside: the four above the equator, then the four below.
struct Face {
    const float* a;
    const float* b;
    const float* c;
};
// The capsule and the hemisphere pick their halves by index, 0 to 3 and 4 to 7, so the order of
// the rows must stay.
const Face kOctahedron[8] = {
    {kX, kY, kZ}, {kY, kNegX, kZ}, {kNegX, kNegY, kZ}, {kNegY, kX, kZ},
    {kY, kX, kNegZ}, {kNegX, kY, kNegZ}, {kNegY, kNegX, kNegZ}, {kX, kNegY, kNegZ},
};

// Texture coordinates start at zero here; the round shapes fill them in later through
// set_texcoords.
BuildVertex vertex(const float p[3], const float n[3])
{
    BuildVertex v{};
    for (int i = 0; i < 3; ++i) v.position[i] = p[i], v.normal[i] = n[i];
    return v;
}

void add_triangle(TriangleList& list, const BuildVertex& a, const BuildVertex& b, const BuildVertex& c)
{
    list.push_back(a);
    list.push_back(b);
    list.push_back(c);
}

void add_octahedron_faces(TriangleList& list, int first, int count, int level, const float offset[3])
{
    for (int f = first; f < first + count; ++f)
        subdivide_octahedron_face(list, kOctahedron[f].a, kOctahedron[f].b, kOctahedron[f].c, level, offset);
}

// Angle above the xy plane, from -pi/2 to pi/2. atan2 also copes with the poles, where the
// horizontal length is 0.
float elevation(const float p[3]) { return std::atan2(p[2], std::sqrt(p[0] * p[0] + p[1] * p[1])); }

// The factors are 1/(2 pi) and 1/pi. u is 0.5 towards -y and 0.75 towards +x, and jumps between 0
// and 1 at +y; v climbs from 0 at the bottom pole to 1 at the top.
void sphere_texcoord(BuildVertex& v)
{
    const float* p = v.position;
    v.texcoord[0] = 0.5f - std::atan2(-p[0], -p[1]) * 0.15915494f;
    v.texcoord[1] = elevation(p) * 0.31830987f + 0.5f;
}

// Works on positions already moved by the cap offset. A rim point (1, 0, 1) has 45 degrees of
// elevation and gets u 0.25, its partner at z = -1 gets 0.75, so the wall takes the middle half of
// u and each cap a quarter.
void capsule_texcoord(BuildVertex& v)
{
    const float* p = v.position;
    v.texcoord[0] = 1.0f - (elevation(p) * 0.31830987f + 0.5f);
    v.texcoord[1] = 0.25f - std::atan2(p[0], p[1]) * 0.15915494f;
}

// v runs from 0.5 at the rim to 1 at the pole. The whole flat disc has z = 0 and therefore v 0.5.
void hemisphere_texcoord(BuildVertex& v)
{
    const float* p = v.position;
    v.texcoord[0] = -std::atan2(p[0], p[1]) * 0.15915494f;
    v.texcoord[1] = elevation(p) * 0.31830987f + 0.5f;
}

// Flattens the dome onto a disc: the horizon direction (1, 0, 0) maps to (1, 0.5) and the zenith
// to the middle (0.5, 0.5).
void sky_texcoord(BuildVertex& v)
{
    float p[3];
    normalised(v.position, p);
    v.texcoord[0] = (p[0] * (1.0f - std::fabs(p[2])) + 1.0f) * 0.5f;
    v.texcoord[1] = (p[1] * (1.0f - std::fabs(p[2])) + 1.0f) * 0.5f;
}

// The repair compares the corners of a triangle with each other, so all coordinates must be set
// before it runs.
void set_texcoords(TriangleList& list, void (*texcoord)(BuildVertex&))
{
    for (BuildVertex& v : list) texcoord(v);
    repair_texture_seams(list);
}

// The rim of a level's equator: 4 * 2^(level - 1) points, where the octahedron's subdivided equator has them.
int rim_count(int level) { return 4 << (level - 1); }

// k may equal count, which closes the ring: the point matches k = 0 up to rounding, not bit for
// bit.
void rim_point(int k, int count, float z, float out[3])
{
    const float angle = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(count);
    out[0] = std::cos(angle);
    out[1] = std::sin(angle);
    out[2] = z;
}

// A box face: corners in order around it, each with its texture coordinate.
struct BoxFace {
    float normal[3];
    float corner[4][3];
    float texcoord[4][2];
};
const BoxFace kBoxFaces[6] = {
    {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}, {{0, 0}, {0.8f, 0}, {0.8f, 0.25f}, {0, 0.25f}}},
    {{0, 0, -1}, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}, {{0, 0.75f}, {0, 0.5f}, {0.8f, 0.5f}, {0.8f, 0.75f}}},
    {{0, 1, 0}, {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}, {{0, 0.5f}, {0, 0.25f}, {0.8f, 0.25f}, {0.8f, 0.5f}}},
    {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}, {{0, 0.75f}, {0.8f, 0.75f}, {0.8f, 1}, {0, 1}}},
    {{1, 0, 0}, {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}, {{1, 0.2f}, {1, 0}, {0.8f, 0}, {0.8f, 0.2f}}},
    {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, {{0.8f, 0.4f}, {1, 0.4f}, {1, 0.2f}, {0.8f, 0.2f}}},
};

// The point of a face at (s, t) in 0..1 from corner 1 towards corners 2 and 4.
BuildVertex box_face_point(const BoxFace& face, float s, float t)
{
    // Corner 3 is not read, so a face must be a parallelogram in both position and texture. For
    // the top face, corners 2 + 4 - 1 give (1, -1) + (-1, 1) - (-1, -1) = (1, 1), which is corner
    // 3.
    BuildVertex v{};
    for (int i = 0; i < 3; ++i) {
        v.position[i] = face.corner[0][i] + (face.corner[1][i] - face.corner[0][i]) * s +
                        (face.corner[3][i] - face.corner[0][i]) * t;
        v.normal[i] = face.normal[i];
    }
    for (int i = 0; i < 2; ++i)
        v.texcoord[i] = face.texcoord[0][i] + (face.texcoord[1][i] - face.texcoord[0][i]) * s +
                        (face.texcoord[3][i] - face.texcoord[0][i]) * t;
    return v;
}

// Each face as steps x steps squares of two triangles, (1, 2, 3) and (3, 4, 1) like the whole face.
TriangleList box_triangles(int steps)
{
    // The result must not go through repair_texture_seams: an undivided face spans 0.8 in u, which
    // the repair would take for a wrap-around.
    TriangleList list;
    const float step = 1.0f / static_cast<float>(steps);
    for (const BoxFace& face : kBoxFaces) {
        for (int j = 0; j < steps; ++j) {
            for (int i = 0; i < steps; ++i) {
                const float s0 = i * step, s1 = (i + 1) * step, t0 = j * step, t1 = (j + 1) * step;
                const BuildVertex c1 = box_face_point(face, s0, t0), c2 = box_face_point(face, s1, t0);
                const BuildVertex c3 = box_face_point(face, s1, t1), c4 = box_face_point(face, s0, t1);
                add_triangle(list, c1, c2, c3);
                add_triangle(list, c3, c4, c1);
            }
        }
    }
    return list;
}

}  // namespace

void subdivide_octahedron_face(TriangleList& list, const float a[3], const float b[3], const float c[3], int depth,
                               const float offset[3])
{
    // Each depth beyond the first multiplies the triangles by four, so a face gives 1, 4, 16 and
    // 64 at depths 1 to 4.
    if (depth <= 1) {
        const float* corners[3] = {a, b, c};
        for (const float* n : corners) {
            // The offset is added only here, at the end of the recursion. Applied earlier, it
            // would pull the midpoints off the unit sphere and spoil the normals.
            const float p[3] = {n[0] + offset[0], n[1] + offset[1], n[2] + offset[2]};
            list.push_back(vertex(p, n));
        }
        return;
    }
    float ab[3], bc[3], ca[3];
    // The sums are not halved because normalising removes the length anyway.
    for (int i = 0; i < 3; ++i) ab[i] = a[i] + b[i], bc[i] = b[i] + c[i], ca[i] = c[i] + a[i];
    normalise_in_place(ab);
    normalise_in_place(bc);
    normalise_in_place(ca);
    subdivide_octahedron_face(list, a, ab, ca, depth - 1, offset);
    subdivide_octahedron_face(list, ab, b, bc, depth - 1, offset);
    subdivide_octahedron_face(list, bc, c, ca, depth - 1, offset);
    subdivide_octahedron_face(list, ca, ab, bc, depth - 1, offset);
}

void repair_texture_seams(TriangleList& list)
{
    const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
        for (const auto& pair : pairs) {
            for (int axis = 0; axis < 2; ++axis) {
                float& a = list[t + static_cast<std::size_t>(pair[0])].texcoord[axis];
                float& b = list[t + static_cast<std::size_t>(pair[1])].texcoord[axis];
                // Example: u of 0.95, 0.05 and 0.02 becomes 0.95, 1.05 and 1.02. Later pairs see
                // earlier corrections through the references. Values above 1 match the original
                // texel only with repeating textures.
                if (std::fabs(a - b) > 0.5f) (a < b ? a : b) += 1.0f;
            }
        }
    }
}

TriangleList sphere_triangles(int level)
{
    TriangleList list;
    add_octahedron_faces(list, 0, 8, level, kNoOffset);
    set_texcoords(list, sphere_texcoord);
    return list;
}

TriangleList capsule_triangles(int level)
{
    // Unit caps shifted by 1 up and down plus a wall between z -1 and 1 reach from z -2 to 2.
    // Level 1 has 8 cap and 8 wall triangles.
    TriangleList list;
    add_octahedron_faces(list, 0, 4, level, kUp);
    add_octahedron_faces(list, 4, 4, level, kDown);
    const int sectors = rim_count(level);
    for (int k = 0; k < sectors; ++k) {
        float p00[3], p10[3], p11[3], p01[3];
        rim_point(k, sectors, -1.0f, p00);
        rim_point(k + 1, sectors, -1.0f, p10);
        rim_point(k + 1, sectors, 1.0f, p11);
        rim_point(k, sectors, 1.0f, p01);
        // Wall normals are horizontal, equal to the cap normals at the rim up to rounding, so
        // shading runs smoothly across the join.
        const float n0[3] = {p00[0], p00[1], 0}, n1[3] = {p10[0], p10[1], 0};
        add_triangle(list, vertex(p00, n0), vertex(p10, n1), vertex(p11, n1));
        add_triangle(list, vertex(p11, n1), vertex(p01, n0), vertex(p00, n0));
    }
    set_texcoords(list, capsule_texcoord);
    return list;
}

TriangleList hemisphere_triangles(int level)
{
    TriangleList list;
    add_octahedron_faces(list, 0, 4, level, kNoOffset);
    const int sectors = rim_count(level);
    const float centre[3] = {0, 0, 0};
    for (int k = 0; k < sectors; ++k) {
        float p0[3], p1[3];
        rim_point(k, sectors, 0.0f, p0);
        rim_point(k + 1, sectors, 0.0f, p1);
        // p1 comes before p0 so that the disc faces down. The rim exists twice, with outward and
        // downward normals, which keeps the edge sharp.
        add_triangle(list, vertex(centre, kDown), vertex(p1, kDown), vertex(p0, kDown));
    }
    set_texcoords(list, hemisphere_texcoord);
    return list;
}

TriangleList box_a_triangles() { return box_triangles(1); }

TriangleList box_b_triangles() { return box_triangles(3); }

TriangleList sky_dome_triangles()
{
    // Bands climb from the x axis about the y axis, sectors turn about the z axis.
    const auto point = [](int band, int sector, float out[3]) {
        // The top band edge is at 12/13 of 180 degrees, about 166, so the bands run on past the
        // zenith. 48 sectors of 7.5 degrees make the full turn.
        const float up = static_cast<float>(band) * kPi / 13.0f, around = static_cast<float>(sector) * kPi / 24.0f;
        out[0] = std::cos(up) * std::cos(around);
        out[1] = std::cos(up) * std::sin(around);
        out[2] = std::sin(up);
    };
    TriangleList list;
    for (int band = 0; band < 12; ++band) {
        for (int sector = 0; sector < 48; ++sector) {
            float p00[3], p01[3], p11[3], p10[3];
            point(band, sector, p00);
            point(band, sector + 1, p01);
            point(band + 1, sector + 1, p11);
            point(band + 1, sector, p10);
            add_triangle(list, vertex(p00, p00), vertex(p01, p01), vertex(p11, p11));
            add_triangle(list, vertex(p11, p11), vertex(p10, p10), vertex(p00, p00));
        }
    }
    set_texcoords(list, sky_texcoord);
    return list;
}
