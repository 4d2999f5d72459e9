/*
 * Holds the one scrolling list the menus share and moves it a row on every tenth frame while a
 * hint is set, dropping the hint at the list's end.
 */
#include "gui/actions/menu_scroll.h"

MenuScroll& menu_scroll()
{
    static MenuScroll scroll;
    return scroll;
}

void menu_scroll_tick(int frame_counter)
{
    if (frame_counter % 10 != 0) return;
    MenuScroll& m = menu_scroll();
    if (m.hint_up != 0) {
        if (m.list.selectedIndex() <= 0) {
            m.hint_up = 0;
        } else {
            m.list.stepUp();
        }
    }
    if (m.hint_down != 0) {
        if (m.list.selectedIndex() >= m.list.count - 1) {
            m.hint_down = 0;
        } else {
            m.list.stepDown();
        }
    }
}
