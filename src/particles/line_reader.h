#pragma once
// Text lines from a file with a budget: a line longer than the budget, or holding a NUL byte, is
// marked bad and skipped up to its line feed (never split into a second line). A read error is sticky.
#include <cstdio>
#include <functional>
#include <string>

constexpr std::size_t TEXT_LINE_LIMIT = 2047;

struct LineReader {
    explicit LineReader(std::FILE* f) : file(f) {}
    // 0 with the next line (without its line feed and carriage return), 1 at the end or after a read error.
    int next(std::string& line, bool& bad);

    std::FILE* file;
    bool failed = false;  // a read error happened; nothing more is read
};

// Every line of the file through take(line, bad), which returns 0 for a line it took and 1 for one that failed.
// Returns the number of failed lines, a read error ("<function> read error in file <path>") counting as one more,
// or -1 when the file cannot be opened.
int read_lines_of_file(const char* path, const char* function,
                       const std::function<int(const std::string& line, bool bad)>& take);
