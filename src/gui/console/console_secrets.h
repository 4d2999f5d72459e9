#pragma once
// Lines whose arguments are secret (login, pass and their aliases) are never stored in the history,
// echoed from a script file or sent on as chat. The word is matched in any letter case here, so a
// mistyped "/LOGIN" is caught as well.
#include <cstddef>

// 1 when the line's first word, after leading blanks and one optional '/', names such a command.
int console_line_is_secret(const char* line);
// The line as it may be shown: a secret command keeps its word and shows "****" for its arguments;
// any other line is copied as it is (out holds size bytes).
void console_mask_line(const char* line, char* out, std::size_t size);
