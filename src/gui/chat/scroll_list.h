#pragma once
// The view model of a list of equal rows: which slice of the items shows, which row carries the
// cursor or the pointer, and where the rows lie on the screen. It draws nothing itself.

enum ScrollListMode : unsigned char {
    SCROLL_CURSOR = 0,       // the keys move a cursor row
    SCROLL_HOVER = 1,        // the pointer marks a row (the chat views)
    SCROLL_CURSOR_KEEP = 2,  // cursor mode that keeps cursor and offset on a new count
};

struct ScrollList {
    int enabled = 1;
    int counted = 0;     // 1 once an item count was set
    int cursor = 0;      // row within the visible rows, -1 none
    int count = 0;       // items
    int hover_row = -1;  // visible row under the pointer in hover mode, -1 none
    int hover_x = 0;     // pointer x recorded with hover_row
    int visible = 5;     // min(count, rows asked for)
    int x = 0, y = 0;    // top left corner of the first row (pixels, y downward)
    int row_height = 0;
    int offset = 0;      // item shown in the first visible row
    unsigned char mode = SCROLL_CURSOR;
    unsigned char input = 1;  // 1: pointer moves are taken

    void setCount(int items, int rows);
    void setGeometry(int left, int top, int height);
    int rowY(int row) const { return y + row * row_height; }
    int selectedIndex() const { return cursor == -1 ? -1 : cursor + offset; }
    void toTop();
    void toBottom();
    void up(int scroll_only);
    void down(int scroll_only);
    void stepUp();
    void stepDown();
    void pageUp();
    void pageDown();
    // The pointer counts as inside between the list's x and the window's right edge.
    void mouseMove(int px, int py, int window_width);
};
