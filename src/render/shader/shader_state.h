#pragma once
// The small GL helpers every pass of the GLSL path uses: the object transform the programs read from
// texture matrix 0, the per-frame camera position, uniforms looked up by name at each use, texture
// units, the state every pass starts from, and the floor's square outline.
#include <GL/glew.h>

// The camera position in world space, computed each frame by setup_shader_lights from the modelview.
extern float camera_world_pos[3];
// Minus the transposed rotation of the modelview matrix times its translation.
void camera_position_from_modelview(const GLfloat modelview[16], float out[3]);

// The mirror image below the floor: diag(1, 1, -1, 1), multiplied onto the modelview.
extern const GLfloat kMirrorMatrix[16];

// world = m local + pos (m row-major, size folded in) as a column-major 4 x 4 matrix; the mirrored form
// negates the third row of m and the z of pos.
void object_transform_matrix(const float m[9], const float pos[3], GLfloat out[16]);
void mirrored_object_transform_matrix(const float m[9], const float pos[3], GLfloat out[16]);
// Load them into texture matrix 0 (unit 0 made active; the modelview is the current matrix again after).
void set_object_transform(const float m[9], const float pos[3]);
void set_mirrored_object_transform(const float m[9], const float pos[3]);

// Uniforms of program (made current by the caller); nothing for program 0 or a name it lacks.
void set_uniform1i(GLuint program, const char* name, int v);
void set_uniform1f(GLuint program, const char* name, float v);
void set_uniform2f(GLuint program, const char* name, float x, float y);
void set_uniform3f(GLuint program, const char* name, float x, float y, float z);
void set_uniform4f(GLuint program, const char* name, float x, float y, float z, float w);
void set_uniform4fv(GLuint program, const char* name, const float v[4]);
// The GL colour and "globalcolor" of program.
void set_draw_and_global_colour(GLuint program, const float rgba[4]);

// Lighting, texture generation for s and t, line and polygon smoothing off; depth test with depth
// writes, back faces culled with counter-clockwise front faces, blending (source alpha, one minus
// source alpha).
void reset_shader_state();
// Activates texture unit `unit`, enables 2D texturing there and binds name.
void bind_texture_unit(int unit, GLuint name);
// Unit 1 without texture, unit 0 active again.
void unbind_second_texture_unit();
// Makes name a texture with linear filtering and repeat wrapping when it is 0 (keeps it otherwise); it
// is left bound on the active unit.
void make_linear_texture(GLuint& name);

// The floor outline of the path (draw_square_outline hands it over): four flat quads around centre in its
// z plane, outer half size half_size, border 0.05 width, in the draw colour with no program and no light.
void draw_square_frame(const float centre[3], float half_size, float width);
// Its four quads as corner pairs: (outer x0, y0, x1, y1) per side.
void square_frame_quads(const float centre[3], float half_size, float width, float out[4][4]);
