#pragma once
// A caption-only button (no frame) that shows a second caption, with a short horizontal shake, while
// the mouse is over it or it has the keyboard focus.
#include <guichan/widgets/button.hpp>

#include <string>

class TrueTypeFont;

// Horizontal offset of the hover caption at a wobble phase: 4 sin(p) / p, and 4 at p = 0 (the limit),
// where the plain quotient would be 0 / 0.
float zk_button_wobble_offset(float phase);
// The phase after a drawn frame of frame_ms milliseconds.
float zk_button_next_phase(float phase, int frame_ms);

class ZKButton : public gcn::Button {
public:
    ZKButton();

    void setHoverCaption(const std::string& caption);
    void setButtonFont(TrueTypeFont* font);  // not owned; without one the global font is used

    void draw(gcn::Graphics* graphics) override;
    void mouseEntered(gcn::MouseEvent& event) override;
    void mouseExited(gcn::MouseEvent& event) override;

    TrueTypeFont* font = nullptr;
    bool hovered = false;
    std::string hover_caption;
    float phase = 0.0f;
};
