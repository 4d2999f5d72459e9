#pragma once
#include <cstddef>

// Bounded copy: at most size - 1 characters, dst always terminated.
void n_strncpyz(char* dst, const char* src, std::size_t size);

// printf into one of two alternating 32,000-byte buffers; copy the result before the second call after it.
const char* format_temp(const char* format, ...) __attribute__((format(printf, 1, 2)));
