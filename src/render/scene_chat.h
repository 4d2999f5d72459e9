#pragma once
// The chat panel as the scene draws it: the lines straight to the screen every frame, or cached in a
// 1,024-pixel surface (mode 2) or framebuffer (mode 3) redrawn only when the lines change. The option
// `chatcache` chooses the mode; a framebuffer that is not complete turns caching off.
#include <cstdint>

#include <GL/glew.h>

struct SDL_Surface;

extern int chat_dirty;

extern SDL_Surface* chat_overlay_surface;
extern GLuint chat_overlay_texture;
extern GLuint chat_framebuffer;
extern GLuint chat_framebuffer_texture;
extern GLuint chat_framebuffer_depth;

void draw_chat_lines(float x, float ignored, int blend);
void refresh_chat_panel();
void init_chat_overlay();
void free_chat_overlay();
void init_chat_framebuffer();
// Deletes the texture, the depth renderbuffer and the framebuffer, so a rebuild leaks none of them.
void free_chat_framebuffer_texture();
void draw_chat_overlay();
void draw_chat_framebuffer();
