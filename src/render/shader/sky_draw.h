#pragma once
// The sky dome around the camera, its mirror image below the floor, and the sun sprite, drawn first in
// every frame of the GLSL path. The program, the dome mesh and the object transforms belong to the
// path's machinery; the frame hands them over in a SkyDrawContext.
#include <GL/glew.h>

struct SkyDrawContext {
    GLuint program;  // the role topsimptex (0: fixed function)
    // Binds and draws the dome mesh (44-byte layout) as triangles, then unbinds its buffers.
    void (*draw_dome)();
    // Load the object transform (world = m local + pos, m row-major) into texture matrix 0, and its
    // mirror image below the floor (third row of m and pos.z negated).
    void (*set_object_transform)(const float m[9], const float pos[3]);
    void (*set_mirrored_object_transform)(const float m[9], const float pos[3]);
    const float* camera_world_pos;  // three floats
};

constexpr int kSkyDome = 1;
constexpr int kSkyMirroredDome = 2;

// Only while the look's sky_on is set. parts: kSkyDome and/or kSkyMirroredDome. Leaves blending,
// 2D and rectangle texturing off, back faces culled and counter-clockwise front faces.
void draw_sky(int draw_sun, int parts, const SkyDrawContext& context);

// One corner of the sun quad: 32 bytes as the client-memory draw reads them.
struct SunSpriteVertex {
    float position[3];
    float normal[3];
    float texcoord[2];
};
// The sun quad as two triangles centred at sun_light_dir x 550, 82.5 units across. A sun straight
// overhead spans the quad along the x and y axes.
void sun_sprite_vertices(const float sun_light_dir[3], SunSpriteVertex out[6]);
// Only while the look's sharp_shadow is set: the sun quad in the current GL state, from client memory
// with the buffers unbound.
void draw_sun_sprite();
