/*
 * Draws the visible chat rows, either directly or into a cache chosen by the chatcache option.
 * Whoever changes the lines sets chat_dirty; refresh_chat_panel then redraws the cache and clears
 * the flag, and does nothing while it is 0. Mode 2 needs init_chat_overlay to have run, while mode
 * 3 builds its framebuffer on first use. draw_chat_overlay and draw_chat_framebuffer put the
 * cached picture on the screen as one textured quad.
 */
#include "render/scene_chat.h"

#include <cstdio>

#include <SDL/SDL.h>

#include "particles/palette.h"
#include "render/draw_colour.h"
#include "render/host.h"
#include "render/text.h"
#include "render/texture.h"
#include "shell/base/program_options.h"

int chat_dirty = 0;
SDL_Surface* chat_overlay_surface = nullptr;
GLuint chat_overlay_texture = 0;
GLuint chat_framebuffer = 0;
GLuint chat_framebuffer_texture = 0;
GLuint chat_framebuffer_depth = 0;

namespace {
constexpr int panel = 1024;

// One line into the overlay surface, glyph by glyph, tinted with the draw colour.
void blit_line(float x, float y, const char16_t* text)
{
    for (int i = 0; text[i]; ++i) {
        char16_t c = text[i];
        // A caret and two digits switch the colour for the rest of the line and take no width:
        // "^07" selects id 7. The tests stop at the first mismatch, so a caret at the end of the
        // text never reads past the terminator.
        if (c == '^' && text[i + 1] >= '0' && text[i + 1] <= '9' && text[i + 2] >= '0' && text[i + 2] <= '9') {
            int id = (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
            if (id < 125)
                set_draw_colour_rgb_id(id);
            // Skips the two digits; the loop's own step passes the caret.
            i += 2;
            continue;
        }
        // Byte-order marks, in either byte order, are dropped without moving x.
        if (c == 0xfeff || c == 0xfffe)
            continue;
        GlyphEntry* g = get_glyph(FONT_SMALL, c);
        if (g && g->surface) {
            // The glyph's own surface is recoloured in place, so this must come before each blit.
            surface_recolour(g->surface, (unsigned char)(draw_colour[0] * 255), (unsigned char)(draw_colour[1] * 255),
                             (unsigned char)(draw_colour[2] * 255));
            // SDL takes only the position from this rectangle. It is cut to whole pixels, but x
            // keeps its fraction, so the error does not add up along the line.
            SDL_Rect at = {Sint16(x), Sint16(y), 0, 0};
            SDL_BlitSurface(g->surface, nullptr, chat_overlay_surface, &at);
        }
        char16_t one[2] = {c, 0};
        x += text_width_w(FONT_SMALL, one);
    }
}
}  // namespace

void draw_chat_lines(float x, float, int blend)
{
    if (!option_table[OPT_CHAT].value)
        return;
    int rows = render_host()->chat_visible_rows();
    for (int r = 0; r < rows; ++r) {
        int colour = 0;
        // A null row is skipped without moving the others, as each row has its own y from the
        // host.
        const char16_t* text = render_host()->chat_row_text(r, &colour);
        if (!text)
            continue;
        set_draw_colour_id(colour);
        float y = float(render_host()->chat_row_y(r));
        // Rows come in window coordinates, but the overlay's top edge lies at height - 512. In a
        // window 768 high, 256 is taken off, so a row at y 700 lands at 444 in the surface.
        if (option_table[OPT_CHATCACHE].value == 2 && chat_overlay_surface)
            blit_line(x, y - float(option_table[OPT_HEIGHT].value - 512), text);
        else
            draw_wstring_small(x, y, text, blend);
    }
}

void refresh_chat_panel()
{
    if (!chat_dirty)
        return;
    // With any other mode the flag stays set, so switching to a cached mode later redraws the
    // panel at once.
    switch (option_table[OPT_CHATCACHE].value) {
    case 1:
        begin_2d();
        draw_chat_lines(8, 80, 0);
        chat_dirty = 0;
        // The copy must come before the clear, which wipes the lines and anything else drawn in
        // this frame so far.
        copy_screen_textures();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        end_2d();
        break;
    case 2:
        // Leaving here keeps chat_dirty set, so the redraw is tried again on the next call.
        if (!chat_overlay_surface)
            break;
        // Blits only add glyphs, so the old lines have to be wiped to transparent first.
        SDL_FillRect(chat_overlay_surface, nullptr, SDL_MapRGBA(chat_overlay_surface->format, 255, 255, 255, 0));
        draw_chat_lines(8, 80, 1);
        upload_surface_texture(chat_overlay_surface, chat_overlay_texture);
        chat_dirty = 0;
        break;
    case 3:
        if (!chat_framebuffer)
            init_chat_framebuffer();
        // Still 0 when the extension is absent or the framebuffer was incomplete; caching has then
        // been turned off.
        if (!chat_framebuffer)
            break;
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, chat_framebuffer);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        begin_2d();
        draw_chat_lines(8, 80, 0);
        chat_dirty = 0;
        end_2d();
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
        break;
    default:
        break;
    }
}

void init_chat_overlay()
{
    // Both handles are overwritten, so an existing overlay must go through free_chat_overlay
    // first.
    glGenTextures(1, &chat_overlay_texture);
    chat_overlay_surface = SDL_CreateRGBSurface(SDL_SWSURFACE, panel, panel, 32, 0x000000ff, 0x0000ff00, 0x00ff0000,
                                                0xff000000);
}

void free_chat_overlay()
{
    if (chat_overlay_texture)
        glDeleteTextures(1, &chat_overlay_texture);
    // Zeroed handles make a second call harmless and turn draw_chat_overlay into a no-op.
    chat_overlay_texture = 0;
    if (chat_overlay_surface)
        SDL_FreeSurface(chat_overlay_surface);
    chat_overlay_surface = nullptr;
}

void init_chat_framebuffer()
{
    if (!GLEW_EXT_framebuffer_object) {
        std::printf("error\n");
        option_table[OPT_CHATCACHE].value = 0;
        return;
    }
    // Releasing the previous objects first lets this function be called again to rebuild.
    free_chat_framebuffer_texture();
    glGenTextures(1, &chat_framebuffer_texture);
    glBindTexture(GL_TEXTURE_2D, chat_framebuffer_texture);
    // The texture has no mipmaps, and the default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, panel, panel, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffersEXT(1, &chat_framebuffer_depth);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, chat_framebuffer_depth);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, panel, panel);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    glGenFramebuffersEXT(1, &chat_framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, chat_framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, chat_framebuffer_texture, 0);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                 chat_framebuffer_depth);
    // The check applies to the bound framebuffer, so it has to precede the unbinding.
    GLenum status = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
        std::printf("error\n");
        option_table[OPT_CHATCACHE].value = 0;
        free_chat_framebuffer_texture();
    }
}

void free_chat_framebuffer_texture()
{
    if (chat_framebuffer_texture)
        glDeleteTextures(1, &chat_framebuffer_texture);
    // GLEW leaves these function pointers null when the extension is not available.
    if (chat_framebuffer_depth && glDeleteRenderbuffersEXT)
        glDeleteRenderbuffersEXT(1, &chat_framebuffer_depth);
    if (chat_framebuffer && glDeleteFramebuffersEXT)
        glDeleteFramebuffersEXT(1, &chat_framebuffer);
    chat_framebuffer_texture = chat_framebuffer_depth = chat_framebuffer = 0;
}

void draw_chat_overlay()
{
    if (!chat_overlay_texture)
        return;
    // The quad is 1,024 high but starts 512 above the window's bottom edge, so its lower half
    // falls outside. At height 768 it spans 256 to 1280.
    float top = float(option_table[OPT_HEIGHT].value - 512);
    set_draw_colour_id(COLOUR_WHITE);
    // The 2D projection flips y, which turns the quad's winding: keep it from being culled.
    GLboolean cull = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, chat_overlay_texture);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2f(0, top);
    glTexCoord2f(1, 0); glVertex2f(panel, top);
    glTexCoord2f(1, 1); glVertex2f(panel, top + panel);
    glTexCoord2f(0, 1); glVertex2f(0, top + panel);
    glEnd();
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    if (cull)
        glEnable(GL_CULL_FACE);
}

void draw_chat_framebuffer()
{
    if (!chat_framebuffer_texture)
        return;
    // This quad ends at the bottom edge instead: at height 768 it spans -256 to 768. Its texture
    // rows run the other way from the overlay's, because a framebuffer's first row is its lowest.
    float top = float(option_table[OPT_HEIGHT].value - panel);
    GLboolean cull = glIsEnabled(GL_CULL_FACE), light = glIsEnabled(GL_LIGHTING), depth = glIsEnabled(GL_DEPTH_TEST);
    GLboolean mask;
    // The depth mask and the three switches are put back afterwards; blending and its function
    // stay as set here.
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, chat_framebuffer_texture);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex2f(0, top + panel);
    glTexCoord2f(1, 0); glVertex2f(panel, top + panel);
    glTexCoord2f(1, 1); glVertex2f(panel, top);
    glTexCoord2f(0, 1); glVertex2f(0, top);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glDepthMask(mask);
    if (cull) glEnable(GL_CULL_FACE);
    if (light) glEnable(GL_LIGHTING);
    if (depth) glEnable(GL_DEPTH_TEST);
}
