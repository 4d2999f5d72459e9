/*
 * Draws the menu backdrop and the about page from static textures, and sets wrapped text within a
 * box. The backdrop sways with the clock, while the about page moves on by one small step per
 * draw.
 */
#include "render/screens.h"

#include <cmath>
#include <cstring>

#include <SDL/SDL.h>

#include "render/fighter_draw_looks.h"
#include "render/graphics_setup.h"
#include "render/hud.h"
#include "render/text.h"
#include "render/text_wrap.h"
#include "render/texture.h"
#include "shell/base/program_options.h"
#include "shell/base/text16.h"

float about_wobble = 0.0f;

namespace {
// A static texture whose file is missing is drawn all the same: the 128 x 128 magenta placeholder
// its failed load left shows what is missing, where it belongs.
void draw_static_scaled(int i, float x, float y, float s)
{
    Texture* t = static_textures[i].texture;
    if (t != nullptr)
        draw_texture_2d(t, x, y, s, s);
}

// The wrapper passes context back untouched; it points to the caller's font number, which must
// outlive the call.
float unit_advance(void* context, int code)
{
    int font = *static_cast<int*>(context);
    char16_t one[2] = {char16_t(code), 0};
    return text_width_w(font, one);
}

constexpr const char* about_lines[] = {
    "The Ancient Art of ZELKADON",
    "rediscovered in 2006",
    "made by the zelkadon team",
    nullptr,
};
}  // namespace

void draw_menu_backdrop()
{
    // Three radians a second, so a full swing takes about 2.1 seconds, and twice that where t is
    // halved.
    const double t = SDL_GetTicks() * 0.003;
    const float e = option_table[OPT_WIDTH].value / 2.0f - 172.0f;
    const float f = option_table[OPT_HEIGHT].value / 2.0f - 225.0f;
    const FighterLooks* uke = get_fighter_looks(1);
    // The bruise value of player 1 widens the logo's swing; without looks it counts as 0 and only
    // the slow cosine remains.
    const double m = uke ? uke->bruise_body[0] : 0.0;
    const double w = m * std::cos(t) + std::cos(t / 2.0);
    draw_static_scaled(TEX_SPLATT1, e + 130.0f, f + 270.0f, 1.0f);
    draw_static_scaled(TEX_BACKGROUND, e, f, 1.0f);
    draw_static_scaled(TEX_LOGO, float(e + std::sin(w) + 10.0), float(f + w + 10.0), 1.0f);
    draw_static_scaled(TEX_HEADER, float(e + std::sin(t / 2.0) + 105.0), f + 45.0f, 1.0f);
}

void draw_about_screen()
{
    draw_title("ABOUT");
    about_wobble += 0.00001f;
    // The scale starts near 1 and creeps up: after 1,000 draws the wobble is about 0.01 and the
    // scale about 1.1.
    draw_static_scaled(TEX_SPLATT1, 500.0f, 200.0f, float(std::sin(about_wobble) * 10.0 + 1.0));
    draw_lines_shadowed(about_lines);
    draw_hint("zelkadon 3.9 - 2026");
}

int draw_wrapped_text(const char* text, int font, float x, float y, float width, float height, float line_height)
{
    if (!text)
        return 0;
    // At most the first 255 units are used.
    char16_t units[256] = {};
    size_t length = std::strlen(text);
    to_utf16(units, text, length > 255 ? 255 : length);
    units[255] = 0;

    int lines = 0;
    float line_y = y;
    const char16_t* rest = units;
    char16_t w_letter[2] = {'W', 0};
    const bool whole_fits = text_width_w(font, units) <= width;
    if (!whole_fits) {
        // A box no wider than a W is not wrapped at all. Each line must fit whole: with height 50
        // and line height 20, two lines take 40 and a third would need 60.
        while (rest[0] && text_width_w(font, rest) > width && text_width_w(font, w_letter) < width &&
               line_y - y + line_height <= height) {
            int resume = 0;
            int n = wrap_next_line(rest, width, unit_advance, &font, &resume);
            // Without this stop, rest would never move and the loop would not end.
            if (n <= 0 && resume <= 0)
                break;  // no progress possible
            char16_t line[256];
            for (int i = 0; i < n && i < 255; ++i)
                line[i] = rest[i];
            line[n < 255 ? n : 255] = 0;
            draw_wstring_scaled(font, x, line_y, 1.0f, line);
            ++lines;
            line_y += line_height;
            // resume tells where the next line starts; when it is 0, the text continues right
            // after the n units drawn.
            rest += resume > 0 ? resume : n;
        }
    }
    // Draws text that fitted at once, the last piece after wrapping, or the unwrapped text of a
    // very narrow box, if there is height left.
    if (rest[0] && line_y - y + line_height <= height) {
        draw_wstring_scaled(font, x, line_y, 1.0f, rest);
        ++lines;
    }
    return lines;
}
