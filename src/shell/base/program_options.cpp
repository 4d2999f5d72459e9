/*
 * Holds the option table and finds its rows by name. option_table starts as a copy of kDefaults
 * and is changed in place, either directly through an OptionRow index or through
 * set_option_by_name, which adds a refusal for some rows and a notice for one. Both by-name
 * functions rely on find_option, so a null or unknown name gives 1 in each.
 */
#include "shell/base/program_options.h"

#include "shell/base/base_host.h"

#include <cstring>

namespace {

// Row order must match OptionRow, because code indexes the table with those constants: "width" is
// row 27 and has id 28. A row added in the middle shifts the rows after it, so the enum and
// kOptionCount have to change with it.
constexpr std::array<ProgramOption, kOptionCount> kDefaults = {{
    {"altimeter", 0, 1, 1},
    {"speedometer", 0, 1, 2},
    {"hud", 1, 1, 3},
    {"gui", 1, 1, 4},
    {"score", 1, 1, 5},
    {"timer", 1, 1, 6},
    {"chat", 1, 1, 7},
    {"spectator", 1, 1, 8},
    {"debug", 0, 1, 9},
    {"name", 1, 1, 10},
    {"emote", 1, 1, 11},
    {"shout", 1, 1, 12},
    {"button", 0, 1, 13},
    {"text", 1, 1, 14},
    {"hint", 1, 1, 15},
    {"feedback", 1, 1, 16},
    {"message", 1, 1, 17},
    {"info", 1, 1, 18},
    {"cursor", 0, 1, 19},
    {"uke", 1, 1, 20},
    {"zelk", 1, 1, 21},
    {"blood", 1, 1, 22},
    {"sound", 1, 1, 23},
    {"mousebuttons", 3, 1, 24},
    {"backgroundclick", 1, 1, 25},
    {"rumble", 0, 1, 26},
    {"smartcam", 0, 1, 27},
    {"width", 960, 1, 28},
    {"height", 540, 1, 29},
    {"antialiasing", 1, 1, 30},
    {"benchmark", 0, 1, 31},
    {"fullscreen", 0, 1, 32},
    {"autosave", 1, 1, 33},
    {"rememberrules", 0, 1, 34},
    {"jointsound", 0, 1, 35},
    {"autoupdate", 1, 1, 36},
    {"bruise", 1, 1, 37},
    {"motionblur", 0, 1, 38},
    {"bloodstains", 1, 1, 39},
    {"exhibition", 0, 1, 40},
    {"reflection", 1, 1, 41},
    {"smoothcam", 1, 1, 42},
    {"framerate", 30, 1, 43},
    {"avatar", 1, 1, 44},
    {"fluid", 1, 1, 45},
    {"softshadow", 1, 1, 46},
    {"ambientocclusion", 1, 1, 47},
    {"bumpmapping", 1, 1, 48},
    {"depthoffield", 0, 0, 49},
    {"anaglyphic", 0, 0, 50},
    {"shaders", 0, 1, 51},
    {"noreload", 1, 0, 52},
    {"equipment", 1, 1, 53},
    {"money", 1, 1, 54},
    {"turnalert", 1, 1, 55},
    {"beginner", 1, 1, 56},
    {"animatedhead", 0, 1, 57},
    {"floortexture", 1, 1, 58},
    {"fixedframerate", 1, 1, 59},
    {"particles", 1, 1, 60},
    {"trails", 1, 1, 61},
    {"keyframes", 0, 1, 62},
    {"ghostcache", 0, 1, 63},
    {"playercache", 0, 1, 64},
    {"chatcache", 1, 1, 65},
    {"raytracing", 0, 0, -1},
}};

}  // namespace

// Constant-initialised, so readers in other files see the defaults before main().
constinit std::array<ProgramOption, kOptionCount> option_table = kDefaults;

ProgramOption* find_option(const char* name)
{
    if (name == nullptr) return nullptr;
    for (ProgramOption& row : option_table)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

int set_option_by_name(const char* name, int value)
{
    ProgramOption* row = find_option(name);
    if (row == nullptr) return 1;
    // The row's place in the table is its OptionRow value, which the two checks below need.
    const int index = static_cast<int>(row - option_table.data());
    // Covers rows 44 to 50, fluid to shaders, with both ends included. The value stays as it was.
    if (index >= OPT_FLUID && index <= OPT_SHADERS) return 2;
    row->value = value;
    // Called after the value is stored, so the host can already read the new one. It is called
    // even when the value did not change.
    if (index == OPT_CHATCACHE) base_host()->chatcache_changed();
    return 0;
}

int get_option_by_name(const char* name, int* value)
{
    const ProgramOption* row = find_option(name);
    // *value is left untouched here, so a caller can preset a fallback.
    if (row == nullptr) return 1;
    *value = row->value;
    return 0;
}

void reset_options_to_defaults()
{
    // Overwrites the rows in place, so pointers from find_option stay valid. chatcache_changed is
    // not called.
    option_table = kDefaults;
}
