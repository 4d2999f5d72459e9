#pragma once
#include <string>
#include <vector>

// Runs a program with an argument vector (no shell) and collects its exit status and output.
struct ProgramRun {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

ProgramRun run_program(const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {},
                       const char* folder = nullptr, int timeout_seconds = 60);
