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
// Reader messages: the error stream, flushed after each.
void mod_say(const char* format, const char* text = nullptr);
