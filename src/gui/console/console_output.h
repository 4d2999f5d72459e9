#pragma once
// Output redirection of console commands: a '>' and a file name behind a command's arguments open that
// file for the command's listings, and it is closed when the command ends. Redirections nest: a
// command inside a redirected one writes to its own file and the outer file continues afterwards.
#include <cstdio>

constexpr int CONSOLE_OUTPUT_DEPTH = 16;

// 1 when a redirection may write the path: relative, no ".." step, no control character.
int console_output_path_allowed(const char* path);
// Opens the file (replacing it when the command ends) on top of the redirections: 0, or 1 after
// "Unable to open %s" in the chat.
int console_open(const char* path);
// Ends the innermost redirection and puts its file in place: 0, or 1 when it could not be written.
int console_close();
// The innermost open output file, or null.
std::FILE* console_output();
int console_output_depth();

// The console printer: a line into the innermost output file (in the wire code page), else the chat.
void console_print(const char* text, int type);  // UTF-8
void console_print16(const char16_t* text, int type);
