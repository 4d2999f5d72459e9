#pragma once
#include <cstddef>
#include <string>

// Every name that comes from outside (a player, a mod, a replay, a script, a download target)
// becomes a path only through these two functions, so it can never leave its folder.

// Cleans text into a bare file name: drops "/", "\", control characters and a leading ".",
// so "..", hidden files and folder steps are impossible. Returns an empty string when nothing is left.
std::string safe_bare_name(const char* text, std::size_t max_length = 255);

// folder + "/" + safe_bare_name(name). Returns 1 (and leaves out empty) when the name is unusable, 0 on success.
int safe_path_in(const char* folder, const char* name, std::string& out);
