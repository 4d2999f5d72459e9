/*
 * Copies and formats text into bounded buffers, cutting what does not fit. With size 4, "abcdef"
 * becomes "abc" and its terminator.
 */
#include "shell/text_helpers.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void n_strncpyz(char* dst, const char* src, std::size_t size)
{
    if (size < 1) {
        // A size of 0 leaves no room even for a terminator, so dst stays untouched.
        std::fputs("n_strncpyz: destsize < 1", stderr);
        return;
    }
    if (src == nullptr) {
        std::fputs("n_strncpyz: NULL src", stderr);
        dst[0] = '\0';
        return;
    }
    std::size_t n = std::strlen(src);
    if (n > size - 1) n = size - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
    dst[size - 1] = '\0';
}

const char* format_temp(const char* format, ...)
{
    static constexpr std::size_t kBufferSize = 32000;
    static char buffers[2][kBufferSize];
    static unsigned calls = 0;
    // Calls alternate between buffers 0 and 1, so two results can be used together.
    char* buffer = buffers[calls++ % 2];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, kBufferSize, format, args);
    va_end(args);
    return buffer;
}
