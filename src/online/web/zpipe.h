#pragma once
#include <cstdio>

// Inflating a zlib (RFC 1950) stream from one file into another.

// Codes of zpipe_inflate, as zlib numbers them.
inline constexpr int kZpipeOk = 0;
inline constexpr int kZpipeFileError = -1;    // a read or write failed
inline constexpr int kZpipeDataError = -3;    // bad, incomplete or dictionary-needing data
inline constexpr int kZpipeMemoryError = -4;
inline constexpr int kZpipeVersionError = -6;

// Inflates the stream read from in into out in 16,384-byte chunks; bytes after the stream's end
// are not read. 0 when the end was reached, else one of the codes above.
int zpipe_inflate(std::FILE* in, std::FILE* out);

// "zpipe: " and the code's message on the error stream.
void zpipe_error(int code);

// Inflates the file source into target (created new, mode 0644): 0, 1 when a file could not be
// opened, else the inflater's negative code (reported with zpipe_error). A failed inflation leaves
// whatever was written to target.
int inflate_file(const char* source, const char* target);
