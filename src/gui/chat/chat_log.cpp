/*
 * Stores each tab's lines in a ring and keeps the tab's scrolling view in step with it. A new line
 * goes in at head and takes its colour from its type bits; then the view's count, position and
 * offset follow. The log sets itself up on the first chat_log() call. The queries at the end read
 * the current tab, and a visible row becomes a ring index through the view's offset and the tab's
 * oldest line.
 */
#include "gui/chat/chat_log.h"

#include <algorithm>
#include <cstring>

#include "gui/chat/chat_dirty.h"
#include "gui/chat/url_find.h"
#include "gui/chat/msg_type.h"
#include "particles/palette.h"

namespace {

ChatLog& storage()
{
    static ChatLog log;
    return log;
}

bool ready = false;

struct TypeColour {
    int type;
    int colour;
};
// Colour by the stored type; a type not listed (2 alone, for one) reads as msg_notype.
constexpr TypeColour TYPE_COLOURS[] = {
    {MSGTYPE::NONE, COLOUR_MSG_NOTYPE},
    {MSGTYPE::SERVER, COLOUR_MSG_SERVER},
    {MSGTYPE::SERVER | MSGTYPE::URL, COLOUR_MSG_URLSERVER},
    {MSGTYPE::INGAME, COLOUR_MSG_INGAME},
    {MSGTYPE::INGAME | MSGTYPE::URL, COLOUR_MSG_GAMURL},
    {MSGTYPE::USER, COLOUR_MSG_USER},
    {MSGTYPE::USER | MSGTYPE::URL, COLOUR_MSG_URL},
    {MSGTYPE::PLAYER, COLOUR_MSG_PLAYER},
    {MSGTYPE::PLAYER | MSGTYPE::URL, COLOUR_MSG_URL},
    {MSGTYPE::PRIVATE, COLOUR_MSG_WHISPER},
};

int ring_wrap(int index)
{
    // The added CHAT_RING brings a negative remainder back into the ring: -1 gives 127, and 128
    // gives 0.
    return ((index % CHAT_RING) + CHAT_RING) % CHAT_RING;
}

bool valid_tab(int tab)
{
    return tab >= 0 && tab < CHAT_TABS;
}

// The chat grows upward from CHAT_BOTTOM_MARGIN above the window's bottom, one row per shown line.
void place_view(ChatTab& t)
{
    // With 3 lines, 5 rows and a window 600 high, y is 600 - 18 * 3 - 80 = 466; an empty tab gives
    // 520.
    const int shown = std::max(0, std::min(t.count, t.rows));
    t.view.setGeometry(CHAT_LEFT, chat_log().screen.window_height - CHAT_ROW_HEIGHT * shown - CHAT_BOTTOM_MARGIN,
                       CHAT_ROW_HEIGHT);
}

void empty_tab(ChatTab& t, ChatLine* ring)
{
    std::memset(ring, 0, sizeof(ChatLine) * CHAT_RING);
    t.head = -1;
    t.first = 0;
    t.count = 0;
    t.rows = CHAT_DEFAULT_ROWS;
}

}  // namespace

ChatLog& chat_log()
{
    if (!ready) {
        ready = true;
        chat_init_tabs();
    }
    return storage();
}

void chat_init_tabs()
{
    // Must be set before place_view runs below, because that calls chat_log(), which would
    // otherwise start a second initialisation inside this one.
    ready = true;
    ChatLog& log = storage();
    for (int i = 0; i < CHAT_TABS; ++i) {
        ChatTab& t = log.tabs[i];
        empty_tab(t, log.lines[i]);
        t.client = -1;
        t.kind = CHAT_TAB_FREE;
        t.name[0] = '\0';
        t.unread = 0;
        t.view = ScrollList{};
        t.view.mode = SCROLL_HOVER;
        t.view.setCount(0, CHAT_DEFAULT_ROWS);
        place_view(t);
    }
    log.current = 0;
    log.selected_url_line = -1;
    reset_chat_wrap_width();
    chat_mark_dirty();
}

void reset_chat_wrap_width()
{
    ChatLog& log = storage();
    const float scale = log.screen.font_scale > 0.0f ? log.screen.font_scale : 1.0f;
    // A scale below 1 must not make the column divisor 0.
    const int whole_scale = std::max(1, static_cast<int>(scale));
    // A scale of 2 gives 528 pixels and 584 / 2 - 32 = 260 columns. The columns reach 0 at a scale
    // of 18, and the printer then stops wrapping.
    log.wrap_width = 560.0f - 16.0f * scale;
    log.wrap_columns = 584 / whole_scale - 32;
}

void chat_log_set_screen(const ChatScreen& screen)
{
    ChatLog& log = chat_log();
    log.screen = screen;
    reset_chat_wrap_width();
    for (ChatTab& t : log.tabs) place_view(t);
    chat_mark_dirty();
}

int chat_colour_for_type(int type)
{
    for (const TypeColour& row : TYPE_COLOURS)
        if (row.type == type) return row.colour;
    return COLOUR_MSG_NOTYPE;
}

int chat_line_has_url(const char16_t* text)
{
    int start = -1, end = -1;
    return find_chat_url(text, &start, &end) == 0 ? 1 : 0;
}

void add_log_line(int tab, const char16_t* text, int type)
{
    if (!valid_tab(tab) || text == nullptr) return;
    ChatLog& log = chat_log();
    ChatTab& t = log.tabs[tab];
    chat_mark_dirty();
    const int selected_before = t.view.selectedIndex();
    const bool was_full = t.count == CHAT_RING;

    t.count = std::min(t.count + 1, CHAT_RING);
    t.head = ring_wrap(t.head + 1);
    // In a full ring the slot after the newest line holds the oldest. The 128th line lands on
    // index 127 and first stays 0; the next one overwrites index 0 and first becomes 1.
    if (t.count == CHAT_RING) t.first = ring_wrap(t.head + 1);

    ChatLine& line = log.lines[tab][t.head];
    int stored = type & 0xFF;
    // Has to come before the colour lookup, which compares the whole value: a PLAYER line with an
    // address needs the PLAYER | URL row.
    if (chat_line_has_url(text)) stored |= MSGTYPE::URL;
    std::size_t n = 0;
    while (n < CHAT_LINE_UNITS - 1 && text[n] != 0) {
        line.text[n] = text[n];
        ++n;
    }
    std::fill(line.text + n, line.text + CHAT_LINE_UNITS, u'\0');
    line.type = stored;
    line.colour = chat_colour_for_type(stored);
    // The slot just overwritten held the selected address, so the old index would now point at a
    // different line.
    if (tab == log.current && t.head == log.selected_url_line) log.selected_url_line = -1;

    t.view.setCount(t.count, t.rows);
    if (t.count <= t.rows) place_view(t);
    // A reader who has scrolled up is left in place. With 20 lines and 5 rows, a selection at 14
    // gives 6 > 5 and the view stays; at 15 it follows to the bottom. A line with the PLAYER bit
    // goes to the bottom regardless.
    const bool scrolled_up = t.count > t.rows && t.count - selected_before > t.rows && !(type & MSGTYPE::PLAYER);
    if (scrolled_up) {
        // The ring dropped its oldest line: one step up keeps the same lines in view.
        if (was_full) t.view.up(0);
    } else {
        t.view.toBottom();
    }
}

void chat_set_lines_shown(int n)
{
    n = std::max(0, std::min(n, CHAT_MAX_ROWS));
    for (ChatTab& t : chat_log().tabs) {
        t.rows = n;
        t.view.setCount(t.count, n);
        place_view(t);
        t.view.toBottom();
    }
    chat_mark_dirty();
}

// Lines, ring indexes, row counts and views start over, while each tab keeps its client, kind,
// name and unread mark.
void chat_log_clear()
{
    ChatLog& log = chat_log();
    for (int i = 0; i < CHAT_TABS; ++i) {
        ChatTab& t = log.tabs[i];
        empty_tab(t, log.lines[i]);
        t.view.setCount(0, 0);
        place_view(t);
    }
    log.selected_url_line = -1;
    chat_mark_dirty();
}

ScrollList* chat_get_view() { return &chat_log().tabs[chat_log().current].view; }
ChatLine* chat_get_lines() { return chat_log().lines[chat_log().current]; }
int chat_get_first_line() { return chat_log().tabs[chat_log().current].first; }
int chat_get_line_count() { return chat_log().tabs[chat_log().current].count; }
int chat_get_visible_rows() { return chat_log().tabs[chat_log().current].rows; }

int chat_get_line_type(int index)
{
    if (index < 0 || index >= CHAT_RING) return 0;
    return chat_log().lines[chat_log().current][index].type;
}

int chat_ring_index_of_row(int row)
{
    const ChatLog& log = chat_log();
    const ChatTab& t = log.tabs[log.current];
    if (row < 0 || row >= t.view.visible) return -1;
    const int item = t.view.offset + row;
    if (item < 0 || item >= t.count) return -1;
    // With first 100 and offset 20, row 10 is item 30 and wraps to index 130 - 128 = 2.
    return ring_wrap(t.first + item);
}
