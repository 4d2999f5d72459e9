#pragma once
#include <cstddef>
#include <cstdio>

// Lines of the text lists the web services send (customisation lists, update lists).

inline constexpr int kListLine = 0;
inline constexpr int kListLineTooLong = 1;  // discarded up to its end; buffer is empty
inline constexpr int kListEnd = -1;

// Reads the next line, without its line feed, into buffer (size bytes: at most size - 1
// characters), then removes trailing blanks, tabs, carriage returns and line feeds.
int read_list_line(std::FILE* file, char* buffer, std::size_t size);

// Splits line at blanks and tabs into at most max fields; fields longer than their own limit
// (sizes[i] - 1) make the result -2. Otherwise the number of fields found (0 for an empty line,
// at most max: any further fields are ignored).
int split_list_fields(const char* line, char* const* fields, const std::size_t* sizes, int max);
