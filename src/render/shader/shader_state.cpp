/*
 * Sets the fixed-function and uniform state that the GLSL draws depend on. An object's transform
 * travels to the shaders in texture matrix 0: pure functions build the matrix and the setters load
 * it there. GL state is global and nothing here saves what it found, so a caller must know what
 * each helper leaves behind.
 */
#include "render/shader/shader_state.h"

#include "render/draw_colour.h"

float camera_world_pos[3] = {0, 0, 0};

const GLfloat kMirrorMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};

// A world point p reaches eye space as R p + t, and the camera is the eye-space origin, so p is
// minus R transposed times t. This holds only while R has no scale. With no rotation and t = (0,
// 0, -5) the result is (0, 0, 5).
void camera_position_from_modelview(const GLfloat mv[16], float out[3])
{
    // Column-major: the rotation's row i, column j is mv[j * 4 + i]; the translation is mv[12..14].
    for (int j = 0; j < 3; ++j)
        out[j] = -(mv[j * 4 + 0] * mv[12] + mv[j * 4 + 1] * mv[13] + mv[j * 4 + 2] * mv[14]);
}

// The copy transposes: m[1], in row 0 and column 1, lands in out[4].
void object_transform_matrix(const float m[9], const float pos[3], GLfloat out[16])
{
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) out[col * 4 + row] = m[row * 3 + col];
        out[12 + row] = pos[row];
        out[row * 4 + 3] = 0.0f;
    }
    out[15] = 1.0f;
}

// Flips the z output of the transform, so a point at height 2 lands at -2. A mirror reverses
// winding, so the caller must swap the front face or culling drops the visible sides.
void mirrored_object_transform_matrix(const float m[9], const float pos[3], GLfloat out[16])
{
    object_transform_matrix(m, pos, out);
    for (int col = 0; col < 3; ++col) out[col * 4 + 2] = -out[col * 4 + 2];
    out[14] = -out[14];
}

namespace {
void load_texture_matrix(const GLfloat matrix[16])
{
    // The texture matrix belongs to the active unit, so the unit is chosen before the load.
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(matrix);
    glMatrixMode(GL_MODELVIEW);
}

// Minus one makes the setters do nothing, so a role without a program needs no check by the
// caller.
GLint location(GLuint program, const char* name)
{
    return program != 0 ? glGetUniformLocation(program, name) : -1;
}
}  // namespace

void set_object_transform(const float m[9], const float pos[3])
{
    GLfloat matrix[16];
    object_transform_matrix(m, pos, matrix);
    load_texture_matrix(matrix);
}

void set_mirrored_object_transform(const float m[9], const float pos[3])
{
    GLfloat matrix[16];
    mirrored_object_transform_matrix(m, pos, matrix);
    load_texture_matrix(matrix);
}

void set_uniform1i(GLuint program, const char* name, int v)
{
    const GLint at = location(program, name);
    if (at >= 0) glUniform1i(at, v);
}

void set_uniform1f(GLuint program, const char* name, float v)
{
    const GLint at = location(program, name);
    if (at >= 0) glUniform1f(at, v);
}

void set_uniform2f(GLuint program, const char* name, float x, float y)
{
    const GLint at = location(program, name);
    if (at >= 0) glUniform2f(at, x, y);
}

void set_uniform3f(GLuint program, const char* name, float x, float y, float z)
{
    const GLint at = location(program, name);
    if (at >= 0) glUniform3f(at, x, y, z);
}

void set_uniform4f(GLuint program, const char* name, float x, float y, float z, float w)
{
    const GLint at = location(program, name);
    if (at >= 0) glUniform4f(at, x, y, z, w);
}

void set_uniform4fv(GLuint program, const char* name, const float v[4])
{
    set_uniform4f(program, name, v[0], v[1], v[2], v[3]);
}

void set_draw_and_global_colour(GLuint program, const float rgba[4])
{
    glColor4fv(rgba);
    set_uniform4fv(program, "globalcolor", rgba);
}

void reset_shader_state()
{
    // Texture generation is per-unit state, so these two calls reach the active unit only.
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void bind_texture_unit(int unit, GLuint name)
{
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
}

void unbind_second_texture_unit()
{
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void make_linear_texture(GLuint& name)
{
    if (name == 0) glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The default minifying filter expects mipmaps; without this a texture with a single level
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// The near and far quads span the full width and the other two are shortened by b at both ends, so
// no corner is covered twice, which would show under blending. For half_size 1 and width 2 around
// the origin, b is 0.1 and the left quad runs from y = -0.9 to 0.9.
void square_frame_quads(const float centre[3], float half_size, float width, float out[4][4])
{
    const float x = centre[0], y = centre[1], h = half_size, b = 0.05f * width;
    const float quads[4][4] = {
        {x - h, y - h, x + h, y - h + b},  // near side
        {x - h, y + h - b, x + h, y + h},  // far side
        {x - h, y - h + b, x - h + b, y + h - b},
        {x + h - b, y - h + b, x + h, y + h - b},
    };
    for (int q = 0; q < 4; ++q)
        for (int k = 0; k < 4; ++k) out[q][k] = quads[q][k];
}

// Corners run counter-clockwise seen from above, so the frame survives back-face culling from
// there. Afterwards lighting is on and no program is bound, whatever was set before.
void draw_square_frame(const float centre[3], float half_size, float width)
{
    float quads[4][4];
    square_frame_quads(centre, half_size, width, quads);
    glUseProgram(0);
    glDisable(GL_LIGHTING);
    glColor4fv(draw_colour);
    glBegin(GL_QUADS);
    for (const float* q : quads) {
        glNormal3f(0.0f, 0.0f, 1.0f);
        glVertex3f(q[0], q[1], centre[2]);
        glVertex3f(q[2], q[1], centre[2]);
        glVertex3f(q[2], q[3], centre[2]);
        glVertex3f(q[0], q[3], centre[2]);
    }
    glEnd();
    glEnable(GL_LIGHTING);
}
