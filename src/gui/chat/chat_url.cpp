/*
 * Finds the chat line with a web address under the pointer, extracts that address and passes it to
 * the desktop opener. chat_pick_url_line stores the line's ring index in the shared chat log and
 * the other functions start from that index, so a pick must come before opening. The index is
 * applied to whichever tab is current at the time of the call.
 */
#include "gui/chat/chat_url.h"

#include <cstring>

#include "gui/chat/chat_log.h"
#include "gui/chat/url_find.h"
#include "gui/chat/msg_type.h"
#include "shell/platform/shell_open.h"
#include "shell/base/text16.h"

namespace {

constexpr int URL_UNITS = 255;

bool starts_with(const char16_t* text, const char16_t* prefix)
{
    for (; *prefix != 0; ++text, ++prefix)
        if (*text != *prefix) return false;
    return true;
}

}  // namespace

int chat_pick_url_line()
{
    ChatLog& log = chat_log();
    const ScrollList& view = log.tabs[log.current].view;
    // Cleared first, so that each early return below leaves nothing selected.
    log.selected_url_line = -1;
    if (view.hover_row == -1 || log.screen.text_width == nullptr) return 0;
    const int index = chat_ring_index_of_row(view.hover_row);
    if (index == -1) return 0;
    const ChatLine& line = log.lines[log.current][index];
    if (!(line.type & MSGTYPE::URL)) return 0;
    // The measured text width limits the hit, so the empty space to the right of a short line does
    // not select it.
    const float right = CHAT_LEFT + log.screen.text_width(line.text);
    if (view.hover_x < CHAT_LEFT || view.hover_x > right) return 0;
    log.selected_url_line = index;
    return 1;
}

ChatLine* chat_get_selected_url_line()
{
    ChatLog& log = chat_log();
    if (log.selected_url_line < 0 || log.selected_url_line >= CHAT_RING) return nullptr;
    return &log.lines[log.current][log.selected_url_line];
}

int chat_selected_url(char* out, unsigned long size)
{
    const ChatLine* line = chat_get_selected_url_line();
    int start = 0, end = 0;
    if (line == nullptr || out == nullptr || size == 0 || find_chat_url(line->text, &start, &end) != 0) return 1;
    const char16_t* address = line->text + start;
    char16_t url[URL_UNITS + 1] = {};
    int n = 0;
    if (!starts_with(address, u"http://") && !starts_with(address, u"https://")) {
        for (const char16_t* p = u"http://"; *p != 0; ++p) url[n++] = *p;
    }
    for (int i = start; i < end && n < URL_UNITS; ++i) url[n++] = line->text[i];
    url[n] = 0;
    char narrow[URL_UNITS + 1];
    from_utf16(narrow, url, URL_UNITS);
    // strncpy writes no terminator when the address fills the space, hence the explicit zero on
    // the last byte.
    std::strncpy(out, narrow, size - 1);
    out[size - 1] = '\0';
    return 0;
}

int open_chat_url()
{
    char url[URL_UNITS + 1];
    if (chat_selected_url(url, sizeof url) != 0) return 1;
    // The opener accepts only http and https addresses and starts xdg-open without a shell.
    return open_with_shell(url) == 0 ? 0 : 1;
}
