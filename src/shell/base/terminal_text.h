#pragma once
// Text from files, replays, mods and servers ends up in the program's messages on the terminal. No control
// character of it may reach the terminal, where an escape sequence could retitle the window, move the
// cursor or rewrite what is shown: the program's standard output and error streams pass every byte
// through a filter that replaces control characters (C0 but line feed and tab, DEL, and the C1 range,
// raw or UTF-8 encoded) with '?'.
#include <cstddef>
#include <string>

// The filter's state across writes: a UTF-8 lead byte waiting for what follows it, and the continuation
// bytes still due in the sequence under way.
struct TerminalFilter {
    unsigned char held = 0;
    int continuing = 0;
};

// Appends the safe form of size bytes to out.
void terminal_filter_bytes(TerminalFilter& filter, const char* data, std::size_t size, std::string& out);
// The safe form of a whole text.
std::string terminal_safe(const std::string& text);

// Replaces the standard output and error streams by filtered ones writing to the same descriptors; once,
// at program start. 0, or 1 when a stream could not be made (that stream stays as it was).
int install_terminal_filter();
