/*
 * Copies pieces of a line's arguments into new strings, either the whole text without its outer
 * blanks or one word at a time, with the caller's pointer carried along between words.
 */
#include "match/lines/line_text.h"

std::string line_trimmed(const char* args)
{
    std::string s = args != nullptr ? args : "";
    const std::size_t start = s.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    const std::size_t end = s.find_last_not_of(" \t\r\n");
    return s.substr(start, end - start + 1);
}

std::string line_trimmed(const char* args, std::size_t max)
{
    std::string s = line_trimmed(args);
    if (s.size() > max) s.resize(max);
    return s;
}

std::string line_word(const char*& p, std::size_t max)
{
    while (*p == ' ' || *p == '\t') ++p;
    std::string w;
    while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
        // Characters past max are still stepped over, so with max 3 "abcdef x" gives "abc" and p
        // stops before " x".
        if (w.size() < max) w.push_back(*p);
        ++p;
    }
    return w;
}
