#pragma once
// The chat log: eight tabs, each a ring of 128 lines with its scrolling view. Tab 0 is the main tab;
// the others are opened for whispers, chat-room links and tabs the user adds. Main thread only.
//
// Text widths and the window size come from the screen record the program sets once the fonts are
// open (chat_set_screen); lines printed before that are kept and stored when it arrives.
#include <cstddef>

#include "gui/chat/scroll_list.h"

constexpr int CHAT_TABS = 8;
constexpr int CHAT_RING = 128;
constexpr int CHAT_LINE_UNITS = 300;  // with the terminator: at most 299 units of text
constexpr int CHAT_NAME_SIZE = 256;
constexpr int CHAT_DEFAULT_ROWS = 5;
constexpr int CHAT_MAX_ROWS = 20;
constexpr int CHAT_ROW_HEIGHT = 18;
constexpr int CHAT_LEFT = 8;
constexpr int CHAT_BOTTOM_MARGIN = 80;  // the chat grows upward from this far above the window's bottom
constexpr int CHAT_COMPACT_LINES = 4;
constexpr int CHAT_FULL_MODE_LINES = 10;

enum ChatTabKind : int {
    CHAT_TAB_FREE = 0,
    CHAT_TAB_SERVER = 1,   // main tab of a server or lobby connection
    CHAT_TAB_PRIVATE = 2,  // a whisper conversation
    CHAT_TAB_ROOM = 3,     // a chat-room link
    CHAT_TAB_USER = 4,     // added with /addtab
};

struct ChatLine {
    char16_t text[CHAT_LINE_UNITS];
    int type;    // MSGTYPE bits: the caller's low 8 bits, plus MSGTYPE::URL
    int colour;  // palette id chosen from the type
};

struct ChatTab {
    int client;  // client id of a private tab; -1 when unbound (tab 0 is never bound)
    int kind;    // ChatTabKind
    char name[CHAT_NAME_SIZE];  // peer or room, in the wire code page
    int head;    // ring index of the newest line, -1 when empty
    int first;   // ring index of the oldest line
    int count;   // 0..128
    int rows;    // visible rows, at most 20
    int unread;  // marked unread since it was last shown (kept so a rebuilt GUI can restore the mark)
    ScrollList view;
};

// How the chat measures: the chat font's width of a zero-terminated UTF-16 text, that font's scale and
// the window height. A null text_width means the fonts are not open yet.
struct ChatScreen {
    float (*text_width)(const char16_t* text);
    float font_scale;
    int window_height;
};

struct ChatLog {
    ChatTab tabs[CHAT_TABS];
    ChatLine lines[CHAT_TABS][CHAT_RING];
    int current;            // tab shown and written by echo_message
    float wrap_width;       // pixels: 560 - 16 x font scale
    int wrap_columns;       // 584 / integer font scale - 32; wrapping only while positive
    int selected_url_line;  // ring index in the current tab, -1 none
    ChatScreen screen;
};

// The program's chat log, made ready on first use, so printing before start-up is never a crash.
ChatLog& chat_log();

// Start-up: every tab empty, unbound and free, views in hover mode with 5 rows; then the wrap width.
void chat_init_tabs();
void reset_chat_wrap_width();
// Sets how the chat measures; the first call with a width function stores the lines kept so far.
// The screen alone, without the kept lines (chat_set_screen in chat_print.h stores those too).
void chat_log_set_screen(const ChatScreen& screen);

// Appends one line (at most 299 units) to a tab's ring, marks web addresses, colours it by type,
// places and scrolls the view.
void add_log_line(int tab, const char16_t* text, int type);
// Palette colour id of a stored type.
int chat_colour_for_type(int type);
// 1 when the text holds a web address the chat marks ("http://", "https://" or "www." followed by a
// letter or digit, with a "." later on).
int chat_line_has_url(const char16_t* text);

// Rows of every tab, capped at 20 (a negative count shows none); every view goes to the bottom.
void chat_set_lines_shown(int n);
// After a video-mode change: wrap width, 5 rows, and the tab buttons of every open tab again.

// Every tab empty (also the lines kept before the fonts were open).
// Empties every tab; chat_clear_all (chat_print.h) also drops the lines kept before the screen arrived.
void chat_log_clear();

// Queries of the current tab.
ScrollList* chat_get_view();
ChatLine* chat_get_lines();
int chat_get_first_line();
int chat_get_line_count();
int chat_get_visible_rows();
int chat_get_line_type(int index);  // type of ring index index of the current tab; 0 out of range
inline int chat_compact_lines() { return CHAT_COMPACT_LINES; }
inline int chat_full_mode_lines() { return CHAT_FULL_MODE_LINES; }

// Ring index shown in visible row r of the current tab's view, -1 when the row holds no line.
int chat_ring_index_of_row(int row);
