/*
 * Works on SDL surfaces: uploads one to a GL texture, reads a single pixel, and edits alpha or
 * colour in place. The edits handle 32-bit surfaces and return silently for others, finding
 * channels through the surface's own masks and shifts. They lock the surface while touching its
 * pixels, because SDL requires that for some surfaces.
 */
#include <SDL/SDL.h>

#include "render/texture.h"

GLuint upload_surface_texture(SDL_Surface* surface, GLuint name)
{
    const int bytes = surface->format->BytesPerPixel;
    // A red mask of 0xff puts red in the lowest bits, which on a little-endian machine is the
    // first byte in memory, hence RGB order instead of BGR.
    const bool red_low = surface->format->Rmask == 0xff;
    GLenum format = bytes == 4 ? (red_low ? GL_RGBA : GL_BGRA) : (red_low ? GL_RGB : GL_BGR);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    SDL_LockSurface(surface);
    // SDL may pad rows, so GL is told the row length in pixels: a pitch of 416 bytes at 4 bytes is
    // 104. It is global GL state, so it goes back to 0 afterwards.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / bytes);
    glTexImage2D(GL_TEXTURE_2D, 0, bytes, surface->w, surface->h, 0, format, GL_UNSIGNED_BYTE, surface->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    SDL_UnlockSurface(surface);
    return name;
}

unsigned surface_get_pixel(SDL_Surface* surface, int x, int y)
{
    if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
    const int bpp = surface->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bpp;
    switch (bpp) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const Uint16*>(p);
    case 3: {
        const SDL_PixelFormat* f = surface->format;
        // Three-byte pixels have no matching integer type, so each channel's shift is turned into
        // a byte index: shift 16 is byte 2.
        const Uint8 r = p[f->Rshift / 8], g = p[f->Gshift / 8], b = p[f->Bshift / 8];
        return SDL_MapRGB(surface->format, r, g, b);
    }
    case 4: return *reinterpret_cast<const Uint32*>(p);
    default: return 0;
    }
}

void surface_fade_alpha(SDL_Surface* surface, float strength)
{
    if (surface == nullptr || surface->format->BytesPerPixel != 4 || surface->h <= 0) return;
    SDL_LockSurface(surface);
    const SDL_PixelFormat* f = surface->format;
    for (int y = 0; y < surface->h; ++y) {
        // The top row keeps its alpha and lower rows lose more. With height 64 and strength 0.5,
        // row 32 keeps 0.75, so alpha 200 becomes 150. A strength from 0 to 1 holds this factor
        // within 0 to 1.
        const float keep = 1.0f - (static_cast<float>(y) / static_cast<float>(surface->h)) * strength;
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 a = (row[x] & f->Amask) >> f->Ashift;
            const Uint32 faded = static_cast<Uint32>(static_cast<float>(a) * keep);
            row[x] = (row[x] & ~f->Amask) | ((faded << f->Ashift) & f->Amask);
        }
    }
    SDL_UnlockSurface(surface);
}

void surface_recolour(SDL_Surface* surface, unsigned char r, unsigned char g, unsigned char b)
{
    if (surface == nullptr || surface->format->BytesPerPixel != 4) return;
    SDL_LockSurface(surface);
    const SDL_PixelFormat* f = surface->format;
    const Uint32 colour = (static_cast<Uint32>(r) << f->Rshift) | (static_cast<Uint32>(g) << f->Gshift) |
                          (static_cast<Uint32>(b) << f->Bshift);
    for (int y = 0; y < surface->h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if (row[x] == 0x00FFFFFFu) continue;  // fully transparent white stays
            // Alpha is kept and the colour bits are replaced whole, so any shading in the old
            // colour is lost.
            row[x] = (row[x] & f->Amask) | colour;
        }
    }
    SDL_UnlockSurface(surface);
}
