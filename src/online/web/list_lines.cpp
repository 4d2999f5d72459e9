/*
 * Reads a list file line by line into a fixed buffer and cuts lines at blanks and tabs into
 * size-checked fields.
 */
#include "online/web/list_lines.h"

#include <cstring>

int read_list_line(std::FILE* file, char* buffer, std::size_t size)
{
    std::size_t used = 0;
    bool too_long = false;
    int c = std::fgetc(file);
    if (c == EOF) return kListEnd;
    for (; c != EOF && c != '\n'; c = std::fgetc(file)) {
        // Keeps a byte for the terminator. The rest of an overlong line is still consumed, so the
        // next call starts on a fresh line.
        if (used + 1 < size) {
            buffer[used++] = static_cast<char>(c);
        } else {
            too_long = true;
        }
    }
    buffer[used] = '\0';
    if (too_long) {
        buffer[0] = '\0';
        return kListLineTooLong;
    }
    while (used > 0 && std::strchr(" \t\r\n", buffer[used - 1]) != nullptr) buffer[--used] = '\0';
    return kListLine;
}

int split_list_fields(const char* line, char* const* fields, const std::size_t* sizes, int max)
{
    int found = 0;
    const char* p = line;
    while (found < max) {
        p += std::strspn(p, " \t");
        if (*p == '\0') break;
        const std::size_t n = std::strcspn(p, " \t");
        // The terminator needs room as well: a size of 33 takes 32 characters, and 33 give -2.
        if (n >= sizes[found]) return -2;
        std::memcpy(fields[found], p, n);
        fields[found][n] = '\0';
        ++found;
        p += n;
    }
    return found;
}
