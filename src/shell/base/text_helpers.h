#pragma once
#include <cstddef>

// Shared helpers on 8-bit, zero-terminated texts. Nothing here allocates; functions that say
// "in place" change the text they are given, the others write only into the buffers named.

// Bounded copy: at most size - 1 characters, dst always terminated.
void n_strncpyz(char* dst, const char* src, std::size_t size);

// printf into one of two alternating 32,000-byte buffers; copy the result before the second call after it.
const char* format_temp(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Removes trailing tabs, line feeds, carriage returns and blanks in place; returns the first
// character that is neither a blank nor a tab.
char* text_trim(char* text);
// text_trim that also drops double quotes at both ends (setup-file values).
char* text_trim_quotes(char* text);

// Writes text into dst with every pattern replaced (left to right, no overlap). dst holds size bytes;
// 1 when the result did not fit (dst then holds the part that fitted), 0 otherwise.
int replace_text(char* dst, std::size_t size, const char* text, const char* pattern, const char* replacement);
int subst_text(char* dst, std::size_t size, const char* text, const char* pattern, const char* replacement);

// Copies text into dst (size bytes) and turns a blank met after more than width characters
// since the last break into a line feed.
void wrap_text(const char* text, int width, char* dst, std::size_t size);

// One cell of a tab list: a field of at most 31 characters.
using TabCell = char[32];
// Splits text at tabs and line feeds into at most max cells; cells holds max + 1 cells. The cell after
// the last field is emptied. Result: fields + 1, or 0 for "" and "\n".
int split_tab_list(const char* text, TabCell* cells, int max);

// Removes a leading-style "[clan]" tag in place when something stands inside and after it.
void strip_clan_tag(char* text);
// With a tag: clan = inside the brackets, name = after "]"; else clan empty, name the whole text.
void split_clan_name(const char* text, std::size_t size, char* clan, char* name);
// split_clan_name with the name part in lower case.
void split_clan_name_lower(const char* text, std::size_t size, char* clan, char* name);

// One ch per character of text (at most 127) in a static buffer of 128 bytes.
const char* mask_text(const char* text, char ch);

// ASCII letters only, in place.
void text_upper(char* text);
void text_lower(char* text);

// Removes the last n characters when there are at least n: 1, else 0 and the text unchanged.
int cut_tail(char* text, std::size_t n);

// Removes every character of "~!./\*&| +'/:;<>" in place.
void sanitize_nick(char* text);

// Writes the values as "%i" separated by single blanks into buffer (size bytes); a value that does not
// fit ends the text. Result: the length of the text.
int join_ints(char* buffer, std::size_t size, const int* values, int count);
