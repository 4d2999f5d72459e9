#pragma once
// The text form of a customisation record: lines "KEYWORD <player>;<arguments>". One table row per
// keyword, in the order the item file is written, with the row's line writer and argument parser; the
// game-server and replay lines that carry customisation hand their arguments to the same parsers.
//
// Every parser keeps the record's invariants whatever the text holds: colour ids stay in 0..124,
// indexes in their arrays, default-texture flags 0 or 1, texts within CUSTOMS_TEXT_KEPT characters and
// decal names within their buffer. Arguments end at the first carriage return or line feed.
#include <string>
#include <string_view>

#include "particles/customs_keyword_names.h"
#include "particles/customs_record.h"

struct CustomsKeyword {
    std::string_view keyword;  // empty in the end row
    std::string (*write)(int player, const CustomsRecord& record);  // the whole line, "\n" included
    int (*parse)(const char* arguments, CustomsRecord& record);       // 0, or 1 when the line is refused
};

// The CUSTOMS_KEYWORD_COUNT rows (TEXT .. FLAME4) and an empty end row.
extern const CustomsKeyword customs_keywords[CUSTOMS_KEYWORD_COUNT + 1];

// One item-file line into the record: 0 on success or for a '#' comment, 1 on failure ("parse_custom wrong
// start %s" for a line with no word, "parse_custom no op found %s" for an unknown keyword, silently for a line
// without ';'). Whatever lies between the keyword and ';' (the player number) is ignored.
int parse_custom(const char* line, CustomsRecord& record);

// The arguments of a game-server or replay line: the item-file keywords and the line-only JFORCE, JRELAX,
// JREPLAY (the FORCOL, RELCOL and REPCOL grammars), SIG and DECAL. 0, or 1 for an unknown keyword or a refused
// line (the record then keeps what it had).
int parse_customs_arguments(std::string_view keyword, const char* arguments, CustomsRecord& record);

// Argument parsers. Pair lists read at most 25 "index colour" pairs and store those whose index and colour are
// in range; flag lists read their fixed count of flags, anything but 1 counting as 0 and a missing value
// keeping the flag; both always succeed. Pair lists, ITEM, the texts, DECAL and the flames set `active`.
int parse_text(const char* arguments, CustomsRecord& record);      // six integers dropped, then the text
int parse_item(const char* arguments, CustomsRecord& record);      // the 18 ITEM integers
int parse_bodcol(const char* arguments, CustomsRecord& record);
int parse_gradcol1(const char* arguments, CustomsRecord& record);
int parse_gradcol2(const char* arguments, CustomsRecord& record);
int parse_forcol(const char* arguments, CustomsRecord& record);    // also JFORCE
int parse_relcol(const char* arguments, CustomsRecord& record);    // also JRELAX
int parse_repcol(const char* arguments, CustomsRecord& record);    // also JREPLAY
int parse_beltname(const char* arguments, CustomsRecord& record);  // the rest of the line
int parse_trailcol(const char* arguments, CustomsRecord& record);  // indexes 0..3
int parse_texbody(const char* arguments, CustomsRecord& record);
int parse_bmapbody(const char* arguments, CustomsRecord& record);
int parse_texjoint(const char* arguments, CustomsRecord& record);
int parse_bmapjoint(const char* arguments, CustomsRecord& record);
int parse_textrail(const char* arguments, CustomsRecord& record);
int parse_texground(const char* arguments, CustomsRecord& record);
int parse_flame0(const char* arguments, CustomsRecord& record);    // up to 256 numbers, the first 52 the slot's
int parse_flame1(const char* arguments, CustomsRecord& record);
int parse_flame2(const char* arguments, CustomsRecord& record);
int parse_flame3(const char* arguments, CustomsRecord& record);
int parse_flame4(const char* arguments, CustomsRecord& record);
int parse_sig(const char* arguments, CustomsRecord& record);       // the rest of the line into `text`
// "slot value a b name": 1, changing nothing, unless the four integers and the name are there and the slot is
// in 0..20; a longer name keeps its first DECAL_NAME_SIZE - 1 characters.
int parse_decal(const char* arguments, CustomsRecord& record);

// Line writers (the player number goes after the keyword; files are written with 0). A text is written as it
// is held, up to its first line break, so no text can start a line of its own.
std::string write_text(int player, const CustomsRecord& record);
std::string write_item(int player, const CustomsRecord& record);
std::string write_bodcol(int player, const CustomsRecord& record);
std::string write_gradcol1(int player, const CustomsRecord& record);
std::string write_gradcol2(int player, const CustomsRecord& record);
std::string write_forcol(int player, const CustomsRecord& record);
std::string write_relcol(int player, const CustomsRecord& record);
std::string write_repcol(int player, const CustomsRecord& record);
std::string write_beltname(int player, const CustomsRecord& record);
std::string write_trailcol(int player, const CustomsRecord& record);
std::string write_texbody(int player, const CustomsRecord& record);
std::string write_bmapbody(int player, const CustomsRecord& record);
std::string write_texjoint(int player, const CustomsRecord& record);
std::string write_bmapjoint(int player, const CustomsRecord& record);
std::string write_textrail(int player, const CustomsRecord& record);
std::string write_texground(int player, const CustomsRecord& record);
std::string write_flame0(int player, const CustomsRecord& record);
std::string write_flame1(int player, const CustomsRecord& record);
std::string write_flame2(int player, const CustomsRecord& record);
std::string write_flame3(int player, const CustomsRecord& record);
std::string write_flame4(int player, const CustomsRecord& record);

// Every row's line for the player, in table order: the item file's whole text.
std::string write_customs_lines(int player, const CustomsRecord& record);
