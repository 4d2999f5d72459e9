#pragma once
// The GLSL path's off-screen targets: framebuffer objects with one RGBA colour texture each (no depth
// or stencil), made at the path's start with the window size of that moment. Layout: 0 the floor
// occlusion (window / 4), 1 the stain atlas (2048 x 2048), then with depth of field on two window-size
// targets for its two stages, then with anaglyphic exactly 1 one window-size target.
#include <GL/glew.h>

struct RenderTarget {
    GLuint framebuffer;
    GLuint texture;
    int width;
    int height;
};

constexpr int kRenderTargetCapacity = 5;
constexpr int kWindowTarget = -1;    // any negative index is the window
constexpr int kCurrentTarget = -2;   // bind_render_target: the one bound now
constexpr int kFloorOcclusionTarget = 0;
constexpr int kDofFirstTarget = 2;
constexpr int kDofSecondTarget = 3;

extern int stain_atlas_target;  // index of the atlas, -1 until made
extern int anaglyph_target;     // -1 unless made

// 0 when every target was made; 1 after "Insufficient Video Memory. Abort." with the targets made
// before the failure kept (a failure among the depth-of-field ones also turns the option off).
int create_render_targets();
// Prints "Buffer %i is dimensions %i %i", makes and appends one target: 0, or 1 when the pool is full,
// GL raised an error or the framebuffer is not complete (nothing appended then).
int create_render_target(int width, int height);
// Binds the window (negative index) or a target (its texture on the active unit and its framebuffer),
// skipping the bind when it is the bound one, and sets the viewport to its size either way.
// 0, or 1 for an index no target has (nothing changes).
int bind_render_target(int index);
void release_render_targets();

int render_target_count();
int bound_render_target();
const RenderTarget* render_target(int index);  // null when there is no such target
// Whether the two depth-of-field stages have their targets (the pass must not run without them).
bool depth_of_field_targets_ready();
