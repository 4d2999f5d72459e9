#pragma once

// The SDL window with its OpenGL context, the audio device, the GL state and video-mode changes.

struct SDL_Surface;
struct SDL_Rect;

extern SDL_Surface* video_surface;      // the surface of the last successful mode set
extern int render_width, render_height;  // size of the off-screen render targets
extern int pow2_render_size;            // set by the shader renderer: render targets need powers of two
extern int audio_open_failed;           // 1 for the whole run when the audio device did not open

// Starts SDL (video; audio separately, so a missing device is not fatal), sets the video mode, opens the
// audio device, key repeat and unicode, the cursors, loads the sounds and sets the caption.
// Ends the program with status 1 when SDL or the window cannot be started.
void init_sdl(int width, int height);
// GL attributes, then the mode; one retry without multisampling. Ends the program on a second failure.
void set_video_mode(int width, int height);
void init_gl_state();
void shutdown_sdl();
// Rebuilds the video mode from the fullscreen option and the window size, and everything in the context.
void reset_video();

// The narrowest listed mode at least as wide as window_width (the earlier on equal widths), else the
// first listed. -1 when the list is empty.
int choose_fullscreen_mode(const SDL_Rect* const* modes, int window_width);
// The smallest power of two not below n (n >= 1).
int pow2_at_least(int n);
// Where a window at (x, y) belongs: (100, 100) when an edge is negative, else where it is. 1 when it moves.
int corrected_window_position(int x, int y, int* out_x, int* out_y);

// Flip functions, each inverting one option in place.
void toggle_shaders();
void toggle_fluid();
void toggle_reflection();
void toggle_softshadow();
void toggle_ambientocclusion();
void toggle_bumpmapping();
void toggle_noreload();
// Whether the GLSL path is in use: the renderer's flag, read and flipped through the AppCallbacks slots.
int is_shader_path_active();
