/*
 * Encodes pixels as a TGA in memory, raw or run-length packed, and can write the result to a file.
 * tga_encode builds the header, then appends pixels through put_pixel, which sets the byte order;
 * tga_write_file saves that buffer and reports success as 0 and failure as 1.
 */
#include "render/tga_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// File order of one pixel: B G R [A] for colour, L [A] for grey.
void put_pixel(std::vector<uint8_t>& out, const uint8_t* px, int components)
{
    if (components >= 3) {
        out.push_back(px[2]);
        out.push_back(px[1]);
        out.push_back(px[0]);
        if (components == 4) out.push_back(px[3]);
    } else {
        for (int k = 0; k < components; ++k) out.push_back(px[k]);
    }
}
}  // namespace

std::vector<uint8_t> tga_encode(int width, int height, int components, const uint8_t* pixels, bool rle)
{
    // The fields left at zero mean no image ID and no palette, so pixels start right at byte 18.
    std::vector<uint8_t> out(18, 0);
    const bool grey = components <= 2;
    out[2] = static_cast<uint8_t>(grey ? (rle ? 11 : 3) : (rle ? 10 : 2));
    // Sizes are split low byte first: 300 becomes 0x2C, 0x01. Two bytes hold at most 65535.
    out[12] = static_cast<uint8_t>(width & 0xFF);
    out[13] = static_cast<uint8_t>(width >> 8);
    out[14] = static_cast<uint8_t>(height & 0xFF);
    out[15] = static_cast<uint8_t>(height >> 8);
    out[16] = static_cast<uint8_t>(components * 8);
    out[17] = static_cast<uint8_t>(components == 4 || components == 2 ? 8 : 0);  // alpha bits
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    const std::size_t stride = static_cast<std::size_t>(components);
    if (!rle) {
        for (std::size_t i = 0; i < count; ++i) put_pixel(out, pixels + i * stride, components);
        return out;
    }
    std::size_t i = 0;
    while (i < count) {
        // A run of equal pixels becomes one repeat packet; otherwise gather up to 128 distinct ones.
        std::size_t run = 1;
        while (i + run < count && run < 128 &&
               std::memcmp(pixels + (i + run) * stride, pixels + i * stride, stride) == 0)
            ++run;
        if (run > 1) {
            // The high bit marks a repeat and the rest is the length minus one: 5 equal pixels
            // give 0x84 and one pixel.
            out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            put_pixel(out, pixels + i * stride, components);
            i += run;
            continue;
        }
        std::size_t raw = 1;
        // Stops before a pixel that equals its successor, since a run starts there: A B C C C
        // becomes 0x01 A B, then 0x82 C. The last pixel has no successor, so the bounds test
        // admits it without reading past the end.
        while (i + raw < count && raw < 128 &&
               (i + raw + 1 >= count ||
                std::memcmp(pixels + (i + raw) * stride, pixels + (i + raw + 1) * stride, stride) != 0))
            ++raw;
        out.push_back(static_cast<uint8_t>(raw - 1));
        for (std::size_t k = 0; k < raw; ++k) put_pixel(out, pixels + (i + k) * stride, components);
        i += raw;
    }
    return out;
}

int tga_write_file(const char* path, int width, int height, int components, const uint8_t* pixels, bool rle)
{
    std::vector<uint8_t> bytes = tga_encode(width, height, components, pixels, rle);
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "tga_write_file: cannot create %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The close comes first in the test so that it happens even after a failed write. Buffered
    // data may reach the disk only then, so its result counts too.
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "tga_write_file: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
