#pragma once
// The sky and sun textures of the GLSL path. They are built at the path's start and built again into
// the same texture names whenever a look parameter changes, so a look changing every frame never
// leaks texture memory.
#include <GL/glew.h>

#include <cstdint>

extern GLuint sky_texture;  // 256 x 256, 0 when absent
extern GLuint sun_texture;  // 128 x 128, 0 when absent

// Uploads 0xAARRGGBB words as R, G, B, A bytes into a new texture: modulate environment, minification
// linear-mipmap-nearest, magnification linear, repeat on both axes, mipmaps built by GLU. Returns the
// name, 0 when GL gave none.
GLuint upload_mipmapped_texture(const std::uint32_t* pixels, int width, int height);
// The same into an existing texture name (0 when the upload failed, else name).
GLuint upload_mipmapped_texture_into(GLuint name, const std::uint32_t* pixels, int width, int height);

// Computes both textures from the current look and uploads them, into the names they already have.
// 0, or 1 when GL gave no texture name.
int build_sky_textures();
// Deletes both textures (release of the shader path, before a video-mode change drops the context).
void release_sky_textures();

// After a look change (render/world_look.cpp): both textures again from the changed look while the shader
// path is active; nothing while it is off.
void rebuild_sky_textures();
