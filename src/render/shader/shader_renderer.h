#pragma once
// Starting and stopping the GLSL path with the graphics: at every graphics start (the program's start
// and every video-mode change) the path decides whether it can run on this driver, builds its meshes,
// programs, targets and textures, picks the program variants the driver compiled (switching effect
// options off where it could not) and queues the capability line in "data/stats.dat".

// With the option shaders on: the whole start. The path runs afterwards (shader_path_active) unless the
// driver lacks GL 2.0 or framebuffer objects, or an essential program failed; the option shaders is
// then 0 and the fixed-function path draws.
void init_shader_renderer();
// Releases everything the start made on the GL context (before the context goes, or after a video-mode
// change made a new one); the path is off until the next start.
void release_shader_renderer();
// Whether the last start succeeded and nothing released it since.
bool shader_renderer_ready();
// The path on or off for the frames to come (the shader toggle): on only while the path is built, so
// switching it on before the next graphics start leaves the fixed-function path drawing until then.
void set_shader_path_active(int on);

extern unsigned anaglyph_textures[2];  // made with the option anaglyphic exactly 1, 0 when absent
