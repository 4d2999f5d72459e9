#pragma once
// Bump-mapped meshes of the fixed-function path: per-pixel dot-product lighting from texture combiners
// (bump map, normalisation cube map, texture, draw colour) over a sphere, a box and a capsule whose
// vertices carry tangent frames. The viewer is the light.
#include <GL/glew.h>

struct BumpVertex {
    float x, y, z;
    float s, t;
    float tx, ty, tz;   // tangent
    float bx, by, bz;   // binormal
    float nx, ny, nz;   // normal
    float lx, ly, lz;   // viewer direction in the tangent frame, rewritten before every draw
};

struct BumpMesh {
    int count = 0;
    BumpVertex* vertices = nullptr;
};

constexpr int BUMP_SPHERE_VERTICES = 840;   // 20 strips of 42
constexpr int BUMP_BOX_VERTICES = 24;       // 6 quads
constexpr int BUMP_CAPSULE_VERTICES = 182;  // 7 strips of 26

extern bool bump_mapping_available;  // set by the graphics start-up
extern BumpMesh bump_sphere, bump_box, bump_capsule;

// Mesh building (no GL). Return 0, or 1 with the allocation message.
int build_bump_sphere(BumpMesh& mesh);
int build_bump_box(BumpMesh& mesh);
int build_bump_capsule(BumpMesh& mesh);
void set_bump_box_size(BumpMesh& mesh, const float sides[3]);
void set_bump_capsule_size(BumpMesh& mesh, float radius, float length);
void free_bump_mesh(BumpMesh& mesh);
// Light vectors for an eye given in the mesh's own space.
void set_bump_light_vectors(BumpMesh& mesh, const float eye[3]);
// One face of the normalisation cube map: 32 x 32 RGB bytes (face 0..5 = +x, -x, +y, -y, +z, -z).
void fill_cube_map_face(int face, unsigned char* out);

int bump_extensions_present();  // needs glewInit
void build_normalisation_cube_map();
int init_bump_meshes();  // the three meshes
void free_bump_meshes();

// The caller has applied position, rotation and (for spheres) the scale to the modelview matrix; the eye
// is taken from it. Position, rotation and scale name the part; the box and capsule write their size.
void draw_bump_sphere(const float position[3], const float rotation[12], const float scale[3], GLuint texture,
                      GLuint bump_map);
void draw_bump_box(const float position[3], const float rotation[12], const float sides[3], GLuint texture,
                   GLuint bump_map);
void draw_bump_capsule(const float position[3], const float rotation[12], const float size[3], GLuint texture,
                       GLuint bump_map);
