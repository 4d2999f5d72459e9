/*
 * Keeps the scroll position of a list as two numbers: offset, the first item shown, and cursor, a
 * row counted from there. The selected item is their sum, so a move changes the cursor inside the
 * window and the offset at its edges. Callers set the count and the geometry before the moves and
 * pointer tests mean anything. Scrolling and layout changes mark the chat dirty, while pointer
 * moves only record the row.
 */
#include "gui/chat/scroll_list.h"

#include <algorithm>

#include "gui/chat/chat_dirty.h"

void ScrollList::setCount(int items, int rows)
{
    count = items;
    visible = std::max(0, std::min(items, rows));  // a negative row count shows nothing
    counted = 1;
    // Only this mode starts again at the top; the other two leave cursor and offset as they were.
    if (mode == SCROLL_CURSOR) {
        cursor = 0;
        offset = 0;
    }
    chat_mark_dirty();
}

void ScrollList::setGeometry(int left, int top, int height)
{
    x = left;
    y = top;
    row_height = height;
    chat_mark_dirty();
}

void ScrollList::toTop()
{
    cursor = 0;
    offset = 0;
    chat_mark_dirty();
}

void ScrollList::toBottom()
{
    // An empty list has visible 0, so the cursor becomes -1, which means no row.
    cursor = visible - 1;
    offset = std::max(0, count - visible);
    chat_mark_dirty();
}

void ScrollList::up(int scroll_only)
{
    if (count == 0) return;
    if (scroll_only || mode == SCROLL_HOVER) {
        if (offset > 0) --offset;
    } else if (cursor == -1 || selectedIndex() <= 0) {
        // Going up from the first item wraps to the last: with count 10 and visible 5, cursor 4
        // and offset 5 select item 9.
        cursor = visible - 1;
        if (count > visible) offset = count - visible;
    } else if (cursor == 0) {
        --offset;
    } else {
        --cursor;
    }
    chat_mark_dirty();
}

void ScrollList::down(int scroll_only)
{
    if (count == 0) return;
    if (scroll_only) {
        if (offset + visible < count && selectedIndex() < count - 1) ++offset;
        chat_mark_dirty();
        return;
    }
    if (mode == SCROLL_HOVER) {
        if (selectedIndex() >= count - 1) return;
        // With the cursor on the last visible row, the steps below move the offset while more
        // items follow.
        cursor = visible - 1;
    }
    if (selectedIndex() >= count - 1) {
        cursor = 0;
        offset = 0;
    } else if (cursor == visible - 1) {
        ++offset;
    } else {
        ++cursor;
    }
    chat_mark_dirty();
}

// Unlike up, this stops at the first item instead of wrapping.
void ScrollList::stepUp()
{
    if (cursor == -1 || selectedIndex() <= 0) return;
    if (cursor == 0)
        --offset;
    else
        --cursor;
    chat_mark_dirty();
}

// Stops at the last item. From a cursor of -1 it enters the list at row 0, and an empty list
// returns at once because -1 >= -1.
void ScrollList::stepDown()
{
    if (selectedIndex() >= count - 1) return;
    if (cursor == visible - 1)
        ++offset;
    else
        ++cursor;
    chat_mark_dirty();
}

void ScrollList::pageUp()
{
    if (offset == 0) {
        if (cursor != -1) cursor = 0;
    } else {
        offset = std::max(0, offset - visible);
    }
    chat_mark_dirty();
}

void ScrollList::pageDown()
{
    // The bottom offset is the last one that still fills every visible row; a cursor of -1 must not
    // count as a row above the list, or the page would end one item past the last.
    const int bottom = std::max(0, count - visible);
    if (count - visible - offset - cursor >= visible) {
        // The limit matters near the end: count 10, visible 5, offset 1 and cursor -1 pass the
        // test with 5, and offset 6 is brought back to 5.
        offset = std::min(offset + visible, bottom);
    } else {
        offset = bottom;
        if (cursor != -1) cursor = visible - 1;
    }
    chat_mark_dirty();
}

void ScrollList::mouseMove(int px, int py, int window_width)
{
    if (!input) return;
    int row = -1;
    const bool inside = px >= x && px <= window_width && py >= y && py <= y + row_height * visible;
    // A row height of 0, the value before setGeometry, would divide by zero.
    if (inside && row_height > 0) {
        row = (py - y) / row_height;
        if (row >= visible) row = -1;  // the bottom edge itself lies below the last row
    }
    if (mode == SCROLL_HOVER) {
        hover_row = row;
        // hover_x keeps its old value when the pointer leaves, so it counts only while hover_row
        // is not -1.
        if (row != -1) hover_x = px;
    } else {
        cursor = row;
    }
}
