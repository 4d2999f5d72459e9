/*
 * Reads flame lines into a fixed array that lasts as long as the program and hands out records by
 * number. Each line goes through the keyword parser and then the number parser before it is
 * stored. Loading replaces the whole cache, and cached_flame answers only for ids below the count
 * of the latest load.
 */
#include "particles/flame_cache.h"

#include <cstdio>
#include <cstring>

#include "particles/customs_keyword_names.h"
#include "particles/keyword_line.h"
#include "particles/line_reader.h"

namespace {
FlameSettings cache[FLAME_CACHE_SIZE];
int cache_count = 0;
}  // namespace

void parse_flame_numbers(const char* arguments, FlameSettings& settings)
{
    float numbers[FLAME_LINE_NUMBERS] = {};
    NumberScan scan(arguments != nullptr ? arguments : "");
    // Stops at the first thing that is not a number, leaving the rest 0: "1 2 x 4" gives 1, 2, 0,
    // 0.
    for (int i = 0; i < FLAME_LINE_NUMBERS && scan.next_float(numbers[i]); ++i) {
    }
    for (int i = 0; i < FLAME_PARAM_COUNT; ++i) set_flame_param(settings, i, numbers[i]);
}

int parse_custom_flame(const char* line, FlameSettings& settings)
{
    if (line == nullptr) return 1;
    int row;
    const char* arguments;
    const KeywordLineHead head = read_keyword_head("parse_custom_flame", line, customs_keyword_row, row, arguments);
    if (head != KEYWORD_HEAD_ARGUMENTS) return head == KEYWORD_HEAD_COMMENT ? 0 : 1;
    // Whatever the keyword, the arguments are flame numbers.
    parse_flame_numbers(arguments, settings);
    return 0;
}

int load_cache_flame(const char* path, FlameSettings* records, int max)
{
    if (path == nullptr || records == nullptr || max < 0) return -1;
    // Clearing comes before the open, so even a missing file wipes the records.
    std::memset(records, 0, sizeof(FlameSettings) * static_cast<std::size_t>(max));
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return -1;
    LineReader reader(file);
    std::string line;
    bool bad = false;
    int filled = 0;
    // The count is tested first, so no line is read once the array is full.
    while (filled < max && reader.next(line, bad) == 0) {
        // A fresh record for each line keeps a comment line from storing the previous flame's
        // numbers.
        FlameSettings parsed{};
        if (bad || parse_custom_flame(line.c_str(), parsed) != 0) {
            std::fprintf(stderr, "load_cache_flame failed to parse '%s' in file %s\n", line.c_str(), path);
            continue;
        }
        records[filled++] = parsed;
    }
    if (reader.failed) std::fprintf(stderr, "load_cache_flame read error in file %s\n", path);
    std::fclose(file);
    return filled;
}

int cache_flames_from(const char* path, std::string& message)
{
    const int n = load_cache_flame(path, cache, FLAME_CACHE_SIZE);
    // Turns the -1 of an unopened file into an empty cache.
    cache_count = n > 0 ? n : 0;
    if (cache_count == 0) {
        message = "Unable to load data/flames.dat. Please try again later.";
        return 1;
    }
    message = "Flames cached";
    return 0;
}

int cache_flames(std::string& message) { return cache_flames_from(FLAME_CACHE_PATH, message); }

int flame_cache_count() { return cache_count; }

const FlameSettings* cached_flame(int id)
{
    if (id < 0 || id >= cache_count) return nullptr;
    // The pointer leads into the shared array, so a later load changes what it shows.
    return &cache[id];
}
