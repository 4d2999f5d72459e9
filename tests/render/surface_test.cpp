/*
 * Checks the pixel helpers on small software surfaces made in memory, so no window is opened. Each
 * test writes known pixel words, runs one helper and reads the words back.
 */
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "render/texture.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface rgba(int w, int h)
{
    // The masks put red in the lowest byte and alpha in the highest, so on every byte order a
    // pixel word reads 0xAABBGGRR.
    return Surface(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000));
}

Uint32& pixel(SDL_Surface* s, int x, int y)
{
    // The pitch counts bytes and may include padding, so the row is found on a byte pointer before
    // the cast to pixels.
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

TEST(Surfaces, FadeHalvesTheAlphaTowardsTheBottom)
{
    Surface s = rgba(2, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) pixel(s.get(), x, y) = 0xFF112233u;
    surface_fade_alpha(s.get(), 0.5f);
    EXPECT_EQ(pixel(s.get(), 0, 0), 0xFF112233u);             // the top row keeps its alpha
    EXPECT_EQ(pixel(s.get(), 1, 2) >> 24, 191u);              // 255 * (1 - 2/4 * 0.5)
    EXPECT_EQ(pixel(s.get(), 1, 3) & 0x00FFFFFFu, 0x112233u);  // colour kept
}

TEST(Surfaces, RecolourKeepsAlphaAndSkipsTransparentWhite)
{
    Surface s = rgba(2, 1);
    pixel(s.get(), 0, 0) = 0x80FFFFFFu;
    pixel(s.get(), 1, 0) = 0x00FFFFFFu;
    surface_recolour(s.get(), 10, 20, 30);
    // 30, 20, 10 are 1E, 14, 0A: blue comes first in the word, and the alpha 80 is kept.
    EXPECT_EQ(pixel(s.get(), 0, 0), 0x801E140Au);
    EXPECT_EQ(pixel(s.get(), 1, 0), 0x00FFFFFFu);
}

TEST(Surfaces, GetPixelReadsInsideAndZeroOutside)
{
    Surface s = rgba(2, 2);
    pixel(s.get(), 1, 1) = 0x12345678u;
    EXPECT_EQ(surface_get_pixel(s.get(), 1, 1), 0x12345678u);
    EXPECT_EQ(surface_get_pixel(s.get(), 2, 0), 0u);
    EXPECT_EQ(surface_get_pixel(s.get(), -1, 0), 0u);
    Surface rgb(SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 24, 0x0000ff, 0x00ff00, 0xff0000, 0));
    // Three bytes per pixel: one pitch down and 3 bytes in is pixel (1, 1).
    Uint8* p = static_cast<Uint8*>(rgb->pixels) + rgb->pitch + 3;
    p[0] = 9, p[1] = 8, p[2] = 7;
    EXPECT_EQ(surface_get_pixel(rgb.get(), 1, 1), SDL_MapRGB(rgb->format, 9, 8, 7));
}

}  // namespace
