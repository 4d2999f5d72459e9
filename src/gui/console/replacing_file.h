#pragma once
// A file rewritten in one step: the text goes to a temporary file created exclusively beside the
// target (so no link or earlier file is followed), which is renamed over the target once complete.
#include <cstdio>
#include <string>

#include <sys/types.h>

struct ReplacingFile {
    std::FILE* file = nullptr;  // open for writing while the replacement is under way
    std::string temporary;
    std::string target;
};

// Creates the temporary file with exactly the given mode. 0, or 1 with a diagnostic.
int replacing_file_open(ReplacingFile& out, const char* target, mode_t mode);
// Closes the temporary file and renames it over the target: 0, or 1 (a write failed, nothing replaced).
int replacing_file_commit(ReplacingFile& file);
// Closes and removes the temporary file; the target stays as it was.
void replacing_file_abandon(ReplacingFile& file);
// The whole text at once.
int write_replacing_file(const char* target, const std::string& text, mode_t mode);
