/*
 * Answers the chat drawer's questions about the current tab by combining its scroll view with the
 * ring of stored lines.
 */
#include "gui/chat/chat_view.h"

#include "gui/chat/chat_log.h"
#include "particles/palette.h"

int chat_view_rows()
{
    const ChatLog& log = chat_log();
    return log.tabs[log.current].view.visible;
}

const char16_t* chat_view_row_text(int row, int* colour_id)
{
    const int index = chat_ring_index_of_row(row);
    if (index == -1) return nullptr;
    const ChatLog& log = chat_log();
    const ChatLine& line = log.lines[log.current][index];
    // Both sides are ring indexes, not screen rows, and a selection of -1 can match no line here.
    if (colour_id != nullptr) *colour_id = index == log.selected_url_line ? COLOUR_MSG_URLSEL : line.colour;
    return line.text;
}

int chat_view_row_y(int row)
{
    const ChatLog& log = chat_log();
    return log.tabs[log.current].view.rowY(row);
}
