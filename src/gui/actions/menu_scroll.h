#pragma once
// The menus' scrolling list: a list drawn by a screen sets a hint when the pointer rests at its top or
// bottom edge, and while a screen is open the frame steps the list one row every tenth frame until it
// reaches that end.
#include "gui/chat/scroll_list.h"

struct MenuScroll {
    ScrollList list;
    int hint_up = 0;
    int hint_down = 0;
};

MenuScroll& menu_scroll();

// Once a frame while an action is open, with the frame counter (counted before it grows).
void menu_scroll_tick(int frame_counter);
