#pragma once
// The statement table of the mod reader, shared by the dispatcher and the handlers.
#include <cstddef>

struct ModStatement {
    const char* keyword;
    bool needs_arg;
    int (*handler)(const char* arg, const char* line);
};

extern const ModStatement MOD_STATEMENTS[];
extern const int NUM_MOD_STATEMENTS;
// The file being read, for messages that name it; null while lines come one by one.
extern const char* mod_reading_file;
// Reader messages: the error stream, flushed after each.
void mod_say(const char* format, const char* text = nullptr);
// Sizes a part's shape still lacks once a file is read ("sides 0.3" on a box): each refused with the
// line that gave its sizes, and the part keeps its built-in sizes. The number refused.
int refuse_missing_sizes(const char* file);
void reset_mod_size_lines();
