#pragma once

// Screenshots: the window picture read back from the GL frame buffer, saved as BMP or PPM.

struct SDL_Surface;

// Where the picture comes from. The GL frame buffer is the default; tests give a known pixel source.
struct FrameReader {
    int (*size)(int* width, int* height);  // the window's size; 0 on success
    // width x height RGB triples, rows packed (no padding), bottom row first; 0 on success
    int (*read_rgb)(int width, int height, unsigned char* pixels);
};

// Replaces the pixel source (null restores the GL frame buffer). Returns the previous one.
const FrameReader* screenshot_use_reader(const FrameReader* reader);
const FrameReader* screenshot_gl_reader();

// Largest picture side accepted; a bigger or non-positive size is refused before anything is allocated.
inline constexpr int kScreenshotMaxSide = 16384;

// 0 written; -1 when the size, the surface or the pixel buffer cannot be had or the file not written.
int write_bmp(const char* path, SDL_Surface* surface);
int write_bmp_sized(const char* path, int width, int height);
// 0 written; 1 after "cannot open %s for writing" or a bad size. The size is the window's.
int write_ppm(const char* path);
// kind 0 BMP of the window, kind 1 PPM; any other kind -1 and nothing written.
int save_frame_image(const char* path, int kind);

// A picture saved under a name from a script: always inside "screenshots/" (the name is made a bare
// file name first, so "../default.cfg" lands in "screenshots/default.cfg"). -1 for a name with nothing
// usable in it; otherwise as save_frame_image.
int save_script_screenshot(const char* name, int kind);
