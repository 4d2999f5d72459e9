#pragma once
// Writes TGA images (the texture generators and the test fixtures use it). No GL, no other library.
#include <cstddef>
#include <cstdint>
#include <vector>

// Encodes width x height pixels of `components` bytes each (1 grey, 2 grey-alpha, 3 RGB, 4 RGBA; given
// in R, G, B, A order) as an uncompressed (type 2 or 3) or run-length (10 or 11) image.
std::vector<uint8_t> tga_encode(int width, int height, int components, const uint8_t* pixels, bool rle);
// Writes the encoding to path. 0 on success, 1 on failure (with a message).
int tga_write_file(const char* path, int width, int height, int components, const uint8_t* pixels, bool rle);
