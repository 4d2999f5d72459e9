#pragma once
// The widget font: measures and draws through the game's text renderer (render/text.h), so widget
// texts understand the colour, font and character codes of the chat and the menus.
#include <guichan/color.hpp>
#include <guichan/font.hpp>

#include <string>

namespace gcn {
class Graphics;
}

class TrueTypeFont : public gcn::Font {
public:
    explicit TrueTypeFont(int font);  // a font slot of the text renderer: 1 and 2 for the windows
    ~TrueTypeFont() override = default;

    int getWidth(const std::string& text) const override;
    int getHeight() const override;
    // alignment 0 draws from x; 2 draws the text so that it ends x pixels before the window's right edge.
    void drawString(gcn::Graphics* graphics, const std::string& text, int x, int y, int alignment);
    void drawString(gcn::Graphics* graphics, const std::string& text, int x, int y) override;
    // Left-aligned at fractional positions, at full opacity (the buttons' wobbling hover caption).
    void drawStringf(gcn::Graphics* graphics, const std::string& text, float x, float y);

    void setColour(int r, int g, int b, int a);
    void setPaletteColour(int colour_id, float alpha);  // alpha 0..1
    void setPassword(bool on);

    int font;
    int row_spacing = 0;
    gcn::Color colour{0, 0, 0, 255};
    bool password = false;
};
