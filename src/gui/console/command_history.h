#pragma once
// The lines typed into the chat input, recalled with the arrow keys, listed by /history and kept
// across runs in "history.log". Lines of commands with secret arguments (login, pass) are never kept.
#include <cstddef>

#include "shell/base/string_ring.h"

StringRing& command_history();

// A non-empty line that is not secret joins the history (cut to 255 bytes on a character boundary).
void history_add(const char* text);
int history_get_newest(char* buffer, std::size_t size, int n);
int history_get_oldest(char* buffer, std::size_t size, int n);

// Reads the file (one line each, oldest first): 0, or 1 when it cannot be opened.
int load_history(const char* path = "history.log");
// Rewrites the file in one step, readable by the user only (mode 0600): 0, or 1.
int save_history(const char* path = "history.log");
