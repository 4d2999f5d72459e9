/*
 * Sorts the program's arguments into a replay path, a mod path and values in the option table, all
 * kept in globals. read_command_line stores the paths as typed; resolve_command_line_paths then
 * joins relative ones to the start folder, so it has to run after the reading. The usage text
 * prints from the same option table.
 */
#include "shell/base/command_line.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "shell/base/program_options.h"
#include "shell/base/text_helpers.h"

char replay_argument[256];
int replay_argument_count = 0;
char mod_argument[256];
std::string mod_argument_path;

void clear_command_line_arguments()
{
    replay_argument[0] = '\0';
    replay_argument_count = 0;
    mod_argument[0] = '\0';
    mod_argument_path.clear();
}

static bool ends_with_exact(const char* text, std::size_t length, const char* tail)
{
    // At least one character must stand before the four-character ending: "a.rpl" matches, a bare
    // ".rpl" does not.
    return length >= 5 && std::strcmp(text + length - 4, tail) == 0;
}

// Decimal number as atoi reads it (leading blanks, sign, digits up to the first other character;
// 0 when there are none), but a number outside the integer range is refused instead of wrapping.
static int read_option_number(const char* text, int* value)
{
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(text, &end, 10);
    if (end == text) {
        *value = 0;
        return 0;
    }
    // Two ranges are checked: 3000000000 fits long long but not int, and a number of thirty digits
    // fits neither and sets ERANGE. The caller's value stays untouched on refusal.
    if (errno == ERANGE || n < INT_MIN || n > INT_MAX) return 1;
    *value = static_cast<int>(n);
    return 0;
}

int read_command_line(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const std::size_t length = std::strlen(arg);
        if (ends_with_exact(arg, length, ".rpl")) {
            // Every replay argument is counted, but the last one overwrites the path.
            ++replay_argument_count;
            n_strncpyz(replay_argument, arg, sizeof(replay_argument));
            continue;
        }
        if (ends_with_exact(arg, length, ".zkm")) {
            std::fprintf(stderr, "Using mod %s\n", arg);
            n_strncpyz(mod_argument, arg, sizeof(mod_argument));
            continue;
        }
        // Options before this point have already been applied; the arguments after it are not
        // read.
        if (std::strcmp(arg, "-help") == 0 || std::strcmp(arg, "-h") == 0) return 1;
        // An empty argument has no first character to skip.
        if (length == 0) continue;
        ProgramOption* row = find_option(arg + 1);
        if (row == nullptr) continue;
        if (row->takes_value == 0) {
            // A switch counts its appearances, so giving it twice adds 2 to its value.
            ++row->value;
            continue;
        }
        // The following argument is not consumed: it is looked at as an argument of its own next.
        if (i + 1 >= argc) continue;
        int value = 0;
        if (read_option_number(argv[i + 1], &value) != 0) {
            std::fprintf(stderr, "read_command_line value out of range for -%s: %.32s\n", row->name, argv[i + 1]);
            continue;
        }
        row->value = value;
    }
    return 0;
}

namespace {

std::string from_start_folder(const char* start_folder, const char* path)
{
    if (path[0] == '/' || start_folder == nullptr || start_folder[0] == '\0') return path;
    std::string folder = start_folder;
    if (folder.back() != '/') folder += '/';
    return folder + path;
}

}  // namespace

int resolve_command_line_paths(const char* start_folder)
{
    int result = 0;
    if (replay_argument[0] != '\0') {
        const std::string path = from_start_folder(start_folder, replay_argument);
        // Equal length is refused too, since the terminating zero needs a place: 255 characters is
        // the longest path that fits.
        if (path.size() >= sizeof replay_argument) {
            std::fprintf(stderr, "resolve_command_line_paths replay path too long: %s\n", path.c_str());
            replay_argument[0] = '\0';
            // Emptying both makes this look as if no replay had been given; the mod path below is
            // still resolved.
            replay_argument_count = 0;
            result = 1;
        } else {
            n_strncpyz(replay_argument, path.c_str(), sizeof replay_argument);
        }
    }
    const char* slash = std::strrchr(mod_argument, '/');
    if (slash != nullptr) {
        // Must come before mod_argument is cut to its bare name. A mod given without a slash skips
        // this block and leaves mod_argument_path empty.
        mod_argument_path = from_start_folder(start_folder, mod_argument);
        // Copied out first because slash points into mod_argument, the buffer about to be
        // overwritten.
        const std::string bare = slash + 1;
        n_strncpyz(mod_argument, bare.c_str(), sizeof mod_argument);
    }
    return result;
}

void write_usage(std::FILE* out)
{
    std::fprintf(out, "%s\n", kVersionText);
    std::fputs("zelkadon, made by the zelkadon developers; see README.md in the program folder\n", out);
    std::fputs("\n", out);
    std::fputs("Usage: zelkadon [options] [<replay.rpl>]\n\nOptions:\n", out);
    for (const ProgramOption& row : option_table) {
        if (row.takes_value != 0) {
            // Shows the row's current value, which includes any set by options read earlier.
            std::fprintf(out, "   -%s %i\n", row.name, row.value);
        } else {
            std::fprintf(out, "   -%s\n", row.name);
        }
    }
}

void print_usage()
{
    write_usage(stdout);
    std::fflush(stdout);
    std::exit(1);
}
