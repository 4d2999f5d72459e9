/*
 * Opens the fonts and fills a glyph cache for each on demand. get_glyph looks a code up in
 * font_table and on a miss calls load_glyph, which renders the character, pads it to a
 * power-of-two surface and uploads that as a texture for the drawers to bind. init_font_ttf has to
 * come before the first glyph, with a GL context current from then on. close_fonts frees surfaces
 * and textures and empties the cache, so the fonts can be opened again.
 */
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <SDL/SDL_ttf.h>

#include <cstdio>

#include "render/shapes.h"
#include "render/text.h"
#include "render/texture.h"

// The game's own font files; the build copies them from fonts-dejavu-core under these names.
FontSlot font_table[FONT_COUNT] = {
    {"data/fonts/zelkadon.ttf", 58, 1.0f, 0, 0, 1, nullptr, {}},
    {"data/fonts/ascii.ttf", 15, 1.0f, 0, 0, 0, nullptr, {}},
    {"data/fonts/zelkadon.ttf", 24, 1.0f, 0, 0, 0, nullptr, {}},
    {"data/fonts/misc.ttf", 36, 1.0f, 0, 0, 1, nullptr, {}},
};

namespace {

bool font_valid(int font)
{
    return font >= 0 && font < FONT_COUNT;
}

// Strictly greater: 15 gives 16, but 16 gives 32. The spare column leaves room for the one-pixel
// shift of the glyph in load_glyph.
int power_of_two_above(int v)
{
    int p = 1;
    while (p <= v) p <<= 1;
    return p;
}

int power_of_two_at_least(int v)
{
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

int init_font_ttf()
{
    for (int i = 0; i < FONT_COUNT; ++i) {
        FontSlot& slot = font_table[i];
        if (slot.path == nullptr) continue;
        slot.font = TTF_OpenFont(slot.path, slot.point_size);
        // Fonts opened before a failure stay open; close_fonts copes with the mixture by skipping
        // null ones.
        if (slot.font == nullptr) {
            std::fprintf(stderr, "init_font_ttf: Error with loading font %i\n", i);
            return 1;
        }
        TTF_SetFontStyle(slot.font, TTF_STYLE_NORMAL);
        slot.line_height = TTF_FontHeight(slot.font);
    }
    return 0;
}

void close_fonts()
{
    for (FontSlot& slot : font_table) {
        if (slot.font != nullptr) TTF_CloseFont(slot.font);
        slot.font = nullptr;
        slot.widest_glyph = 0;
        // Emptied entries above 0 no longer match their index, so they load again after the font
        // is reopened.
        for (GlyphEntry& g : slot.glyphs) {
            if (g.surface != nullptr) SDL_FreeSurface(g.surface);
            if (g.texture != 0) glDeleteTextures(1, &g.texture);
            g = GlyphEntry{};
        }
    }
}

float get_font_scale(int font)
{
    return font_valid(font) ? font_table[font].scale : 1.0f;
}

void load_glyph(int font, int code)
{
    if (!font_valid(font) || font_table[font].font == nullptr) return;
    code = glyph_code_of(code);
    FontSlot& slot = font_table[font];
    GlyphEntry& g = slot.glyphs[code];
    g = GlyphEntry{};
    g.code = code;  // first, so a glyph that fails is not tried again

    const Uint16 text[2] = {static_cast<Uint16>(code), 0};
    // White, so modulating by the draw colour gives exactly that colour.
    const SDL_Color white = {255, 255, 255, 0};
    SDL_Surface* rendered = TTF_RenderUNICODE_Blended(slot.font, text, white);
    if (rendered == nullptr) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        // The entry keeps width 0 and texture size 0, so this glyph draws nothing and takes no
        // room.
        return;
    }
    const int texture_width = power_of_two_above(rendered->w);
    const int texture_height = power_of_two_at_least(rendered->h > 0 ? rendered->h : 1);

    // Red in the lowest byte, alpha in the highest.
    SDL_Surface* rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, texture_width, texture_height, 32, 0x000000ff,
                                             0x0000ff00, 0x00ff0000, 0xff000000);
    if (rgba == nullptr) {
        SDL_FreeSurface(rendered);
        return;
    }
    SDL_SetAlpha(rendered, 0, 0);  // copy alpha unchanged instead of blending it
    SDL_Rect at = {1, 1, 0, 0};
    if (SDL_BlitSurface(rendered, nullptr, rgba, &at) != 0) {
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(rendered);
        return;
    }
    // Only the texture copy is faded; the surface kept in the entry stays as rendered.
    if (slot.fade) surface_fade_alpha(rgba, 0.5f);

    g.surface = rendered;
    g.width = rendered->w;
    g.height = rendered->h;
    g.texture_width = texture_width;
    g.texture_height = texture_height;
    if (g.width > slot.widest_glyph) slot.widest_glyph = g.width;

    glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    const GLint filter = font == FONT_BIG ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    SDL_LockSurface(rgba);
    // Row length counts pixels, hence pitch / 4. It is reset below because it would apply to later
    // uploads too.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, texture_width, texture_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

GlyphEntry* get_glyph(int font, int code)
{
    // Shared by lookups that have no font to use, with no texture and no width; callers must not
    // write to it.
    static GlyphEntry empty{};
    if (!font_valid(font)) return &empty;
    code = glyph_code_of(code);
    // Entry 0 holds code 0 from the start: character 0 draws nothing and has no width.
    GlyphEntry& g = font_table[font].glyphs[code];
    // An unused entry holds code 0, which differs from its index. A glyph that failed has its code
    // set and is returned as a hit of width 0.
    if (g.code != code) {
        if (font_table[font].font == nullptr) return &empty;  // a closed font measures as nothing
        load_glyph(font, code);
    }
    return &g;
}

// Expects the caller to have set texturing and blending. The quad has the size of the padded
// texture, so the pen must move by the width in the returned entry.
GlyphEntry* draw_glyph_quad(int font, float x, float y, int code)
{
    GlyphEntry* g = get_glyph(font, code);
    glBindTexture(GL_TEXTURE_2D, g->texture);
    const float w = static_cast<float>(g->texture_width), h = static_cast<float>(g->texture_height);
    draw_textured_rect(x, y, w, h, false);
    return g;
}

void draw_glyph(int font, float x, float y, int code, int blend)
{
    glEnable(GL_TEXTURE_2D);
    // Modulated by the draw colour, whatever environment the code drawer left behind.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    draw_glyph_quad(font, x, y, code);
    // Fixed values, not the ones found on entry: blending, lighting and the depth test are on
    // afterwards.
    glEnable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
}

// size is world units per texel: a texture 32 wide at size 0.5 gives a quad 16 wide, with (x, y,
// z) at its lower left corner.
void draw_glyph_3d(int font, float x, float y, float z, float size, int code)
{
    GlyphEntry* g = get_glyph(font, code);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    // Drops nearly transparent texels, which could otherwise write depth and hide what is drawn
    // behind them later.
    glAlphaFunc(GL_GREATER, 0.14f);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    float mv[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    // The transposed rotation undoes the view's turn, so the glyph faces the viewer.
    const GLfloat facing[16] = {mv[0], mv[4], mv[8], 0, mv[1], mv[5], mv[9], 0, mv[2], mv[6], mv[10], 0, x, y, z, 1};
    glMultMatrixf(facing);
    glBindTexture(GL_TEXTURE_2D, g->texture);
    const float w = g->texture_width * size, h = g->texture_height * size;
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    // Row 0 of the texture is the top of the glyph, so t = 1 belongs to the bottom edge.
    glTexCoord2f(0, 1);
    glVertex3f(0, 0, 0);
    glTexCoord2f(1, 1);
    glVertex3f(w, 0, 0);
    glTexCoord2f(1, 0);
    glVertex3f(w, h, 0);
    glTexCoord2f(0, 0);
    glVertex3f(0, h, 0);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}
