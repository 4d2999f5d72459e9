// The line writers of the customisation keywords: what the item file holds, one line per keyword.
#include <cstring>
#include <string>

#include "particles/customs_item_fields.h"
#include "particles/customs_keywords.h"

namespace {

void append_int(std::string& line, int value) { line += std::to_string(value); }

// "<keyword> <player>;"
std::string head(int keyword_row, int player)
{
    // keyword_row is used as an index without a check, so it must be a valid row of the names
    // table. Nothing follows the ';', which leaves each writer to choose its own spacing.
    std::string line(customs_keyword_names[keyword_row]);
    line += ' ';
    append_int(line, player);
    line += ';';
    return line;
}

// A held text as written: up to its terminator, the end of its buffer or its first line break.
std::string text_as_written(const char (&text)[CUSTOMS_TEXT_SIZE])
{
    // The length is bounded because a completely filled buffer may have no terminator; n is then
    // CUSTOMS_TEXT_SIZE.
    const std::size_t n = strnlen(text, CUSTOMS_TEXT_SIZE);
    // Stopping at a line break keeps the keyword to one line of the file. A text of "ab", a line
    // break and "cd" is written as "ab"; otherwise "cd" would start a line of its own.
    std::size_t end = 0;
    while (end < n && text[end] != '\r' && text[end] != '\n') ++end;
    return std::string(text, end);
}

// "<keyword> <player>;0 c0 1 c1 ..."
std::string pair_line(int keyword_row, int player, const std::int32_t* colours, int count)
{
    std::string line = head(keyword_row, player);
    for (int i = 0; i < count; ++i) {
        // The separator goes before every pair but the first, so index 0 touches the ';'. Colours
        // 7 and 9 for player 1 give "1;0 7 1 9".
        if (i > 0) line += ' ';
        append_int(line, i);
        line += ' ';
        append_int(line, colours[i]);
    }
    return line + '\n';
}

// "<keyword> <player>; f0 f1 ..."
std::string flag_line(int keyword_row, int player, const std::int32_t* flags, int count)
{
    std::string line = head(keyword_row, player);
    for (int i = 0; i < count; ++i) {
        // Here the space comes before the first value too, unlike in pair_line: flags 0 and 1 for
        // player 1 give "1; 0 1".
        line += ' ';
        append_int(line, flags[i]);
    }
    return line + '\n';
}

// "FLAME<slot> <player>; raw0 raw1 ..."
std::string flame_line(int slot, int player, const CustomsRecord& r)
{
    // Only FLAME0 is looked up and slot is added to its row, so the five FLAME keywords must stay
    // consecutive and in order in the names table. slot also indexes r.flames unchecked; the
    // wrappers below pass 0 to 4.
    std::string line = head(customs_keyword_row("FLAME0") + slot, player);
    for (int i = 0; i < FLAME_PARAM_COUNT; ++i) {
        line += ' ';
        // Writes the stored integers and not the float values, so no rounding enters the file.
        append_int(line, r.flames[slot].raw[i]);
    }
    return line + '\n';
}

// Looking a row up by its word keeps the writers below independent of the order of the table.
int row(const char* keyword) { return customs_keyword_row(keyword); }

}  // namespace

std::string write_text(int player, const CustomsRecord& r)
{
    // Six literal zeros stand between the ';' and the text, whatever the record holds. The text
    // comes last, so spaces inside it need no quoting: "hi there" ends the line as "0 0 0 0 0 0 hi
    // there".
    return head(row("TEXT"), player) + "0 0 0 0 0 0 " + text_as_written(r.text) + '\n';
}

std::string write_item(int player, const CustomsRecord& r)
{
    // item_fields yields pointers, and its order is the order of the numbers on the line. Changing
    // that order changes the file format.
    const auto values = item_fields(r);
    std::string line = head(row("ITEM"), player);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) line += ' ';
        append_int(line, *values[i]);
    }
    return line + '\n';
}

// The colour writers differ in keyword, array and count. pair_line reads count integers from a
// bare pointer, so the count must not exceed the array's length. Zero colours are written as well,
// which keeps the number of pairs fixed.
std::string write_bodcol(int p, const CustomsRecord& r) { return pair_line(row("BODCOL"), p, r.body_colours, CUSTOMS_PARTS); }
std::string write_gradcol1(int p, const CustomsRecord& r) { return pair_line(row("GRADCOL1"), p, r.gradient_primary, CUSTOMS_PARTS); }
std::string write_gradcol2(int p, const CustomsRecord& r) { return pair_line(row("GRADCOL2"), p, r.gradient_secondary, CUSTOMS_PARTS); }
std::string write_forcol(int p, const CustomsRecord& r) { return pair_line(row("FORCOL"), p, r.force_colours, CUSTOMS_PARTS); }
std::string write_relcol(int p, const CustomsRecord& r) { return pair_line(row("RELCOL"), p, r.relax_colours, CUSTOMS_PARTS); }
std::string write_repcol(int p, const CustomsRecord& r) { return pair_line(row("REPCOL"), p, r.replay_colours, CUSTOMS_PARTS); }
std::string write_trailcol(int p, const CustomsRecord& r) { return pair_line(row("TRAILCOL"), p, r.trail_colours, CUSTOMS_TRAILS); }

std::string write_beltname(int player, const CustomsRecord& r)
{
    // The text follows the ';' directly, without the zeros that TEXT has. text_as_written takes a
    // reference to an array, so a buffer of another size would not compile.
    return head(row("BELTNAME"), player) + text_as_written(r.belt_text) + '\n';
}

std::string write_texbody(int p, const CustomsRecord& r) { return flag_line(row("TEXBODY"), p, r.default_body_textures, CUSTOMS_PARTS); }
std::string write_bmapbody(int p, const CustomsRecord& r) { return flag_line(row("BMAPBODY"), p, r.default_body_bumps, CUSTOMS_PARTS); }
std::string write_texjoint(int p, const CustomsRecord& r) { return flag_line(row("TEXJOINT"), p, r.default_joint_textures, CUSTOMS_JOINTS); }
std::string write_bmapjoint(int p, const CustomsRecord& r) { return flag_line(row("BMAPJOINT"), p, r.default_joint_bumps, CUSTOMS_JOINTS); }
std::string write_textrail(int p, const CustomsRecord& r) { return flag_line(row("TEXTRAIL"), p, r.default_trail_textures, CUSTOMS_TRAILS); }
// The ground has a single flag, passed by address as an array of one; a flag of 1 for player 0
// ends the line as "0; 1".
std::string write_texground(int p, const CustomsRecord& r) { return flag_line(row("TEXGROUND"), p, &r.default_ground_texture, 1); }

// Each wrapper fixes the slot, giving the flame lines the same two-argument form as the other
// writers.
std::string write_flame0(int p, const CustomsRecord& r) { return flame_line(0, p, r); }
std::string write_flame1(int p, const CustomsRecord& r) { return flame_line(1, p, r); }
std::string write_flame2(int p, const CustomsRecord& r) { return flame_line(2, p, r); }
std::string write_flame3(int p, const CustomsRecord& r) { return flame_line(3, p, r); }
std::string write_flame4(int p, const CustomsRecord& r) { return flame_line(4, p, r); }
