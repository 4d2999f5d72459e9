/*
 * Paints a scroll area from back to front: background, the vertical bar's parts, the horizontal
 * bar's parts, the corner between them and then the content. draw() decides by the two visibility
 * flags which parts are painted. The part painters below that draw anything push a clip area, work
 * in coordinates local to it and pop it again, so a return between the two would leave the clip
 * stack unbalanced for whatever is drawn next.
 */
#include "gui/widgets/zk_scroll_area.h"

#include <guichan/graphics.hpp>
#include <guichan/rectangle.hpp>

#include "gui/widgets/gui_colours.h"

ZKScrollArea::ZKScrollArea(gcn::Widget* content)
{
    setBackgroundColor(gui_light);
    setForegroundColor(gui_transparent);
    setBaseColor(gui_dark);
    setContent(content);
}

void ZKScrollArea::draw(gcn::Graphics* graphics)
{
    drawBackground(graphics);
    if (mVBarVisible) {
        drawUpButton(graphics);
        drawDownButton(graphics);
        drawVBar(graphics);
        drawVMarker(graphics);
    }
    if (mHBarVisible) {
        drawLeftButton(graphics);
        drawRightButton(graphics);
        drawHBar(graphics);
        drawHMarker(graphics);
    }
    // The square where both bars end belongs to neither of them, so it is filled here.
    if (mVBarVisible && mHBarVisible) {
        graphics->setColor(getBaseColor());
        graphics->fillRectangle(gcn::Rectangle(getWidth() - mScrollbarWidth, getHeight() - mScrollbarWidth,
                                               mScrollbarWidth, mScrollbarWidth));
    }
    drawChildren(graphics);
}

void ZKScrollArea::drawArrowButton(gcn::Graphics* graphics, const gcn::Rectangle& square, bool pressed, bool up)
{
    graphics->pushClipArea(square);
    const int h = square.height;
    graphics->setColor(pressed ? darken_colour(getBaseColor(), 48) : getBaseColor());
    graphics->fillRectangle(gcn::Rectangle(0, 0, square.width, h));
    // h / 4 lines, one pixel longer on each side per row, centred in the square.
    const int lines = h / 4;
    // A pressed arrow moves one pixel right and down, on a darker square.
    const int shift = pressed ? 1 : 0;
    const int centre = square.width / 2 + shift;
    const int top = (h - lines) / 2 + shift;
    graphics->setColor(getForegroundColor());
    // A 16 pixel square has 4 lines from row 6 on; half runs 0, 1, 2, 3 for the up arrow and 3, 2,
    // 1, 0 for the down arrow.
    for (int i = 0; i < lines; ++i) {
        const int half = up ? i : lines - 1 - i;
        graphics->drawLine(centre - half, top + i, centre + half, top + i);
    }
    graphics->popClipArea();
}

void ZKScrollArea::drawUpButton(gcn::Graphics* graphics)
{
    drawArrowButton(graphics, getUpButtonDimension(), mUpButtonPressed, true);
}

void ZKScrollArea::drawDownButton(gcn::Graphics* graphics)
{
    drawArrowButton(graphics, getDownButtonDimension(), mDownButtonPressed, false);
}

void ZKScrollArea::drawVBar(gcn::Graphics*)
{
    // The track is transparent: only the marker shows where the view is.
}

void ZKScrollArea::drawVMarker(gcn::Graphics* graphics)
{
    const gcn::Rectangle marker = getVerticalMarkerDimension();
    graphics->pushClipArea(marker);
    graphics->setColor(marker_colour);
    graphics->fillRectangle(gcn::Rectangle(1, 1, marker.width - 2, marker.height - 2));
    graphics->popClipArea();
}

void ZKScrollArea::drawHBar(gcn::Graphics* graphics)
{
    const gcn::Rectangle bar = getHorizontalBarDimension();
    // The bar takes its opacity from the base colour; the accent's own alpha is overwritten in
    // both colours.
    const int alpha = getBaseColor().a;
    graphics->pushClipArea(bar);
    gcn::Color fill = darken_colour(accent, 16);
    fill.a = alpha;
    graphics->setColor(fill);
    graphics->fillRectangle(gcn::Rectangle(0, 0, bar.width, bar.height));
    gcn::Color edge = darken_colour(accent, 48);
    edge.a = alpha;
    graphics->setColor(edge);
    graphics->drawLine(0, 0, bar.width, 0);
    graphics->popClipArea();
}
