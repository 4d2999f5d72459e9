/*
 * Computes the vertex data of the bump-mapped shapes and the texels of the normalisation cube map,
 * all on the CPU. A build allocates its mesh and fills in normals, texture coordinates and tangent
 * frames, which then stay fixed. Resizing rewrites positions alone, and set_bump_light_vectors
 * must follow it because it reads those positions. The size functions rely on the vertex order
 * laid down by the builds, so the two must change together.
 */
#include "render/bump_mesh.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "render/shape_meshes.h"

bool bump_mapping_available = false;
BumpMesh bump_sphere, bump_box, bump_capsule;

namespace {

constexpr float kPi = 3.14159265358979f;

void cross(const float a[3], const float b[3], float out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float dot(const float a[3], const float b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void normalise(float v[3])
{
    const float l = std::sqrt(dot(v, v));
    // A zero vector stays zero instead of turning into NaN.
    if (l > 0.0f) {
        v[0] /= l;
        v[1] /= l;
        v[2] /= l;
    }
}

// Tangent from the longer of n x z and n x y (the second when equal); binormal = n x tangent.
void tangent_frame(BumpVertex& v)
{
    const float n[3] = {v.nx, v.ny, v.nz};
    const float z[3] = {0, 0, 1}, y[3] = {0, 1, 0};
    float a[3], b[3];
    cross(n, z, a);
    cross(n, y, b);
    // A normal cannot be parallel to both axes, so the longer product is never zero. At the pole
    // (0, 0, 1) n x z vanishes and n x y gives the tangent (-1, 0, 0), with binormal (0, -1, 0).
    float* t = dot(a, a) > dot(b, b) ? a : b;
    normalise(t);
    float bn[3];
    cross(n, t, bn);
    normalise(bn);
    v.tx = t[0], v.ty = t[1], v.tz = t[2];
    v.bx = bn[0], v.by = bn[1], v.bz = bn[2];
}

// Frees the old vertices first, so a rebuild does not leak and a failed one leaves an empty mesh
// with count 0.
bool allocate(BumpMesh& mesh, int count, const char* message)
{
    free_bump_mesh(mesh);
    mesh.vertices = new (std::nothrow) BumpVertex[count]();
    if (mesh.vertices == nullptr) {
        std::fputs(message, stderr);
        return false;
    }
    mesh.count = count;
    return true;
}

// s[c] and t[c] belong to corner c of the same face in kCorners, so reordering one table means
// reordering the other.
struct BoxFace {
    float normal[3];
    float tangent[3];
    float s[4], t[4];
};
constexpr BoxFace kFaces[6] = {
    {{0, 0, 1}, {1, 0, 0}, {0, 0.8f, 0.8f, 0}, {0, 0, 0.25f, 0.25f}},
    {{0, 0, -1}, {1, 0, 0}, {0, 0, 0.8f, 0.8f}, {0.75f, 0.5f, 0.5f, 0.75f}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 0.8f, 0.8f}, {0.5f, 0.25f, 0.25f, 0.5f}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0.8f, 0.8f, 0}, {0.75f, 0.75f, 1, 1}},
    {{1, 0, 0}, {0, 0, -1}, {1, 1, 0.8f, 0.8f}, {0.2f, 0, 0, 0.2f}},
    {{-1, 0, 0}, {0, 0, 1}, {0.8f, 1, 1, 0.8f}, {0.4f, 0.4f, 0.2f, 0.2f}},
};
// Corner signs per face in drawing order.
constexpr float kCorners[6][4][3] = {
    {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
    {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
    {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},     {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
};

}  // namespace

int build_bump_sphere(BumpMesh& mesh)
{
    if (!allocate(mesh, BUMP_SPHERE_VERTICES, "Unable to allocate memory for sphere vertices\n")) return 1;
    int i = 0;
    for (int j = 0; j < 20; ++j) {
        // Column 20 lies on column 0 again but has s = 0 instead of 1. Without the repeated column
        // the last quad would run the texture backwards across its whole width.
        for (int k = 0; k <= 20; ++k) {
            // Lower ring first, then upper, gives the zigzag order of a quad strip. The first pair
            // is ring 1, 9 degrees from the pole, at (0, 0.156, 0.988), then the pole itself.
            for (int ring : {j + 1, j}) {
                const float phi = ring * kPi / 20.0f, theta = k * 2.0f * kPi / 20.0f;
                BumpVertex& v = mesh.vertices[i++];
                v.x = v.nx = std::sin(phi) * std::sin(theta);
                v.y = v.ny = std::sin(phi) * std::cos(theta);
                v.z = v.nz = std::cos(phi);
                v.s = 1.0f - k / 20.0f;
                v.t = 1.0f - ring / 20.0f;
                tangent_frame(v);
            }
        }
    }
    return 0;
}

int build_bump_box(BumpMesh& mesh)
{
    if (!allocate(mesh, BUMP_BOX_VERTICES, "Unable to allocate memory for box vertices\n")) return 1;
    for (int f = 0; f < 6; ++f) {
        for (int c = 0; c < 4; ++c) {
            BumpVertex& v = mesh.vertices[f * 4 + c];
            const BoxFace& face = kFaces[f];
            v.nx = face.normal[0], v.ny = face.normal[1], v.nz = face.normal[2];
            v.tx = face.tangent[0], v.ty = face.tangent[1], v.tz = face.tangent[2];
            float b[3];
            // Tangent x normal, the reverse of the order in tangent_frame: the +z face gets
            // binormal (0, -1, 0).
            cross(face.tangent, face.normal, b);
            v.bx = b[0], v.by = b[1], v.bz = b[2];
            v.s = face.s[c];
            v.t = face.t[c];
        }
    }
    const float unit[3] = {1, 1, 1};
    set_bump_box_size(mesh, unit);
    return 0;
}

void set_bump_box_size(BumpMesh& mesh, const float sides[3])
{
    // An unbuilt mesh has count 0 and is skipped, so the loops never write outside the array.
    if (mesh.count != BUMP_BOX_VERTICES) return;
    for (int f = 0; f < 6; ++f) {
        for (int c = 0; c < 4; ++c) {
            BumpVertex& v = mesh.vertices[f * 4 + c];
            // The signs are scaled by half the side: with a side of 2, x runs from -1 to 1.
            // Normals and tangents do not depend on the size.
            v.x = kCorners[f][c][0] * sides[0] * 0.5f;
            v.y = kCorners[f][c][1] * sides[1] * 0.5f;
            v.z = kCorners[f][c][2] * sides[2] * 0.5f;
        }
    }
}

int build_bump_capsule(BumpMesh& mesh)
{
    if (!allocate(mesh, BUMP_CAPSULE_VERTICES, "Unable to allocate memory for capped cylinder vertices\n"))
        return 1;
    int i = 0;
    // Thirteen points 30 degrees apart, the last on top of the first to close the texture, make 26
    // vertices.
    for (int k = 0; k <= 12; ++k) {  // the side: each point at +length/2, then at -length/2
        const float a = k * kPi / 6.0f;
        for (float s : {0.2f, 0.8f}) {
            BumpVertex& v = mesh.vertices[i++];
            v.nx = std::cos(a), v.ny = std::sin(a), v.nz = 0;
            v.s = s;
            v.t = k / 12.0f;
        }
    }
    // The top cap fills vertices 26 to 103 and the bottom cap 104 to 181. Each of the six strips
    // must have 26 vertices, or the index would miss the allocated total of 182.
    for (bool top : {true, false}) {
        for (int band = 0; band < 3; ++band) {
            for (const CapsuleVertex& c : capsule_cap_strip(band, top)) {
                BumpVertex& v = mesh.vertices[i++];
                v.nx = c.x, v.ny = c.y, v.nz = c.z;
                v.s = c.s;
                v.t = c.t;
            }
        }
    }
    // Frames need only the normals, so they can be made before any position exists.
    for (int n = 0; n < mesh.count; ++n) tangent_frame(mesh.vertices[n]);
    set_bump_capsule_size(mesh, 1.0f, 1.0f);
    return 0;
}

void set_bump_capsule_size(BumpMesh& mesh, float radius, float length)
{
    if (mesh.count != BUMP_CAPSULE_VERTICES) return;
    const float half = length * 0.5f;
    for (int n = 0; n < mesh.count; ++n) {
        BumpVertex& v = mesh.vertices[n];
        v.x = radius * v.nx;
        v.y = radius * v.ny;
        // Even side vertices lie at the top edge and odd ones at the bottom. With radius 0.5 and
        // length 2 the side spans z -1 to 1 and the top pole lies at 1 + 0.5 = 1.5.
        if (n < 26)
            v.z = (n % 2 == 0) ? half : -half;  // side strip
        else
            v.z = (n < 104 ? half : -half) + radius * v.nz;  // cap centre plus the radius along the normal
    }
}

void free_bump_mesh(BumpMesh& mesh)
{
    delete[] mesh.vertices;
    mesh.vertices = nullptr;
    mesh.count = 0;
}

void set_bump_light_vectors(BumpMesh& mesh, const float eye[3])
{
    for (int n = 0; n < mesh.count; ++n) {
        BumpVertex& v = mesh.vertices[n];
        float l[3] = {eye[0] - v.x, eye[1] - v.y, eye[2] - v.z};
        normalise(l);
        // Half the normal is added to the direction to the eye, which bends the light towards the
        // surface. A point seen edge-on still gets 0.5 along its normal, and one seen head-on gets
        // (0, 0, 1.5). The length does not matter, because a cube map lookup uses direction alone.
        const float h[3] = {l[0] + 0.5f * v.nx, l[1] + 0.5f * v.ny, l[2] + 0.5f * v.nz};
        const float t[3] = {v.tx, v.ty, v.tz}, b[3] = {v.bx, v.by, v.bz}, nn[3] = {v.nx, v.ny, v.nz};
        v.lx = dot(h, t);
        v.ly = dot(h, b);
        v.lz = dot(h, nn);
    }
}

// Writes 32 * 32 * 3 = 3072 bytes to `out`, row by row.
void fill_cube_map_face(int face, unsigned char* out)
{
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 32; ++c) {
            // Texel centres run from -15.5 to 15.5 on a face 16 units from the cube's centre.
            const float u = c + 0.5f - 16.0f, v = r + 0.5f - 16.0f;
            float d[3];
            switch (face) {
            case 0: d[0] = 16, d[1] = -v, d[2] = -u; break;
            case 1: d[0] = -16, d[1] = -v, d[2] = u; break;
            case 2: d[0] = u, d[1] = 16, d[2] = v; break;
            case 3: d[0] = u, d[1] = -16, d[2] = -v; break;
            case 4: d[0] = u, d[1] = -v, d[2] = 16; break;
            default: d[0] = -u, d[1] = -v, d[2] = -16; break;
            }
            normalise(d);
            unsigned char* p = out + (r * 32 + c) * 3;
            // Packs -1..1 into 0..255. On face 4 the texel at r = c = 15 has direction (-0.031,
            // 0.031, 0.999) and becomes (123, 131, 254).
            for (int k = 0; k < 3; ++k) p[k] = static_cast<unsigned char>(255.0f * (0.5f * d[k] + 0.5f));
        }
    }
}
