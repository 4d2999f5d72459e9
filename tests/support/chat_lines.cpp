/*
 * Reads a chat tab back out of the chat's ring of UTF-16 lines as UTF-8 strings and searches them
 * for a piece of text.
 */
#include "chat_lines.h"

#include "gui/chat/chat_log.h"
#include "gui/chat/chat_text.h"

std::vector<std::string> chat_tab_lines(int tab)
{
    const ChatLog& log = chat_log();
    const ChatTab& t = log.tabs[tab];
    std::vector<std::string> lines;
    for (int i = 0; i < t.count; ++i) {
        char text[2048];
        // The oldest line is at first and the rest follow round the ring: with first on the last
        // slot, i = 1 reads slot 0.
        utf16_to_utf8(text, sizeof text, log.lines[tab][(t.first + i) % CHAT_RING].text);
        lines.push_back(text);
    }
    return lines;
}

bool chat_tab_holds(int tab, const std::string& piece)
{
    for (const std::string& line : chat_tab_lines(tab))
        if (line.find(piece) != std::string::npos) return true;
    return false;
}
