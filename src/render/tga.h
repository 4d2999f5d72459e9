#pragma once
// The TGA reader: decodes a file or a memory block into pixels, apart from any GL upload.
// Types 1, 2, 3 (raw) and 9, 10, 11 (run-length); only square power-of-two images are accepted.
// Hostile headers, palette indexes beyond the palette, short reads and cut run-length data are refused.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int TGA_MAX_EDGE = 4096;  // larger images are refused before anything is allocated

enum TgaFormat : int { TGA_RGB = 0, TGA_RGBA = 1, TGA_LUMINANCE = 2, TGA_LUMINANCE_ALPHA = 3 };

struct TgaImage {
    int width = 0;
    int height = 0;
    int format = TGA_RGB;   // see TgaFormat
    int components = 3;     // 3, 4, 1 or 2
    std::vector<uint8_t> pixels;  // width * height * components, rows in file order; empty for type 0
};

// Null on failure (a missing file silently; other failures print one line). The width and height of the
// header are reported even when the image is refused; depth is the header's pixel depth on success, else 0.
TgaImage* read_tga(const char* path, long* width, long* height, int* depth);
TgaImage* read_tga_memory(const uint8_t* data, std::size_t size, long* width, long* height, int* depth);

// Composites a four-component image over white and makes it opaque.
void tga_white_under_alpha(TgaImage& image);

// GL pixel format of a TgaFormat (GL_RGB, GL_RGBA, GL_LUMINANCE, GL_LUMINANCE_ALPHA).
unsigned tga_gl_format(int format);
