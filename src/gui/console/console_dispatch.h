#pragma once
// One console line to one command: the word is looked up in the command table, the row's origin,
// argument and match checks run, a '>' output file is opened, and the handler gets the arguments.
#include "gui/console/console_commands.h"

// line: UTF-16, at most 255 units are looked at. depth: how many console script files the line is
// inside (0 for a line typed or sent). Result: a ConsoleResult.
int run_console_command(const char16_t* line, ConsoleOrigin origin, int depth = 0);
// The same for a UTF-8 line (up to 1,023 units).
int run_console_command_utf8(const char* line, ConsoleOrigin origin, int depth = 0);

// The match's game type: 0 local, 1 server match.
int console_game_type();
