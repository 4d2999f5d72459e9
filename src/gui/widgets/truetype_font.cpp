/*
 * Measures and draws widget text through the text renderer; the font slot, colour and password
 * flag are the state these calls share. The colour goes to the renderer just before the text is
 * drawn, so a setter shows from the next draw on. Drawing adds the clip area's offset, which turns
 * the widget's own coordinates into window positions.
 */
#include "gui/widgets/truetype_font.h"

#include <guichan/exception.hpp>
#include <guichan/opengl/openglgraphics.hpp>

#include <algorithm>
#include <cstdio>

#include "particles/palette.h"
#include "render/draw_colour.h"
#include "render/text.h"
#include "shell/base/text_helpers.h"

namespace {

constexpr int kPasswordWidthLimit = 20;  // a password field never grows past twenty asterisks

// The clip offset of the widget being drawn; throws when the graphics are not the OpenGL back end,
// because the text renderer draws with GL directly.
const gcn::ClipRectangle& opengl_clip_area(gcn::Graphics* graphics, const char* function, unsigned line)
{
    // The cast of a null pointer also gives null, so null graphics throw as well.
    if (dynamic_cast<gcn::OpenGLGraphics*>(graphics) == nullptr)
        throw gcn::Exception("TrueTypeFont::drawString. Graphics object not an OpenGL graphics object!", function,
                             "..\\..\\src\\gui\\truetypefont", line);
    return graphics->getCurrentClipArea();
}

}  // namespace

TrueTypeFont::TrueTypeFont(int font) : font(font) {}

int TrueTypeFont::getWidth(const std::string& text) const
{
    // Asterisks are measured instead of the text, one per byte up to the limit: 25 bytes measure
    // as 20 asterisks, and a two-byte character counts as two.
    if (password) {
        char stars[kPasswordWidthLimit + 1];
        const int n = static_cast<int>(std::min<std::size_t>(text.size(), kPasswordWidthLimit));
        // The precision n cuts the literal to length, so a higher limit also needs a longer
        // literal.
        std::snprintf(stars, sizeof stars, "%.*s", n, "********************");
        return static_cast<int>(text_width(font, stars));
    }
    return static_cast<int>(text_width_utf8(font, text.c_str()));
}

int TrueTypeFont::getHeight() const
{
    // The spacing changes only the reported height, not the size of the drawn glyphs.
    return text_height(font) + row_spacing;
}

void TrueTypeFont::drawString(gcn::Graphics* graphics, const std::string& text, int x, int y)
{
    drawString(graphics, text, x, y, 0);
}

void TrueTypeFont::drawString(gcn::Graphics* graphics, const std::string& text, int x, int y, int alignment)
{
    if (text.empty()) return;
    set_draw_colour(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f);
    const gcn::ClipRectangle& clip = opengl_clip_area(graphics, "TrueTypeFont::drawString", 87);
    const float left = static_cast<float>(x + clip.xOffset), top = static_cast<float>(y + clip.yOffset);
    // The password test comes first, so masked text starts at the left even with alignment 2.
    if (password)
        draw_text_codes_utf8(font, left, top, mask_text(text.c_str(), '*'));
    else if (alignment == 2)
        draw_text_codes_utf8_right(font, static_cast<float>(x), top, text.c_str());  // x is a margin, not a position
    else
        draw_text_codes_utf8(font, left, top, text.c_str());
}

void TrueTypeFont::drawStringf(gcn::Graphics* graphics, const std::string& text, float x, float y)
{
    if (text.empty()) return;
    const gcn::ClipRectangle& clip = opengl_clip_area(graphics, "TrueTypeFont::drawStringf", 119);
    set_draw_colour(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
    // The password flag is not consulted here; the text appears as given.
    draw_text_codes_utf8(font, static_cast<float>(clip.xOffset) + x, static_cast<float>(clip.yOffset) + y,
                         text.c_str());
}

void TrueTypeFont::setColour(int r, int g, int b, int a)
{
    colour = gcn::Color(r, g, b, a);
}

void TrueTypeFont::setPaletteColour(int colour_id, float alpha)
{
    float rgb[3];
    colour_rgb(colour_id, rgb);
    // The casts drop fractions: an alpha of 0.5 gives 127.5 and is stored as 127.
    colour = gcn::Color(static_cast<int>(rgb[0] * 255.0f), static_cast<int>(rgb[1] * 255.0f),
                        static_cast<int>(rgb[2] * 255.0f), static_cast<int>(alpha * 255.0f));
}

void TrueTypeFont::setPassword(bool on)
{
    password = on;
}
