#pragma once
// A scroll area with the game's look: a transparent vertical track with a solid marker, flat arrow
// buttons and an accent-coloured horizontal bar. The left and right buttons and the horizontal marker
// are the toolkit's.
#include <guichan/color.hpp>
#include <guichan/widgets/scrollarea.hpp>

class ZKScrollArea : public gcn::ScrollArea {
public:
    explicit ZKScrollArea(gcn::Widget* content = nullptr);

    void draw(gcn::Graphics* graphics) override;

    gcn::Color accent{255, 255, 0, 255};      // the horizontal bar
    gcn::Color marker_colour{0, 0, 0, 255};   // fill of the vertical marker

protected:
    void drawUpButton(gcn::Graphics* graphics) override;
    void drawDownButton(gcn::Graphics* graphics) override;
    void drawVBar(gcn::Graphics* graphics) override;
    void drawHBar(gcn::Graphics* graphics) override;
    void drawVMarker(gcn::Graphics* graphics) override;

private:
    void drawArrowButton(gcn::Graphics* graphics, const gcn::Rectangle& square, bool pressed, bool up);
};
