#pragma once
// The text pieces the line handlers take from their arguments: a trimmed text, one word. Both stop at the
// argument's end, whatever it holds.
#include <cstddef>
#include <string>

// The text without its leading and trailing blanks and line ends ("" for null).
std::string line_trimmed(const char* args);
// The text, trimmed and cut to `max` bytes.
std::string line_trimmed(const char* args, std::size_t max);
// The next blank-separated word at p, at most `max` characters kept (the rest of the word is passed over);
// p moves behind it.
std::string line_word(const char*& p, std::size_t max);
