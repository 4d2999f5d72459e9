/*
 * Counts presented frames and tells the loop when to stop, with the limit and the count in two
 * file-level variables that frame_report_init resets.
 */
#include "shell/base/frame_report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static long quit_after = 0;
static long presented = 0;

void frame_report_init()
{
    const char* value = std::getenv("ZK_QUIT_AFTER_FRAMES");
    // Text that is no number parses as 0, and 0 switches the counting and the messages off.
    quit_after = value != nullptr ? std::strtol(value, nullptr, 10) : 0;
    if (quit_after < 0) quit_after = 0;
    presented = 0;
}

int frame_report_presented()
{
    if (quit_after == 0) return 0;
    ++presented;
    if (presented == 1) {
        std::fputs("zelkadon: first frame presented\n", stdout);
        std::fflush(stdout);
    }
    if (presented < quit_after) return 0;
    std::printf("zelkadon: VmHWM %ld kB\n", peak_memory_kb());
    std::fflush(stdout);
    return 1;
}

long peak_memory_kb()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    long kb = -1;
    // The number follows the six characters of "VmHWM:"; strtol skips the blanks before it and
    // stops at the unit.
    while (std::fgets(line, sizeof(line), f) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}
