#pragma once
// A first-in-first-out store of 128 texts of at most 255 characters, with no allocation after it is
// made. The command history and the download queue use it; it has no lock of its own.
#include <cstddef>

constexpr int STRING_RING_SIZE = 128;
constexpr int STRING_RING_TEXT = 256;

struct StringRing {
    char entries[STRING_RING_SIZE][STRING_RING_TEXT] = {};  // an empty entry has a zero first character
    int count = 0;  // 0..128
    int write = 0;  // where the next text goes
    int read = 0;   // the oldest text

    // 1 when full (nothing stored); otherwise the text (at most 255 characters) is added: 0.
    int push(const char* text);
    // 1 and "" when empty; otherwise the oldest text leaves the ring into buffer (size bytes): 0.
    int pop(char* buffer, std::size_t size);
    // Drops the oldest text first when full.
    int pushOverwrite(const char* text);
    // The n-th newest text (0 the newest; n above 127 reads as 127); "" where nothing is stored.
    int getNewest(char* buffer, std::size_t size, int n) const;
    // The n-th oldest text (n above 127 or below 0 reads as 0).
    int getOldest(char* buffer, std::size_t size, int n) const;
    // Every text gone.
    void clear();
};
