/*
 * Draws only the rows near the visible part of a list, so the cost follows the clip height and not
 * the number of elements. The span is computed apart from the drawing and needs no graphics.
 */
#include "gui/widgets/zk_list_box.h"

#include <guichan/font.hpp>
#include <guichan/graphics.hpp>
#include <guichan/listmodel.hpp>
#include <guichan/rectangle.hpp>

#include <algorithm>

ListRowSpan list_row_span(int list_y, int clip_height, int row_height, int element_count)
{
    if (row_height <= 0 || element_count <= 0) return {0, 0};  // closed fonts measure 0 high
    // The extra row covers one that is cut at an edge. With list_y -35, clip height 100, row
    // height 10 and 50 elements, rows is 11 and the span is 3 to 14, end excluded.
    const int rows = std::min(clip_height / row_height + 1, element_count);
    const int first = list_y < 0 ? -list_y / row_height : 0;
    return {first, std::min(first + rows, element_count)};
}

void ZKListBox::draw(gcn::Graphics* graphics)
{
    if (mListModel == nullptr) return;
    graphics->setFont(getFont());
    const int row_height = static_cast<int>(getRowHeight());
    const ListRowSpan span =
        list_row_span(getY(), graphics->getCurrentClipArea().height, row_height, mListModel->getNumberOfElements());
    const int font_height = getFont()->getHeight();
    // Centres the text in a taller row; a font as high as the row or higher starts at its top.
    const int text_dy = font_height < row_height ? (row_height - font_height) / 2 : 0;
    graphics->setColor(getForegroundColor());
    for (int i = span.first; i < span.end; ++i) {
        const int y = i * row_height;
        if (i == mSelected) {
            graphics->setColor(getSelectionColor());
            graphics->fillRectangle(gcn::Rectangle(0, y, getWidth(), row_height));
            // Restored so that the text and later rows do not use the selection colour.
            graphics->setColor(getForegroundColor());
        }
        graphics->drawText(mListModel->getElementAt(i), 1, y + text_dy);
    }
}
