#pragma once
// What the chat shows, read back by the tests of every layer above the chat.
#include <string>
#include <vector>

// The lines of a chat tab, oldest first, as UTF-8.
std::vector<std::string> chat_tab_lines(int tab);
// Whether any line of the tab holds the piece of text.
bool chat_tab_holds(int tab, const std::string& piece);
