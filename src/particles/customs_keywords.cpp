/*
 * Maps each customisation keyword to its line writer and argument parser. Item-file lines go
 * through parse_custom, which splits off the keyword and its arguments, while game-server and
 * replay lines arrive already split at parse_customs_arguments, which also knows a few extra
 * keywords. Both end in the same parser functions, and writing walks the table from top to bottom.
 */
#include "particles/customs_keywords.h"

#include <cstdio>
#include <iterator>

#include "particles/keyword_line.h"

// A row's position must equal that of its name in customs_keyword_names, because the index found
// there is used directly here. The empty end row stops the writing loop.
constexpr CustomsKeyword customs_keywords[CUSTOMS_KEYWORD_COUNT + 1] = {
    {customs_keyword_names[0], write_text, parse_text},
    {customs_keyword_names[1], write_item, parse_item},
    {customs_keyword_names[2], write_bodcol, parse_bodcol},
    {customs_keyword_names[3], write_gradcol1, parse_gradcol1},
    {customs_keyword_names[4], write_gradcol2, parse_gradcol2},
    {customs_keyword_names[5], write_forcol, parse_forcol},
    {customs_keyword_names[6], write_relcol, parse_relcol},
    {customs_keyword_names[7], write_repcol, parse_repcol},
    {customs_keyword_names[8], write_beltname, parse_beltname},
    {customs_keyword_names[9], write_trailcol, parse_trailcol},
    {customs_keyword_names[10], write_texbody, parse_texbody},
    {customs_keyword_names[11], write_bmapbody, parse_bmapbody},
    {customs_keyword_names[12], write_texjoint, parse_texjoint},
    {customs_keyword_names[13], write_bmapjoint, parse_bmapjoint},
    {customs_keyword_names[14], write_textrail, parse_textrail},
    {customs_keyword_names[15], write_texground, parse_texground},
    {customs_keyword_names[16], write_flame0, parse_flame0},
    {customs_keyword_names[17], write_flame1, parse_flame1},
    {customs_keyword_names[18], write_flame2, parse_flame2},
    {customs_keyword_names[19], write_flame3, parse_flame3},
    {customs_keyword_names[20], write_flame4, parse_flame4},
    {{}, nullptr, nullptr},
};
// The rows are named by the shared keyword list; these pin the pairing of each name with its functions.
static_assert(customs_keywords[0].keyword == "TEXT" && customs_keywords[1].keyword == "ITEM");
static_assert(customs_keywords[9].keyword == "TRAILCOL" && customs_keywords[15].keyword == "TEXGROUND");
static_assert(customs_keywords[16].keyword == "FLAME0" && customs_keywords[20].keyword == "FLAME4");

namespace {

// A keyword with a parser but no writer, so write_customs_lines can't put it in a file.
struct CustomsLineKeyword {
    std::string_view keyword;
    int (*parse)(const char* arguments, CustomsRecord& record);
};
// Keywords that only lines from a game server or a replay carry; files never hold them.
constexpr CustomsLineKeyword kLineOnlyKeywords[] = {
    {"JFORCE", parse_forcol}, {"JRELAX", parse_relcol}, {"JREPLAY", parse_repcol},
    {"SIG", parse_sig},       {"DECAL", parse_decal},
};

}  // namespace

int parse_custom(const char* line, CustomsRecord& record)
{
    if (line == nullptr) return 1;
    int row;
    const char* arguments;
    const KeywordLineHead head = read_keyword_head("parse_custom", line, customs_keyword_row, row, arguments);
    // The row and arguments are used only after this test, as they start out uninitialised. A
    // comment returns 0 so that load_customs doesn't report it as a failed line.
    if (head != KEYWORD_HEAD_ARGUMENTS) return head == KEYWORD_HEAD_COMMENT ? 0 : 1;
    return customs_keywords[row].parse(arguments, record);
}

int parse_customs_arguments(std::string_view keyword, const char* arguments, CustomsRecord& record)
{
    if (arguments == nullptr) return 1;
    const int row = customs_keyword_row(keyword);
    // The row is below CUSTOMS_KEYWORD_COUNT, so the end row with its null parser is never
    // reached. "JFORCE", for instance, gives -1 here and is found in the list below, which runs
    // parse_forcol.
    if (row >= 0) return customs_keywords[row].parse(arguments, record);
    for (const CustomsLineKeyword& line_only : kLineOnlyKeywords)
        if (line_only.keyword == keyword) return line_only.parse(arguments, record);
    return 1;
}

std::string write_customs_lines(int player, const CustomsRecord& record)
{
    std::string text;
    // The end row is recognised by its empty keyword before its null writer could be called.
    for (const CustomsKeyword* row = customs_keywords; !row->keyword.empty(); ++row) text += row->write(player, record);
    return text;
}
