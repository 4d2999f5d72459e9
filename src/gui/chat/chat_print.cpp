/*
 * Brings text from the UTF-8, UTF-16 and printf-style entries to UTF-16 and passes it on in a
 * fixed order: console hook, file copy, wrapping, storage. While the screen record has no width
 * function, lines wait in a small ring here, and chat_set_screen moves them into the log later.
 * Each wrapped piece becomes a log line of its own with the type of the whole text.
 */
#include "gui/chat/chat_print.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_tabs.h"
#include "gui/chat/chat_text.h"
#include "gui/chat/chat_wrap.h"
#include "gui/gui_host.h"
#include "shell/base/text16.h"

namespace {

struct KeptLine {
    int tab;
    int type;
    char16_t text[CHAT_LINE_UNITS];
};
KeptLine kept[CHAT_KEPT_LINES];
int kept_first = 0;
int kept_count = 0;
std::FILE* line_copy = nullptr;

void copy_line(const char16_t* text)
{
    if (line_copy == nullptr) return;
    // A UTF-16 unit takes at most 3 bytes in UTF-8, so 299 units and the terminator need 898 of
    // these 900 bytes.
    char utf8[CHAT_LINE_UNITS * 3];
    utf16_to_utf8(utf8, sizeof utf8, text);
    std::fprintf(line_copy, "chat: %s\n", utf8);
    // Flushed line by line, so another process can read the text while the program is still
    // running.
    std::fflush(line_copy);
}

// The oldest kept line gives way when more arrive than the store holds.
void keep_line(int tab, const char16_t* text, int type)
{
    if (kept_count == CHAT_KEPT_LINES) {
        kept_first = (kept_first + 1) % CHAT_KEPT_LINES;
        --kept_count;
    }
    // With 64 lines kept from index 0, the 65th moves kept_first to 1 and goes into slot (1 + 63)
    // % 64 = 0.
    KeptLine& k = kept[(kept_first + kept_count) % CHAT_KEPT_LINES];
    k.tab = tab;
    k.type = type;
    int n = 0;
    while (n < CHAT_LINE_UNITS - 1 && text[n] != 0) {
        k.text[n] = text[n];
        ++n;
    }
    k.text[n] = 0;
    ++kept_count;
}

void store_wrapped(int tab, const char16_t* text, int type)
{
    ChatLog& log = chat_log();
    char16_t work[CHAT_LINE_UNITS];
    int n = 0;
    while (n < CHAT_LINE_UNITS - 1 && text[n] != 0) {
        work[n] = text[n];
        ++n;
    }
    work[n] = 0;
    const ChatTextWidth width = log.screen.text_width;
    const char16_t* rest = work;
    bool stored = false;
    while (rest[0] != 0 && log.wrap_columns > 0 && width(rest) > log.wrap_width) {
        int piece_end = 0, next = 0;
        chat_wrap_cut(rest, log.wrap_width, width, &piece_end, &next);
        if (next <= 0) break;  // nothing can be cut off: the rest stays one line
        // piece_end limits what is stored and next is where the following row starts, so units
        // between the two are left out. A piece_end of 0 only moves on and stores no empty line.
        if (piece_end > 0) {
            char16_t piece[CHAT_LINE_UNITS];
            std::copy(rest, rest + piece_end, piece);
            piece[piece_end] = 0;
            add_log_line(tab, piece, type);
            stored = true;
        }
        rest += next;
    }
    if (rest[0] != 0) {
        add_log_line(tab, rest, type);
        stored = true;
    }
    // Text that produced no line leaves the unread mark alone, and the tab being read never gets
    // one here.
    if (stored && tab != log.current) chat_mark_tab_unread(tab);
}

}  // namespace

void echo_wrapped(int tab, const char16_t* text, int type, int raw)
{
    if (text == nullptr || tab < 0 || tab >= CHAT_TABS) return;
    if (!raw) {
        char narrow[CHAT_LINE_UNITS];
        from_utf16(narrow, text, CHAT_LINE_UNITS - 1);
        // A non-zero answer takes the line away from the chat: it reaches neither the file copy
        // nor the log. Raw lines skip this question.
        if (gui_host()->console_hook(narrow, type & 0xFF) != 0) return;
    }
    copy_line(text);
    if (chat_log().screen.text_width == nullptr) {
        // The hook and the file copy are already done for a kept line, so chat_store_kept_lines
        // hands it straight to store_wrapped and neither happens twice.
        if (text[0] != 0) keep_line(tab, text, type);
        return;
    }
    store_wrapped(tab, text, type);
}

void echo_utf8_to_tab(int tab, const char* text, int type, int raw)
{
    if (text == nullptr) return;
    char16_t wide[CHAT_LINE_UNITS];
    utf8_to_utf16_bounded(wide, CHAT_LINE_UNITS, text);
    echo_wrapped(tab, wide, type, raw);
}

void echo_message(const char* text, int type)
{
    echo_utf8_to_tab(chat_log().current, text, type, 0);
}

void echo_message_to_tab(int tab, const char* text, int type)
{
    echo_utf8_to_tab(tab, text, type, 0);
}

void echo_message_raw(const char* text, int type, int raw)
{
    echo_utf8_to_tab(chat_log().current, text, type, raw);
}

void echo_message16(const char16_t* text, int type)
{
    echo_wrapped(chat_log().current, text, type, 0);
}

void echo_format(int type, const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    echo_message(text, type);
}

int chat_kept_line_count() { return kept_count; }

void chat_store_kept_lines()
{
    if (chat_log().screen.text_width == nullptr) return;
    // Taken off the store first: a line stored here may not come back to it.
    while (kept_count > 0) {
        const KeptLine line = kept[kept_first];
        kept_first = (kept_first + 1) % CHAT_KEPT_LINES;
        --kept_count;
        store_wrapped(line.tab, line.text, line.type);
    }
}

void chat_drop_kept_lines()
{
    kept_first = 0;
    kept_count = 0;
}

void chat_set_screen(const ChatScreen& screen)
{
    // The screen must be in place first, because store_wrapped measures the kept lines with its
    // width function and the wrap width derived from its font scale.
    chat_log_set_screen(screen);
    if (screen.text_width != nullptr) chat_store_kept_lines();
}

void chat_clear_all()
{
    chat_log_clear();
    chat_drop_kept_lines();
}

void chat_copy_lines_to(std::FILE* file) { line_copy = file; }

// Goes directly to add_log_line, so it needs no width function, text over 299 units is cut instead
// of split, and a tab in the background gets no unread mark.
void echo_plain_line(int tab, const char16_t* text, int type)
{
    copy_line(text);
    add_log_line(tab, text, type);
}
