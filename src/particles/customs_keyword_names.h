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

// The row of a keyword in customs_keyword_names, -1 for none (compared exactly).
inline int customs_keyword_row(std::string_view word)
{
    for (int i = 0; i < CUSTOMS_KEYWORD_COUNT; ++i)
        if (customs_keyword_names[i] == word) return i;
    return -1;
}
