#pragma once
#include <cstdio>
#include <string>

// The command-line pass: ".rpl" and ".zkm" arguments, "-help"/"-h", and "-name [number]" for the
// rows of option_table.

inline constexpr const char* kVersionText = "3.9";

extern char replay_argument[256];
extern int replay_argument_count;
extern char mod_argument[256];
// A mod named by a path ("../mods/x.zkm") rather than a bare name: the file itself, absolute; the mod's
// name (mod_argument) is then its bare file name. Empty for a bare name, which means "data/mod/<name>".
extern std::string mod_argument_path;

// Empties replay_argument, its count and mod_argument.
void clear_command_line_arguments();

// Reads argv[1..argc-1] in order. 0 when done; 1 when "-help" or "-h" was met, at once, so the
// usage shows the values of that moment (the caller then calls print_usage).
int read_command_line(int argc, char** argv);

// Paths given on the command line are the shell user's: relative ones are taken from the folder the program
// was started in (resolved before it changes into its own folder). A replay path becomes absolute; a mod
// path is kept in mod_argument_path and mod_argument becomes its bare name. 0, or 1 when a path is too long
// (it is then dropped, with a message).
int resolve_command_line_paths(const char* start_folder);

// The usage text: version, contact line, empty line, usage line and every option with its value.
void write_usage(std::FILE* out);
// write_usage to the standard output, then ends the program with status 1.
[[noreturn]] void print_usage();
