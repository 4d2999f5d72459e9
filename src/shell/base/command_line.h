#pragma once
#include <cstdio>

// The command-line pass: ".rpl" and ".zkm" arguments, "-help"/"-h", and "-name [number]" for the
// rows of option_table.

inline constexpr const char* kVersionText = "3.9";

extern char replay_argument[256];
extern int replay_argument_count;
extern char mod_argument[256];

// Empties replay_argument, its count and mod_argument.
void clear_command_line_arguments();

// Reads argv[1..argc-1] in order. 0 when done; 1 when "-help" or "-h" was met, at once, so the
// usage shows the values of that moment (the caller then calls print_usage).
int read_command_line(int argc, char** argv);

// The usage text: version, contact line, empty line, usage line and every option with its value.
void write_usage(std::FILE* out);
// write_usage to the standard output, then ends the program with status 1.
[[noreturn]] void print_usage();
