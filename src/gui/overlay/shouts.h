#pragma once
// Shouts: short texts placed in the scene in front of the camera that typed them, shown for five
// seconds. Four entries, overwritten round-robin. In a server match they travel as SHOUT lines.
#include <cstddef>

constexpr int SHOUT_COUNT = 4;
constexpr int SHOUT_TEXT = 32;  // at most 31 characters
constexpr int SHOUT_LINE_SIZE = 256;
constexpr int SHOUT_LIFE_MS = 5000;

struct ShoutRecord {
    float pos[3];
    float dir[3];  // the direction the text runs along
    char text[SHOUT_TEXT];
    int time;      // frame tick (ms) when made; 0: never used
};

void add_shout(const char* text, const float pos[3], const float dir[3], int time);
void add_shout_record(const ShoutRecord& record);
// Entry i (0..3), null outside.
const ShoutRecord* get_shout(int i);
// 1 while entry i shows at tick now.
int shout_visible(int i, int now);
void clear_shouts();

// A received SHOUT line's data (from the text after its ';', or the whole text when it has none):
// six numbers, three words skipped, the rest of the line (31 characters kept). 0 and the record
// filled with the time, or 1 when a number or the text is missing or a number is not finite.
int parse_shout(const char* text, ShoutRecord* record, int time);
// The SHOUT line of a record, newline included, into out (size bytes, at least 256 is enough).
void format_shout(char* out, std::size_t size, const ShoutRecord& record);
