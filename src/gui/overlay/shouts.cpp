/*
 * Keeps the recent shouts in a fixed ring and converts single records to and from their line form.
 * New records enter through add_shout_record, which alone advances the write position, so a fifth
 * shout replaces the oldest. Parsing and formatting never touch the ring; a caller adds a parsed
 * record itself.
 */
#include "gui/overlay/shouts.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "shell/base/text_helpers.h"

namespace {
ShoutRecord ring[SHOUT_COUNT] = {};
int next = 0;
}  // namespace

void add_shout(const char* text, const float pos[3], const float dir[3], int time)
{
    ShoutRecord record = {};
    for (int k = 0; k < 3; ++k) {
        record.pos[k] = pos[k];
        record.dir[k] = dir[k];
    }
    n_strncpyz(record.text, text != nullptr ? text : "", SHOUT_TEXT);
    record.time = time;
    add_shout_record(record);
}

void add_shout_record(const ShoutRecord& record)
{
    ring[next] = record;
    // A caller may have filled the text by hand, so the terminator is forced here for later
    // readers.
    ring[next].text[SHOUT_TEXT - 1] = '\0';
    next = (next + 1) % SHOUT_COUNT;
}

const ShoutRecord* get_shout(int i)
{
    return i >= 0 && i < SHOUT_COUNT ? &ring[i] : nullptr;
}

int shout_visible(int i, int now)
{
    const ShoutRecord* s = get_shout(i);
    // A shout made at tick 1000 shows up to tick 5999.
    return s != nullptr && s->time > 0 && now - s->time < SHOUT_LIFE_MS ? 1 : 0;
}

void clear_shouts()
{
    for (ShoutRecord& s : ring) s = ShoutRecord{};
    next = 0;
}

int parse_shout(const char* text, ShoutRecord* record, int time)
{
    if (text == nullptr || record == nullptr) return 1;
    const char* data = std::strchr(text, ';');
    data = data != nullptr ? data + 1 : text;
    // Filled locally first, so a refused line leaves the caller's record as it was.
    ShoutRecord parsed = {};
    // The text field is 31 characters and its terminator: the read stops there.
    const int read = std::sscanf(data, "%f %f %f %f %f %f %*s %*s %*s %31[^\n]", &parsed.pos[0], &parsed.pos[1],
                                 &parsed.pos[2], &parsed.dir[0], &parsed.dir[1], &parsed.dir[2], parsed.text);
    // Skipped words are not counted: "0;1 2 3 1 0 0 0 0 0 hi" gives six numbers and one text,
    // hence 7.
    if (read != 7) return 1;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(parsed.pos[k]) || !std::isfinite(parsed.dir[k])) return 1;
    parsed.time = time;
    *record = parsed;
    return 0;
}

void format_shout(char* out, std::size_t size, const ShoutRecord& record)
{
    if (out == nullptr || size == 0) return;
    std::snprintf(out, size, "SHOUT 0;%.1f %.1f %.1f %.1f %.1f %1.f 0 0 0 %.31s\n", record.pos[0], record.pos[1],
                  record.pos[2], record.dir[0], record.dir[1], record.dir[2], record.text);
}
