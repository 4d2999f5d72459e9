#pragma once
// Depth of field, the last pass of the GLSL frame: the finished 3D image blurred by each pixel's distance
// from a fixed focus depth, through the two window-size render targets. Runs only with the option
// depthoffield on, its two programs linked and both targets made; the 2D overlays come later and stay
// sharp.
#include <GL/glew.h>

constexpr float kFocusDepth = 0.97f;  // window depth values, 0 near .. 1 far
constexpr float kFStop = 150.0f;

extern GLuint dof_depth_texture;   // made on first use, 0 when absent
extern GLuint dof_colour_texture;

// Whether the pass can run this frame.
bool depth_of_field_on();
// The blur amount of a window depth (what the first stage writes as alpha before it saturates).
float depth_of_field_blur(float depth);

// The window's depth buffer (render size, from the lower left corner) into dof_depth_texture.
void copy_depth_for_dof();
// The three stages: blur amounts into target 2, a 3 x 3 blur into target 3, and the blur laid over the
// window weighted by the amounts.
void apply_depth_of_field();
// The whole window as 16 vertical strips in clip coordinates at depth 0.1, texture coordinates 0 to
// window size / texture size; reset_matrices loads identities (pushed and popped) first.
void draw_screen_quad(bool reset_matrices, int texture_width, int texture_height);
// Deletes both textures (the path's release).
void release_dof_textures();
