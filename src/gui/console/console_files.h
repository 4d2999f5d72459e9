#pragma once
// Console script files (".zks" by custom, any name accepted): one console command per line without
// the '/', UTF-8; lines starting with '#' are comments. Each line is echoed through the console printer
// and run; unknown commands are skipped.
#include "gui/console/console_commands.h"

constexpr int CONSOLE_LINE_BYTES = 2048;  // a longer line reads as more than one
constexpr int CONSOLE_FILE_NESTING = 8;   // script files running script files
constexpr int CONSOLE_FILE_LINE_BUDGET = 16384;  // lines one outermost file may run in all

// Runs the file (a regular file only); depth is its nesting (1 for a file run from a typed line). Lines run with the file
// origin, or stay script lines when a script ran the file. 0, or 1 when the file did not run.
int exec_console_file(const char* path, ConsoleOrigin origin, int depth);
// Start-up: "profile.zks", then the chat is cleared so its echo lines do not stay.
void run_profile_script();
