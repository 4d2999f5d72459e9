#pragma once
// The text form shared by the flame and equipment lines: "KEYWORD <number>;<arguments>", '#' lines
// being comments, and the number readers for their arguments. Every reader stops for good at the
// first thing that is not a number (a sticky flag), as a scanf loop would, but never overflows.
#include <string_view>

enum KeywordLineKind : int {
    KEYWORD_LINE_OK,
    KEYWORD_LINE_COMMENT,       // first character '#'
    KEYWORD_LINE_NO_WORD,       // nothing but blanks
    KEYWORD_LINE_NO_SEMICOLON,  // a word, but no ';' anywhere in the line
};

struct KeywordLine {
    std::string_view keyword;  // the first blank-separated word, of any length
    const char* arguments = nullptr;  // the text after the line's first ';'
};

KeywordLineKind split_keyword_line(const char* line, KeywordLine& out);

enum KeywordLineHead : int {
    KEYWORD_HEAD_ARGUMENTS,  // row and arguments are set: parse them
    KEYWORD_HEAD_COMMENT,    // a comment: success, nothing to do
    KEYWORD_HEAD_FAILED,     // no word, an unknown keyword (both reported) or no ';' (silent)
};
// The head of a keyword line for the parser named function: "<function> wrong start %s" for a line with no
// word, "<function> no op found %s" when row_of (the keyword's table row, or -1) knows no row.
KeywordLineHead read_keyword_head(const char* function, const char* line, int (*row_of)(std::string_view keyword),
                                  int& row, const char*& arguments);

// Numbers separated by white space, read one by one.
struct NumberScan {
    explicit NumberScan(const char* text) : p(text) {}
    // A decimal number, fractions and exponents allowed; no "inf", "nan" or hex; finite floats only.
    bool next_float(float& out);
    // An integer as "%i" reads it (decimal, 0x hex, leading-0 octal), within the 32-bit range.
    bool next_int(int& out);

    const char* p;
    bool stopped = false;
};
