#pragma once
#include <cstddef>

// 16-bit texts of the console, chat and login: UTF-16 units in memory order, ended by a 0 unit.
// 8-bit texts are Windows-1252 on every machine; the conversions never look at the locale.

// The fixed code page of every 8-bit text in files, on the wire and in paths.
inline constexpr const char* kTextCodePage = "WINDOWS-1252";

// Converts length bytes of 8-bit text into dst (room for length + 1 units, zero-filled by the caller).
// 0 when everything converted, 1 when the conversion stopped early (what converted stays, terminated).
int to_utf16(char16_t* dst, const char* text, std::size_t length);

// Converts at most the first 1,023 units of text into dst: at most size bytes, then a terminator at
// dst[size], so dst holds size + 1 bytes. Characters the code page lacks become "?". A null dst,
// null text or size 0 leaves dst as it is. 0 on success, 1 otherwise.
int from_utf16(char* dst, const char16_t* text, std::size_t size);

// Decodes length bytes of UTF-8 into one unit per sequence (dst holds length + 1 units). Four-byte
// sequences keep the low 16 bits of their code point. Never reads past length.
void utf8_to_utf16(char16_t* dst, const char* text, std::size_t length);

std::size_t wstr_len(const char16_t* text);
const char16_t* wstr_find(const char16_t* text, const char16_t* pattern);
// 0 when both texts are equal, else 1.
int wstr_differ(const char16_t* a, const char16_t* b);
void wstr_append(char16_t* dst, const char16_t* text);
// Tokens in place, like strtok_r on 16-bit units.
char16_t* wstr_tok(char16_t* text, const char16_t* delimiters, char16_t** state);
// wstr_tok with one state shared by every caller (main thread only).
char16_t* wstr_tok_shared(char16_t* text, const char16_t* delimiters);
char16_t* wstr_trim(char16_t* text);
int is_alnum16(char16_t unit);

// Variants whose second argument is an 8-bit text, converted first (cut to 1,023 units).
const char16_t* wstr_find_narrow(const char16_t* text, const char* pattern);
void wstr_append_narrow(char16_t* dst, const char* text);

// The first "http://" in text (else the first "www.") and the index just before the next blank
// (or the last index). start is -1 when neither occurs; end is then left alone.
void find_url16(const char16_t* text, int* start, int* end);
