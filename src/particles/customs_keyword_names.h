#pragma once
// The keywords of the customisation lines, in the order the item file is written. A flame-cache line may
// begin with any of them; the customisation table that writes and parses the item file uses the same words.
#include <string_view>

constexpr int CUSTOMS_KEYWORD_COUNT = 21;

inline constexpr std::string_view customs_keyword_names[CUSTOMS_KEYWORD_COUNT] = {
    "TEXT",     "ITEM",     "BODCOL",  "GRADCOL1", "GRADCOL2",  "FORCOL",   "RELCOL",
    "REPCOL",   "BELTNAME", "TRAILCOL", "TEXBODY", "BMAPBODY",  "TEXJOINT", "BMAPJOINT",
    "TEXTRAIL", "TEXGROUND", "FLAME0", "FLAME1",   "FLAME2",    "FLAME3",   "FLAME4",
};

inline bool is_customs_keyword(std::string_view word)
{
    for (std::string_view k : customs_keyword_names)
        if (k == word) return true;
    return false;
}
