/*
 * Runs a scrolling list through up, down, step, page and pointer calls and compares the cursor and
 * offset it ends with. The cursor is a row of the visible page and the offset is the item on its
 * top row, so the selected item is their sum, and a cursor of -1 means no row is selected. The
 * step test is table-driven: make_list puts a list into a row's starting state, the row's lambda
 * makes the step, and the loop compares the result. The other tests call setCount and mouseMove
 * directly, because they are about when state is reset and which row a point hits.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "gui/chat/scroll_list.h"

namespace {

struct ListCase {
    const char* name;
    // The mode matters to a step at the ends of the list: up(0) from offset 0 wraps in
    // SCROLL_CURSOR mode and stays put in SCROLL_HOVER mode.
    unsigned char mode;
    int count, rows;  // setCount
    int cursor, offset;  // before the step
    std::function<void(ScrollList&)> step;
    int want_cursor, want_offset;
};

ScrollList make_list(const ListCase& c)
{
    ScrollList list;
    list.mode = c.mode;
    // The count goes in before the cursor and offset, because a new count in SCROLL_CURSOR mode
    // sets both to 0 and would wipe the starting state of the case.
    list.setCount(c.count, c.rows);
    list.setGeometry(8, 100, 18);
    list.cursor = c.cursor;
    list.offset = c.offset;
    return list;
}

// Most positions follow from 12 items on 5 rows: the last page starts at offset 12 - 5 = 7, so
// cursor 4 with offset 7 is item 11, the last one. down(1) moves the offset and leaves the cursor
// at -1, while down(0) moves the cursor first and scrolls once it stands on row 4.
const ListCase CASES[] = {
    // Cursor mode wraps at both ends.
    {"up at the first item wraps to the last page", SCROLL_CURSOR, 12, 5, 0, 0, [](ScrollList& l) { l.up(0); }, 4, 7},
    {"up with no cursor wraps too", SCROLL_CURSOR, 12, 5, -1, 3, [](ScrollList& l) { l.up(0); }, 4, 7},
    {"up from row 0 scrolls", SCROLL_CURSOR, 12, 5, 0, 3, [](ScrollList& l) { l.up(0); }, 0, 2},
    {"up from row 2 moves the cursor", SCROLL_CURSOR, 12, 5, 2, 3, [](ScrollList& l) { l.up(0); }, 1, 3},
    {"down at the last item wraps to the top", SCROLL_CURSOR, 12, 5, 4, 7, [](ScrollList& l) { l.down(0); }, 0, 0},
    {"down on the last row scrolls", SCROLL_CURSOR, 12, 5, 4, 2, [](ScrollList& l) { l.down(0); }, 4, 3},
    {"down moves the cursor", SCROLL_CURSOR, 12, 5, 1, 2, [](ScrollList& l) { l.down(0); }, 2, 2},
    {"scroll-only down stops at the end", SCROLL_CURSOR, 12, 5, -1, 7, [](ScrollList& l) { l.down(1); }, -1, 7},
    {"scroll-only down", SCROLL_CURSOR, 12, 5, -1, 2, [](ScrollList& l) { l.down(1); }, -1, 3},
    {"empty list ignores up", SCROLL_CURSOR, 0, 5, 0, 0, [](ScrollList& l) { l.up(0); }, 0, 0},
    // Hover mode only scrolls upward.
    {"hover up scrolls", SCROLL_HOVER, 12, 5, 4, 7, [](ScrollList& l) { l.up(0); }, 4, 6},
    {"hover up at the top stays", SCROLL_HOVER, 12, 5, 4, 0, [](ScrollList& l) { l.up(0); }, 4, 0},
    {"hover down at the bottom stays", SCROLL_HOVER, 12, 5, 4, 7, [](ScrollList& l) { l.down(0); }, 4, 7},
    {"hover down scrolls from the last row", SCROLL_HOVER, 12, 5, 4, 5, [](ScrollList& l) { l.down(0); }, 4, 6},
    // Steps never wrap.
    {"stepUp at the first item stays", SCROLL_CURSOR, 12, 5, 0, 0, [](ScrollList& l) { l.stepUp(); }, 0, 0},
    {"stepUp from row 0 scrolls", SCROLL_CURSOR, 12, 5, 0, 4, [](ScrollList& l) { l.stepUp(); }, 0, 3},
    {"stepDown at the last item stays", SCROLL_CURSOR, 12, 5, 4, 7, [](ScrollList& l) { l.stepDown(); }, 4, 7},
    {"stepDown with no cursor takes row 0", SCROLL_CURSOR, 12, 5, -1, 0, [](ScrollList& l) { l.stepDown(); }, 0, 0},
    // Pages.
    {"pageUp at offset 0 goes to row 0", SCROLL_CURSOR, 12, 5, 3, 0, [](ScrollList& l) { l.pageUp(); }, 0, 0},
    {"pageUp keeps no cursor", SCROLL_CURSOR, 12, 5, -1, 0, [](ScrollList& l) { l.pageUp(); }, -1, 0},
    {"pageUp clamps at 0", SCROLL_CURSOR, 12, 5, 2, 3, [](ScrollList& l) { l.pageUp(); }, 2, 0},
    {"pageDown one page", SCROLL_CURSOR, 20, 5, 0, 0, [](ScrollList& l) { l.pageDown(); }, 0, 5},
    {"pageDown near the end goes to the bottom", SCROLL_CURSOR, 12, 5, 2, 4, [](ScrollList& l) { l.pageDown(); }, 4, 7},
    // With no cursor the page test counts one row too many; the offset still ends at the last page.
    {"pageDown with no cursor stops at the last page", SCROLL_CURSOR, 12, 5, -1, 3, [](ScrollList& l) { l.pageDown(); },
     -1, 7},
    {"toBottom", SCROLL_HOVER, 12, 5, 0, 0, [](ScrollList& l) { l.toBottom(); }, 4, 7},
    {"toBottom of an empty list", SCROLL_HOVER, 0, 5, 0, 0, [](ScrollList& l) { l.toBottom(); }, -1, 0},
};

TEST(ScrollList, StepsMoveCursorAndOffsetAsTheTableSays)
{
    for (const ListCase& c : CASES) {
        ScrollList list = make_list(c);
        c.step(list);
        // These are EXPECT checks with the case name attached, so a failing row is named and the
        // rows after it still run.
        EXPECT_EQ(list.cursor, c.want_cursor) << c.name;
        EXPECT_EQ(list.offset, c.want_offset) << c.name;
        // The page may not reach past the last item: offset 7 with 5 visible rows gives exactly
        // 12. For an empty list the bound becomes list.visible, which leaves no room for an offset
        // above 0.
        EXPECT_LE(list.offset + list.visible, list.count > 0 ? list.count : list.visible) << c.name;
    }
}

TEST(ScrollList, NewCountResetsOnlyInCursorMode)
{
    for (unsigned char mode : {SCROLL_CURSOR, SCROLL_HOVER, SCROLL_CURSOR_KEEP}) {
        ScrollList list;
        list.mode = mode;
        list.setCount(12, 5);
        list.cursor = 3;
        list.offset = 4;
        // One item more is enough to count as a new list in SCROLL_CURSOR mode; the other two
        // modes keep row 3 and offset 4.
        list.setCount(13, 5);
        const bool reset = mode == SCROLL_CURSOR;
        EXPECT_EQ(list.cursor, reset ? 0 : 3) << int(mode);
        EXPECT_EQ(list.offset, reset ? 0 : 4) << int(mode);
        EXPECT_EQ(list.visible, 5);
    }
    // The visible row count is the smaller of items and rows, and not below 0: 2 items on 5 rows
    // show 2.
    ScrollList few;
    few.setCount(2, 5);
    EXPECT_EQ(few.visible, 2);
    few.setCount(9, -3);
    EXPECT_EQ(few.visible, 0) << "a negative row count shows nothing";
}

TEST(ScrollList, PointerPicksTheRowUnderIt)
{
    struct Point {
        int x, y;
        int row;
    };
    // Rows at y 100, 118, 136 (3 visible); the right edge is the window's, 640.
    const Point points[] = {
        {8, 100, 0},  {300, 117, 0}, {300, 118, 1}, {640, 150, 2}, {300, 153, 2},
        {7, 110, -1}, {641, 110, -1}, {300, 99, -1}, {300, 154, -1},
    };
    for (const Point& p : points) {
        ScrollList hover;
        hover.mode = SCROLL_HOVER;
        hover.setCount(3, 5);
        // Left edge 8, top 100 and row height 18 put y 117 at 17 / 18 = row 0 and y 118 at row 1.
        // The point y 154 would be row 3, one past the three shown, so it counts as a miss.
        hover.setGeometry(8, 100, 18);
        hover.mouseMove(p.x, p.y, 640);
        EXPECT_EQ(hover.hover_row, p.row) << p.x << "," << p.y;
        // hover_x is compared for hits, where it must be the pointer's x; the test leaves its
        // value after a miss open.
        if (p.row != -1) {
            EXPECT_EQ(hover.hover_x, p.x);
        }

        // With the mode left at its default, the pointer moves the cursor itself, and a miss takes
        // the cursor away by setting it to -1.
        ScrollList cursor;
        cursor.setCount(3, 5);
        cursor.setGeometry(8, 100, 18);
        cursor.mouseMove(p.x, p.y, 640);
        EXPECT_EQ(cursor.cursor, p.row) << p.x << "," << p.y;
    }
    ScrollList off;
    off.setCount(3, 5);
    off.setGeometry(8, 100, 18);
    off.input = 0;
    off.cursor = 1;
    // This point lies on row 0, so a cursor still at 1 shows that the move had no effect.
    off.mouseMove(10, 100, 640);
    EXPECT_EQ(off.cursor, 1) << "pointer moves are ignored while input is off";
}

}  // namespace
