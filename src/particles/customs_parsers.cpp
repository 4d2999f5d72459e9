// The argument grammars of the customisation lines. Each reads a private copy of its first line, so a
// number or a text never runs on past a line break, and keeps the record's ranges whatever the text holds.
#include <cstring>
#include <string>

#include "particles/customs_item_fields.h"
#include "particles/customs_keywords.h"
#include "particles/flame_cache.h"
#include "particles/keyword_line.h"
#include "particles/palette.h"

namespace {

// More than the 21 entries of the largest pair array, so an index may repeat within a line; the
// later valid pair wins.
constexpr int kMaxPairs = 25;

// The arguments up to the first carriage return or line feed.
std::string first_line(const char* arguments)
{
    // Null is treated as an empty line, so the pair, flag and text parsers still succeed on it.
    if (arguments == nullptr) return std::string();
    return std::string(arguments, std::strcspn(arguments, "\r\n"));
}

// At most CUSTOMS_TEXT_KEPT characters of text into a record text, always terminated.
void store_text(char (&out)[CUSTOMS_TEXT_SIZE], const char* text)
{
    // Stops at 32 characters, well inside the 256-byte array, so the terminator below has room.
    const std::size_t n = strnlen(text, CUSTOMS_TEXT_KEPT);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

const char* skip_blanks(const char* p)
{
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// Reads "index colour" pairs into one of the record's colour arrays; count is that array's usable
// length. With count 21, "0 5 21 7 3 200 4" stores colour 5 at index 0, skips index 21 and colour
// 200 as out of range, and drops the lone 4. Entries not named keep their colours.
int parse_pairs(const char* arguments, std::int32_t* colours, int count, CustomsRecord& record)
{
    // The scan is given a pointer into this copy, so the copy has to outlive it.
    const std::string line = first_line(arguments);
    NumberScan scan(line.c_str());
    for (int i = 0; i < kMaxPairs; ++i) {
        int index, colour;
        if (!scan.next_int(index) || !scan.next_int(colour)) break;
        if (index >= 0 && index < count && colour_id_valid(colour)) colours[index] = colour;
    }
    record.active = 1;
    return 0;
}

int parse_flags(const char* arguments, std::int32_t* flags, int count)
{
    const std::string line = first_line(arguments);
    NumberScan scan(line.c_str());
    for (int i = 0; i < count; ++i) {
        int value;
        if (scan.next_int(value)) flags[i] = value;
        // Runs for flags without a number too, so a kept value also ends up 0 or 1. With three
        // flags at 1, the line "0 2" leaves 0, 0, 1.
        if (flags[i] != 1) flags[i] = 0;
    }
    return 0;
}

// The slot is not checked here; the wrappers below pass the constants 0 to 4.
int parse_flame_slot(const char* arguments, CustomsRecord& record, int slot)
{
    parse_flame_numbers(first_line(arguments).c_str(), record.flames[slot]);
    record.active = 1;
    return 0;
}

int parse_rest_of_line(const char* arguments, char (&out)[CUSTOMS_TEXT_SIZE], CustomsRecord& record)
{
    store_text(out, first_line(arguments).c_str());
    record.active = 1;
    return 0;
}


}  // namespace

// Stores what follows six leading integers, so "0 0 0 0 0 0 hello" gives "hello". With fewer than
// six the text is emptied, yet the line still succeeds and marks the record active.
int parse_text(const char* arguments, CustomsRecord& record)
{
    const std::string line = first_line(arguments);
    NumberScan scan(line.c_str());
    record.active = 1;
    for (int i = 0; i < 6; ++i) {
        int dropped;
        if (!scan.next_int(dropped)) {
            record.text[0] = '\0';
            return 0;
        }
    }
    store_text(record.text, skip_blanks(scan.p));
    return 0;
}

int parse_item(const char* arguments, CustomsRecord& record)
{
    const std::string line = first_line(arguments);
    NumberScan scan(line.c_str());
    // These are pointers into the record, so assigning through them changes it directly.
    const auto fields = item_fields(record);
    for (std::int32_t* field : fields) {
        int value;
        // A short line leaves the remaining fields at their earlier values.
        if (!scan.next_int(value)) break;
        *field = value;
    }
    // A pass of its own, so that fields the line didn't reach are checked as well. An invalid
    // colour becomes 0, while the icon offset, reward and two extra values accept any integer.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (item_field_is_colour[i] && !colour_id_valid(*fields[i])) *fields[i] = 0;
    // The line carries a single force, relax and replay colour, read into entry 0 and spread here
    // over joints 1 to 19; entry 20 is left alone. This overwrites per-joint colours, so ITEM has
    // to come before FORCOL, RELCOL and REPCOL, as it does in the written order.
    for (int j = 1; j < CUSTOMS_JOINTS; ++j) {
        record.force_colours[j] = record.force_colours[0];
        record.relax_colours[j] = record.relax_colours[0];
        record.replay_colours[j] = record.replay_colours[0];
    }
    record.active = 1;
    return 0;
}

int parse_bodcol(const char* a, CustomsRecord& r) { return parse_pairs(a, r.body_colours, CUSTOMS_PARTS, r); }
int parse_gradcol1(const char* a, CustomsRecord& r) { return parse_pairs(a, r.gradient_primary, CUSTOMS_PARTS, r); }
int parse_gradcol2(const char* a, CustomsRecord& r) { return parse_pairs(a, r.gradient_secondary, CUSTOMS_PARTS, r); }
int parse_forcol(const char* a, CustomsRecord& r) { return parse_pairs(a, r.force_colours, CUSTOMS_PARTS, r); }
int parse_relcol(const char* a, CustomsRecord& r) { return parse_pairs(a, r.relax_colours, CUSTOMS_PARTS, r); }
int parse_repcol(const char* a, CustomsRecord& r) { return parse_pairs(a, r.replay_colours, CUSTOMS_PARTS, r); }
int parse_trailcol(const char* a, CustomsRecord& r) { return parse_pairs(a, r.trail_colours, CUSTOMS_TRAILS, r); }

int parse_texbody(const char* a, CustomsRecord& r) { return parse_flags(a, r.default_body_textures, CUSTOMS_PARTS); }
int parse_bmapbody(const char* a, CustomsRecord& r) { return parse_flags(a, r.default_body_bumps, CUSTOMS_PARTS); }
int parse_texjoint(const char* a, CustomsRecord& r) { return parse_flags(a, r.default_joint_textures, CUSTOMS_JOINTS); }
int parse_bmapjoint(const char* a, CustomsRecord& r) { return parse_flags(a, r.default_joint_bumps, CUSTOMS_JOINTS); }
int parse_textrail(const char* a, CustomsRecord& r) { return parse_flags(a, r.default_trail_textures, CUSTOMS_TRAILS); }
// The ground has one flag rather than an array, so it is passed as an array of length 1.
int parse_texground(const char* a, CustomsRecord& r) { return parse_flags(a, &r.default_ground_texture, 1); }

int parse_flame0(const char* a, CustomsRecord& r) { return parse_flame_slot(a, r, 0); }
int parse_flame1(const char* a, CustomsRecord& r) { return parse_flame_slot(a, r, 1); }
int parse_flame2(const char* a, CustomsRecord& r) { return parse_flame_slot(a, r, 2); }
int parse_flame3(const char* a, CustomsRecord& r) { return parse_flame_slot(a, r, 3); }
int parse_flame4(const char* a, CustomsRecord& r) { return parse_flame_slot(a, r, 4); }

int parse_beltname(const char* a, CustomsRecord& r) { return parse_rest_of_line(a, r.belt_text, r); }
int parse_sig(const char* a, CustomsRecord& r) { return parse_rest_of_line(a, r.text, r); }

// Everything is validated before the first write, so a refused line leaves the record untouched.
// For example "3 7 0 0 abcdefghijkl" puts value 7 and the name "abcdefghi" in slot 3.
int parse_decal(const char* arguments, CustomsRecord& record)
{
    const std::string line = first_line(arguments);
    NumberScan scan(line.c_str());
    int slot, value, dropped;
    // The third and fourth integers must be present but are not kept.
    if (!scan.next_int(slot) || !scan.next_int(value) || !scan.next_int(dropped) || !scan.next_int(dropped)) return 1;
    const char* name = skip_blanks(scan.p);
    // The name ends at the first blank, and whatever follows it is ignored.
    const std::size_t length = std::strcspn(name, " \t");
    if (length == 0 || slot < 0 || slot >= CUSTOMS_DECALS) return 1;
    const std::size_t kept = length < DECAL_NAME_SIZE - 1 ? length : DECAL_NAME_SIZE - 1;
    std::memcpy(record.decal_names[slot], name, kept);
    record.decal_names[slot][kept] = '\0';
    record.decal_values[slot] = value;
    record.active = 1;
    return 0;
}
