#pragma once
// The flame cache: "data/flames.dat", one flame line per record, from which the console fills a
// player's five flame slots by record number.
#include <string>

#include "particles/flame_params.h"

constexpr int FLAME_CACHE_SIZE = 2048;
inline constexpr const char* FLAME_CACHE_PATH = "data/flames.dat";
// Numbers a flame line may carry; the first FLAME_PARAM_COUNT are the parameters, the rest are ignored.
constexpr int FLAME_LINE_NUMBERS = 256;

// The numbers of a flame line's arguments into a bare FlameSettings: up to FLAME_LINE_NUMBERS decimal numbers,
// the first FLAME_PARAM_COUNT set in order through set_flame_param, a missing one counting as 0. The FLAME0 ..
// FLAME4 customisation parsers take the same numbers.
void parse_flame_numbers(const char* arguments, FlameSettings& settings);

// One flame line ("<customs keyword> <n>;<numbers>") into a bare FlameSettings: every parameter set,
// a missing number counting as 0. 0 on success or for a comment line (settings untouched), 1 on failure.
int parse_custom_flame(const char* line, FlameSettings& settings);

// Zeroes max records, then fills them in order from the lines of the file that parse (a comment line
// parses and so takes a zeroed record; a failing line takes none). Lines hold at most 2,047 characters;
// a longer one fails. Returns the number of records filled, or -1 when the file cannot be opened, so that
// a missing file is never mistaken for a cache of one flame.
int load_cache_flame(const char* path, FlameSettings* records, int max);

// Reads path into the program's cache of FLAME_CACHE_SIZE records. 0 with message "Flames cached" when at
// least one record was filled; 1 with "Unable to load data/flames.dat. Please try again later." otherwise
// (the cache is then empty).
int cache_flames_from(const char* path, std::string& message);
// cache_flames_from(FLAME_CACHE_PATH, message): the console's "cacheflames".
int cache_flames(std::string& message);
// Records in the cache since the last cache_flames; 0 before.
int flame_cache_count();
// Record id of the cache, or null when id lies outside 0 .. count - 1.
const FlameSettings* cached_flame(int id);
