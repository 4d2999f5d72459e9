/*
 * Checks the parsing and writing of single customisation lines in memory, without files. Each
 * table row feeds one line or argument string to a parser, starting from marked_record, so its
 * check can tell a changed field from one left alone; broken_customs_field then tests the ranges
 * of the whole record. The later tests go the other way: they write lines from records, compare
 * the exact text and parse the table's own lines back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "customs_invariants.h"
#include "particles/customs_keywords.h"

namespace {

// A record with a known value in every field the lines touch, so a row can show what it left alone.
CustomsRecord marked_record()
{
    // 50 is a valid colour that the rows do not write, and flags start at 1, so both an unwanted
    // write and an unwanted reset to 0 are visible. active stays 0, which lets a row show whether
    // its line switches the record on.
    CustomsRecord r{};
    for (int i = 0; i < CUSTOMS_PARTS; ++i) {
        r.body_colours[i] = r.force_colours[i] = r.relax_colours[i] = r.replay_colours[i] = 50;
        r.gradient_primary[i] = r.gradient_secondary[i] = 50;
        r.default_body_textures[i] = r.default_body_bumps[i] = 1;
    }
    for (int i = 0; i < CUSTOMS_JOINTS; ++i) r.default_joint_textures[i] = r.default_joint_bumps[i] = 1;
    for (int i = 0; i < CUSTOMS_TRAILS; ++i) r.trail_colours[i] = 50, r.default_trail_textures[i] = 1;
    r.default_ground_texture = 1;
    r.blood_colour = r.ghost_colour = r.impact_colour = 50;
    std::strcpy(r.text, "old text");
    std::strcpy(r.belt_text, "old belt");
    return r;
}

struct LineCase {
    const char* line;
    int result;
    const char* message;  // the start of what goes to the error stream; "" for nothing
    bool (*check)(const CustomsRecord& r);
};

// kLines stores c_str() pointers into these strings. They must be defined above it, because
// globals of one file are initialised in the order of their definition, and must stay const,
// because a change could move their characters.
const std::string kLongKeyword(300, 'K');
const std::string kLongKeywordLine = kLongKeyword + " 0;0 1";
const std::string k40Text = "TEXT 0;0 0 0 0 0 0 " + std::string(40, 'x');
const std::string kLongBelt = "BELTNAME 0;" + std::string(300, 'b');
const std::string kManyFlames = [] {
    std::string line = "FLAME2 0;";
    // Counting modulo 7 makes a position checkable: number 8 is 1 and number 51, the last one
    // kept, is 51 % 7 = 2.
    for (int i = 0; i < 300; ++i) line += " " + std::to_string(i % 7);
    return line;
}();
const std::string kManyPairs = [] {  // 25 pairs that change nothing, then one that would
    // The row expects part 3 to stay 50, so the parser must stop before the 26th pair even though
    // that pair is valid.
    std::string line = "BODCOL 0;";
    for (int i = 0; i < 25; ++i) line += " 20 50";
    return line + " 3 9";
}();

// In "0 5 3 200 21 7 4 9" part 0 gets 5, part 3 keeps 50 because 200 is no colour, index 21 is
// past the last part, and part 4 gets 9. Text that is no number, or a number past 32 bits, ends
// the reading: "0 5 x 1 6" sets part 0 only. Prefixes count in BODCOL, so 0x10 is 16 and 010 is 8.
// BODCOL switches active on even with no pair, while TEXBODY leaves it alone.
const LineCase kLines[] = {
    // The file grammar's own examples.
    {"BODCOL 0;0 5 3 200 21 7 4 9", 0, "",
     [](const CustomsRecord& r) { return r.body_colours[0] == 5 && r.body_colours[4] == 9 && r.body_colours[3] == 50 && r.active == 1; }},
    {"TRAILCOL 0;0 5 4 9", 0, "",
     [](const CustomsRecord& r) { return r.trail_colours[0] == 5 && r.trail_colours[1] == 50 && r.trail_colours[3] == 50; }},
    {"ITEM 0;130 7 8 9", 0, "",
     [](const CustomsRecord& r) {
         // ITEM gives one colour to joints 0 to 19 of a list and leaves index 20 alone. 130 is out
         // of range and becomes 0 instead of being skipped, and ghost_colour keeps 50 because the
         // numbers ran out before it.
         return r.blood_colour == 0 && r.force_colours[0] == 7 && r.force_colours[19] == 7 && r.relax_colours[12] == 8 &&
                r.replay_colours[19] == 9 && r.force_colours[20] == 50 && r.replay_colours[20] == 50 && r.ghost_colour == 50;
     }},
    {"TEXBODY 0;1 2 1", 0, "",
     [](const CustomsRecord& r) {
         // Only 1 sets a flag: the 2 in the middle becomes 0. Parts beyond the given numbers keep
         // their old flag.
         return r.default_body_textures[0] == 1 && r.default_body_textures[1] == 0 && r.default_body_textures[2] == 1 &&
                r.default_body_textures[20] == 1 && r.active == 0;
     }},
    {"# BODCOL 0;0 1", 0, "", [](const CustomsRecord& r) { return r.body_colours[0] == 50 && r.active == 0; }},
    // Heads that are no customisation line.
    {"NOPE 0;0 1", 1, "parse_custom no op found NOPE 0;0 1\n", [](const CustomsRecord& r) { return r.active == 0; }},
    {"bodcol 0;0 1", 1, "parse_custom no op found", [](const CustomsRecord& r) { return r.body_colours[0] == 50; }},
    {"JFORCE 0;0 1", 1, "parse_custom no op found", [](const CustomsRecord& r) { return r.force_colours[0] == 50; }},
    {"", 1, "parse_custom wrong start", [](const CustomsRecord& r) { return r.active == 0; }},
    {"  \t ", 1, "parse_custom wrong start", [](const CustomsRecord& r) { return r.active == 0; }},
    {"BODCOL 0 0 1", 1, "", [](const CustomsRecord& r) { return r.body_colours[0] == 50 && r.active == 0; }},
    {kLongKeywordLine.c_str(), 1, "parse_custom no op found KKK", [](const CustomsRecord& r) { return r.active == 0; }},
    // Indexes and colours out of range, numbers past 32 bits, junk.
    {"BODCOL 0;0 -1 1 125 2 124 -1 3 21 3", 0, "",
     [](const CustomsRecord& r) { return r.body_colours[0] == 50 && r.body_colours[1] == 50 && r.body_colours[2] == 124; }},
    {"BODCOL 0;2147483648 5 0 5", 0, "", [](const CustomsRecord& r) { return r.body_colours[0] == 50 && r.active == 1; }},
    {"BODCOL 0;0 5 x 1 6", 0, "", [](const CustomsRecord& r) { return r.body_colours[0] == 5 && r.body_colours[1] == 50; }},
    {"BODCOL 0;0x3 0x10 010 7", 0, "", [](const CustomsRecord& r) { return r.body_colours[3] == 16 && r.body_colours[8] == 7; }},
    {"BODCOL 0;", 0, "", [](const CustomsRecord& r) { return r.active == 1 && r.body_colours[0] == 50; }},
    {kManyPairs.c_str(), 0, "", [](const CustomsRecord& r) { return r.body_colours[3] == 50; }},
    {"TRAILCOL 0;4 1 -1 1 3 7", 0, "", [](const CustomsRecord& r) { return r.trail_colours[3] == 7 && r.trail_colours[0] == 50; }},
    {"GRADCOL2 0;20 124 20 125", 0, "", [](const CustomsRecord& r) { return r.gradient_secondary[20] == 124; }},
    {"RELCOL 0;19 3", 0, "", [](const CustomsRecord& r) { return r.relax_colours[19] == 3; }},
    {"ITEM 0;1 2 3 4 5 6 -7 8 9 10 -11 12 13 14 15 16 -2147483648 2147483647", 0, "",
     [](const CustomsRecord& r) {
         // The order of the 18 numbers is the file format, so it must not change. -7 and -11 are
         // kept because the offset and the reward are not colours.
         return r.blood_colour == 1 && r.impact_colour == 5 && r.ghost_colour == 6 && r.icon_offset == -7 && r.timer_colour == 8 &&
                r.emblem_colour_a == 9 && r.emblem_colour_b == 10 && r.win_reward == -11 && r.text_colour == 12 &&
                r.countdown_colour == 13 && r.emote_text_colour == 14 && r.marker_colour == 15 && r.bruise_colour == 16 &&
                r.extra_value_a == INT_MIN && r.extra_value_b == INT_MAX;
     }},
    {"ITEM 0;-5 500 -1 125 999 7", 0, "",  // every colour among them out of range becomes 0
     [](const CustomsRecord& r) {
         // -5, 500, -1, 125 and 999 all become 0, and the valid 7 after them still reaches its own
         // field, so a bad colour does not shift the rest.
         return r.blood_colour == 0 && r.force_colours[5] == 0 && r.relax_colours[0] == 0 && r.replay_colours[0] == 0 &&
                r.impact_colour == 0 && r.ghost_colour == 7;
     }},
    // Flags.
    {"TEXJOINT 0;0 0 7 -1", 0, "",
     [](const CustomsRecord& r) { return r.default_joint_textures[0] == 0 && r.default_joint_textures[2] == 0 && r.default_joint_textures[3] == 0 && r.default_joint_textures[4] == 1; }},
    {"TEXGROUND 0;5", 0, "", [](const CustomsRecord& r) { return r.default_ground_texture == 0; }},
    {"TEXTRAIL 0;0 0 0 0 0 0 0", 0, "", [](const CustomsRecord& r) { return r.default_trail_textures[3] == 0; }},
    {"BMAPBODY 0;", 0, "", [](const CustomsRecord& r) { return r.default_body_bumps[20] == 1; }},
    // Texts are cut, never overrun.
    {k40Text.c_str(), 0, "", [](const CustomsRecord& r) { return std::string(r.text) == std::string(32, 'x'); }},
    {"TEXT 0;1 2 3", 0, "", [](const CustomsRecord& r) { return r.text[0] == '\0' && r.active == 1; }},
    {"TEXT 0;0 0 0 0 0 0   100% %s %n", 0, "", [](const CustomsRecord& r) { return std::string(r.text) == "100% %s %n"; }},
    {kLongBelt.c_str(), 0, "", [](const CustomsRecord& r) { return std::string(r.belt_text) == std::string(32, 'b'); }},
    {"BELTNAME 0;", 0, "", [](const CustomsRecord& r) { return r.belt_text[0] == '\0' && r.active == 1; }},
    // Flames: the first 52 numbers, decimal only.
    {kManyFlames.c_str(), 0, "",
     [](const CustomsRecord& r) { return r.flames[2].raw[0] == 0 && r.flames[2].raw[8] == 1 && r.flames[2].raw[51] == 51 % 7; }},
    {"FLAME4 0;3 nan 5", 0, "", [](const CustomsRecord& r) { return r.flames[4].raw[0] == 3 && r.flames[4].raw[1] == 0 && r.flames[4].raw[2] == 0; }},
    {"FLAME0 0;1e39 5", 0, "", [](const CustomsRecord& r) { return r.flames[0].raw[0] == 0 && r.flames[0].raw[1] == 0 && r.active == 1; }},
};

TEST(CustomsLines, ParseCustomKeepsEveryRangeAndLeavesTheRestAlone)
{
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(std::string(c.line).substr(0, 80));
        // A fresh record for each row, so no row sees what an earlier one changed.
        CustomsRecord r = marked_record();
        testing::internal::CaptureStderr();
        EXPECT_EQ(parse_custom(c.line, r), c.result);
        const std::string err = testing::internal::GetCapturedStderr();
        // An empty message demands silence even when the result is 1, as for the line without a
        // semicolon.
        if (c.message[0] == '\0')
            EXPECT_EQ(err, "");
        else
            EXPECT_EQ(err.rfind(c.message, 0), 0u) << err;
        EXPECT_TRUE(c.check(r));
        EXPECT_EQ(broken_customs_field(r), nullptr);
    }
}

// Here the keyword and its arguments arrive apart, without the "0;" head of a file line.
struct ArgumentCase {
    const char* keyword;
    const char* arguments;
    int result;
    bool (*check)(const CustomsRecord& r);
};
// JFORCE, JRELAX, JREPLAY, SIG and DECAL work here though a file line may not use them. A line
// break ends the arguments: "0 5\r\n1 6" sets part 0 and leaves part 1. DECAL needs four numbers
// and a name, keeps 9 characters of the name, and changes nothing when it fails.
const ArgumentCase kArguments[] = {
    {"JFORCE", "3 7", 0, [](const CustomsRecord& r) { return r.force_colours[3] == 7; }},
    {"JRELAX", "3 7", 0, [](const CustomsRecord& r) { return r.relax_colours[3] == 7; }},
    {"JREPLAY", "20 7", 0, [](const CustomsRecord& r) { return r.replay_colours[20] == 7; }},
    {"SIG", "signed, with 100%", 0, [](const CustomsRecord& r) { return std::string(r.text) == "signed, with 100%"; }},
    {"BODCOL", "0 5\r\n1 6", 0, [](const CustomsRecord& r) { return r.body_colours[0] == 5 && r.body_colours[1] == 50; }},
    {"TEXT", "0 0 0 0 0 0 hi\r\nBODCOL 0;0 1", 0, [](const CustomsRecord& r) { return std::string(r.text) == "hi"; }},
    {"BELTNAME", "Black\rmore", 0, [](const CustomsRecord& r) { return std::string(r.belt_text) == "Black"; }},
    {"DECAL", "3 44 0 0 tiger", 0,
     [](const CustomsRecord& r) { return std::string(r.decal_names[3]) == "tiger" && r.decal_values[3] == 44 && r.active == 1; }},
    {"DECAL", "20 1 0 0 abcdefghijklmnop", 0, [](const CustomsRecord& r) { return std::string(r.decal_names[20]) == "abcdefghi"; }},
    {"DECAL", "21 1 0 0 name", 1, [](const CustomsRecord& r) { return r.active == 0; }},
    {"DECAL", "-1 1 0 0 name", 1, [](const CustomsRecord& r) { return r.active == 0; }},
    {"DECAL", "2 1 0 0", 1, [](const CustomsRecord& r) { return r.decal_values[2] == 0 && r.active == 0; }},
    {"DECAL", "2 1 0", 1, [](const CustomsRecord& r) { return r.decal_values[2] == 0; }},
    {"FORCOL", "0 9", 0, [](const CustomsRecord& r) { return r.force_colours[0] == 9; }},
    {"GHOST", "1 2 3", 1, [](const CustomsRecord& r) { return r.active == 0; }},
    {"", "1 2", 1, [](const CustomsRecord& r) { return r.active == 0; }},
};

TEST(CustomsLines, LineArgumentsReachTheParserOfTheirKeyword)
{
    for (const ArgumentCase& c : kArguments) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.arguments);
        CustomsRecord r = marked_record();
        EXPECT_EQ(parse_customs_arguments(c.keyword, c.arguments, r), c.result);
        EXPECT_TRUE(c.check(r));
        EXPECT_EQ(broken_customs_field(r), nullptr);
    }
    CustomsRecord r{};
    // Null arguments give the ordinary failure result.
    EXPECT_EQ(parse_customs_arguments("BODCOL", nullptr, r), 1);
}

TEST(CustomsLines, TheTableWritesTheKeywordsInFileOrder)
{
    int rows = 0;
    // The table has no stored length; a row with an empty keyword ends it, so that row must stay
    // last.
    for (const CustomsKeyword* row = customs_keywords; !row->keyword.empty(); ++row, ++rows) {
        EXPECT_EQ(row->keyword, customs_keyword_names[rows]);
        // ASSERT and not EXPECT, because both pointers are called below.
        ASSERT_NE(row->write, nullptr);
        ASSERT_NE(row->parse, nullptr);
        // Each row's own line parses back through parse_custom into the same line.
        CustomsRecord r = marked_record();
        const std::string line = row->write(0, r);
        EXPECT_EQ(line.rfind(std::string(row->keyword) + " 0;", 0), 0u) << line;
        ASSERT_EQ(line.back(), '\n');
        CustomsRecord back = marked_record();
        // parse_custom takes a line without its line feed, so the last character is cut off first;
        // the assertion above makes sure that it is one.
        EXPECT_EQ(parse_custom(line.substr(0, line.size() - 1).c_str(), back), 0) << line;
        EXPECT_EQ(row->write(0, back), line);
    }
    EXPECT_EQ(rows, CUSTOMS_KEYWORD_COUNT);
}

TEST(CustomsLines, WritersGiveTheFileLines)
{
    CustomsRecord r{};
    r.body_colours[0] = 3;
    r.body_colours[20] = 124;
    r.trail_colours[2] = 9;
    r.default_body_textures[1] = 1;
    r.default_ground_texture = 1;
    std::strcpy(r.text, "100% %s");
    std::strcpy(r.belt_text, "Brown");
    set_flame_param(r.flames[3], 0, 4);
    set_flame_param(r.flames[3], 51, -2);
    // The writer's first argument becomes the number before the semicolon.
    EXPECT_EQ(write_text(1, r), "TEXT 1;0 0 0 0 0 0 100% %s\n");
    // Colour lists are written as index and colour pairs for every part, zeros included, so a
    // later load restores each one. Flag lines below hold bare values in index order, with a blank
    // after the semicolon.
    EXPECT_EQ(write_bodcol(0, r), "BODCOL 0;0 3 1 0 2 0 3 0 4 0 5 0 6 0 7 0 8 0 9 0 10 0 11 0 12 0 13 0 14 0 15 0 16 0 "
                                  "17 0 18 0 19 0 20 124\n");
    EXPECT_EQ(write_trailcol(0, r), "TRAILCOL 0;0 0 1 0 2 9 3 0\n");
    EXPECT_EQ(write_beltname(0, r), "BELTNAME 0;Brown\n");
    EXPECT_EQ(write_texbody(0, r), "TEXBODY 0; 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    EXPECT_EQ(write_textrail(0, r), "TEXTRAIL 0; 0 0 0 0\n");
    EXPECT_EQ(write_texground(0, r), "TEXGROUND 0; 1\n");
    EXPECT_EQ(write_item(0, r), "ITEM 0;0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    const std::string flame = write_flame3(0, r);
    EXPECT_EQ(flame.rfind("FLAME3 0; 4 0 0", 0), 0u) << flame;
    // " -2\n" is exactly four characters, so the last parameter, number 51, must end the line.
    EXPECT_EQ(flame.substr(flame.size() - 4), " -2\n");
}

TEST(CustomsLines, AHeldTextNeverBreaksIntoALineOfItsOwnNorReadsPastItsBuffer)
{
    CustomsRecord r{};
    // Written whole, the part after the line feed would be a line of its own, and the next load
    // would take it for a colour setting. The writer stops at the break instead.
    std::strcpy(r.text, "hi\nBODCOL 0;0 99");
    EXPECT_EQ(write_text(0, r), "TEXT 0;0 0 0 0 0 0 hi\n");
    // A carriage return alone ends the text as well.
    std::strcpy(r.belt_text, "belt\rTEXGROUND 0;1");
    EXPECT_EQ(write_beltname(0, r), "BELTNAME 0;belt\n");
    std::memset(r.text, 'a', sizeof r.text);  // no terminator: the writer stops at the buffer's end
    EXPECT_EQ(write_text(0, r), "TEXT 0;0 0 0 0 0 0 " + std::string(CUSTOMS_TEXT_SIZE, 'a') + "\n");
}

}  // namespace
