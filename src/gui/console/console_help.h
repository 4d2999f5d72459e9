#pragma once
// The help listings: null or "" the short listing, "set" the game-rule option names, "full" every
// command that fits the match. Returns the lines printed; when any, the chat shows that many rows.
int print_console_help(const char* selector);
