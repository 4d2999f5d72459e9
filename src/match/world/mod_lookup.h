#pragma once
// Where mods live and how a mod name from outside becomes a file inside that folder.
#include <string>

// The folder of mod files, relative to the program folder ("data/mod"); tests point it elsewhere.
void set_mod_folder(const char* folder);
const char* get_mod_folder();
// Finds the file of a bare mod name inside the mod folder, ignoring letter case. Returns 0 and the path
// when found; 1 when the name is not a bare file name or no file matches.
int find_mod_file(const char* name, std::string& path);
// The path a mod export of this bare name is written to; 1 when the name is unusable.
int mod_export_path(const char* name, std::string& path);
