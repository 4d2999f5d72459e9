#pragma once
// Everything the renderer keeps on the GL context, built after the window exists and released before
// every video-mode change and at exit: shapes and lists, the players' texture sets, the interface
// textures, fonts, the chat panel cache, screen copies and the bump-mapped meshes.
//
// The run loop's init_graphics and free_graphics (shell/graphics_hooks.h) run these two as the
// renderer's pair: register_graphics_hooks("render", free_render_graphics, init_render_graphics).

// Number of GL textures, lists and framebuffer objects this module holds (tests check for leaks).
struct GraphicsCounts {
    int player_textures;
    int static_textures;
    int chat_objects;
    int appearance_objects;  // the trails' textures, the flames' textures and particle contexts
};

void init_render_graphics();
void free_render_graphics();
bool graphics_ready();
GraphicsCounts graphics_counts();

// Texture-slot loaders of the customisation code: 0 on success, 1 when the slot does not exist or the
// file did not load. `folder` has no trailing separator.
int load_body_texture(int p, int b, const char* folder);
int load_body_bump_texture(int p, int b, const char* folder);
int load_joint_texture(int p, int j, const char* folder);
int load_joint_bump_texture(int p, int j, const char* folder);
int load_icon_texture(int p, const char* sub, const char* folder);
int load_dq_texture(int p, const char* folder, const char* name);
int load_ground_texture(int p, const char* folder, const char* name);
int apply_body_gradient(int p, int b, const float colour1[3], const float colour2[3]);
int make_emblem_texture(int p, const float colour1[3], const float colour2[3]);

struct Texture;
// Texture::draw_2d that leaves the depth test as it was (the texture drawer turns it on afterwards), so
// overlays drawn after it in the 2D pass are not hidden behind the scene's depth.
void draw_texture_2d(Texture* t, float x, float y, float sx, float sy);

void draw_static_texture_at(int i, float x, float y);
void draw_static_texture_scaled(int i, float x, float y, float s);
void draw_static_texture_3d(int i, float x, float y, float z, bool multiply);
