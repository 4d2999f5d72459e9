/*
 * Lights a sphere, a box and a capsule per pixel with four fixed-function texture units. A draw
 * call sizes its mesh where needed, takes the eye from the current modelview matrix, rewrites the
 * mesh's light vectors for that eye and sends the arrays through the combiner chain. The meshes
 * and the cube map are shared globals that must be built before the first draw, the cube map with
 * a GL context current.
 */
#include <GL/glew.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>

#include "render/bump_mesh.h"
#include "render/draw_colour.h"
#include "render/matrix4.h"

namespace {

GLuint cube_map = 0;
GLuint colour_texture = 0;

// The camera's eye brought into the mesh's own space. The caller has applied the part's placement and scale
// to the modelview, so the inverse of the modelview takes the eye (the origin of eye space) there.
void eye_in_mesh_space(float out[3])
{
    Matrix4 m;
    glGetFloatv(GL_MODELVIEW_MATRIX, m.m);
    // With a modelview that only moves the mesh by (0, 0, -5), the eye comes out at (0, 0, 5).
    m.invert();
    const float origin[3] = {0, 0, 0};
    m.transform_point(origin, out);
}

// Puts the current draw colour into a 2 x 2 texture of equal texels, so any texture coordinate
// fetches it. It binds to the active unit, so the caller must select that unit first.
void fill_colour_texture()
{
    if (colour_texture == 0) glGenTextures(1, &colour_texture);
    unsigned char texels[2 * 2 * 4];
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) {
            float v = draw_colour[k] * 255.0f;
            // Converting a float outside the byte's range is undefined, hence the clamp first. 0.5
            // becomes 127.5 and is cut to 127.
            if (v < 0) v = 0;
            if (v > 255) v = 255;
            texels[i * 4 + k] = static_cast<unsigned char>(v);
        }
    }
    glBindTexture(GL_TEXTURE_2D, colour_texture);
    // The default minifying filter expects mipmaps, and with a single level the texture would be
    // incomplete and not applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
}

// A unit that combines the previous unit's colour with its own texture by `op`, reading its texture
// coordinates (`size` floats a vertex) from the vertex array.
void combine_with_previous(GLenum unit, GLint op, GLint size, GLsizei stride, const float* coords)
{
    // The environment calls act on the active unit but the coordinate array on the client-active
    // one, so the caller must already have made `unit` active.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB_ARB, op);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB_ARB, GL_PREVIOUS_ARB);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB_ARB, GL_TEXTURE);
    glClientActiveTextureARB(unit);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(size, GL_FLOAT, stride, coords);
}

void draw_mesh(const BumpMesh& mesh, GLenum mode, int strips, int per_strip, GLuint texture, GLuint bump_map)
{
    // A mesh that was freed or failed to allocate has no vertices to point the arrays at.
    if (mesh.count == 0) return;
    glDisable(GL_LIGHTING);
    const GLsizei stride = sizeof(BumpVertex);
    const BumpVertex* v = mesh.vertices;

    glActiveTextureARB(GL_TEXTURE0_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, bump_map);
    // Replacing drops the incoming vertex colour, which is why the draw colour has to come back
    // through unit 3.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, &v->s);

    glActiveTextureARB(GL_TEXTURE1_ARB);
    glEnable(GL_TEXTURE_CUBE_MAP_ARB);
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, cube_map);
    // The cube map turns the interpolated light vector into a unit vector packed in a colour, and
    // DOT3 unpacks both colours before multiplying. Two texels of (0.5, 0.5, 1) give 4 * 0.5 * 0.5
    // = 1, full light.
    combine_with_previous(GL_TEXTURE1_ARB, GL_DOT3_RGB_ARB, 3, stride, &v->lx);

    glActiveTextureARB(GL_TEXTURE2_ARB);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    combine_with_previous(GL_TEXTURE2_ARB, GL_MODULATE, 2, stride, &v->s);

    glActiveTextureARB(GL_TEXTURE3_ARB);
    glEnable(GL_TEXTURE_2D);
    fill_colour_texture();
    combine_with_previous(GL_TEXTURE3_ARB, GL_MODULATE, 2, stride, &v->s);

    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &v->x);
    for (int s = 0; s < strips; ++s) glDrawArrays(mode, s * per_strip, per_strip);

    glDisableClientState(GL_VERTEX_ARRAY);
    // Unit 0 comes last so that it is left active on both the server and client side, with 2D
    // texturing still enabled on it.
    for (GLenum unit : {GL_TEXTURE3_ARB, GL_TEXTURE2_ARB, GL_TEXTURE1_ARB, GL_TEXTURE0_ARB}) {
        glActiveTextureARB(unit);
        glClientActiveTextureARB(unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        if (unit == GL_TEXTURE1_ARB) glDisable(GL_TEXTURE_CUBE_MAP_ARB);
        if (unit == GL_TEXTURE2_ARB || unit == GL_TEXTURE3_ARB) glDisable(GL_TEXTURE_2D);
    }
    // Lighting is on after the draw, whatever it was before.
    glEnable(GL_LIGHTING);
}

}  // namespace

int bump_extensions_present()
{
    return (GLEW_ARB_multitexture && GLEW_ARB_texture_cube_map && GLEW_ARB_texture_env_combine &&
            GLEW_ARB_texture_env_dot3)
               ? 1
               : 0;
}

void build_normalisation_cube_map()
{
    if (cube_map == 0) glGenTextures(1, &cube_map);
    unsigned char* texels = new (std::nothrow) unsigned char[32 * 32 * 3];
    if (texels == nullptr) {
        std::fputs("Unable to allocate memory for texture data for cube map\n", stderr);
        return;
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, cube_map);
    for (int face = 0; face < 6; ++face) {
        fill_cube_map_face(face, texels);
        // GL copies the texels before returning, so one buffer serves all six faces. A row is 96
        // bytes, a multiple of 4, which suits the default unpack alignment.
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face, 0, GL_RGB8, 32, 32, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     texels);
    }
    delete[] texels;
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping to the edge keeps the filter from blending in the border or the opposite side of a
    // face.
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP_ARB, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP_ARB, 0);
}

int init_bump_meshes()
{
    // The plain | runs all three builds even when one fails, so the other meshes can still be
    // drawn.
    const int failed = build_bump_sphere(bump_sphere) | build_bump_box(bump_box) | build_bump_capsule(bump_capsule);
    return failed != 0 ? 1 : 0;
}

void free_bump_meshes()
{
    free_bump_mesh(bump_sphere);
    free_bump_mesh(bump_box);
    free_bump_mesh(bump_capsule);
}

// The sphere keeps radius 1 and its size comes from the modelview alone. Each of the 20 strips has
// 21 columns of 2 vertices, 42 in all.
void draw_bump_sphere(const float*, const float*, const float*, GLuint texture, GLuint bump_map)
{
    float eye[3];
    eye_in_mesh_space(eye);
    set_bump_light_vectors(bump_sphere, eye);
    draw_mesh(bump_sphere, GL_QUAD_STRIP, 20, 42, texture, bump_map);
}

void draw_bump_box(const float*, const float*, const float sides[3], GLuint texture, GLuint bump_map)
{
    // The size has to be written before the light vectors, which are measured from the vertex
    // positions.
    set_bump_box_size(bump_box, sides);
    float eye[3];
    eye_in_mesh_space(eye);
    set_bump_light_vectors(bump_box, eye);
    draw_mesh(bump_box, GL_QUADS, 1, 24, texture, bump_map);
}

void draw_bump_capsule(const float*, const float*, const float size[3], GLuint texture, GLuint bump_map)
{
    // size[0] is the radius and size[2] the length between the cap centres; size[1] is not read.
    set_bump_capsule_size(bump_capsule, size[0], size[2]);
    float eye[3];
    eye_in_mesh_space(eye);
    set_bump_light_vectors(bump_capsule, eye);
    draw_mesh(bump_capsule, GL_QUAD_STRIP, 7, 26, texture, bump_map);
}
