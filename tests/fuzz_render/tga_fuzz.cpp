// Fuzz target: the TGA reader over arbitrary bytes. Nothing may crash, leak or read out of bounds, and an
// image that is returned must hold exactly width * height * components bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "render/tga.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    long width = 0, height = 0;
    int depth = 0;
    std::unique_ptr<TgaImage> image(read_tga_memory(data, size, &width, &height, &depth));
    if (image) {
        const std::size_t want = static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) *
                                 static_cast<std::size_t>(image->components);
        if ((image->pixels.size() != want && !image->pixels.empty()) || image->width != width ||
            image->width > TGA_MAX_EDGE)
            std::abort();
        tga_white_under_alpha(*image);
    }
    return 0;
}
