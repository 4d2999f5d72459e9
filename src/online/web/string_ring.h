#pragma once
#include <cstddef>

namespace online {

// A fixed first-in-first-out store of 128 texts of at most 255 characters, with no allocation
// (the download queue; it has no lock of its own). Kept in this namespace until the command
// history's ring of the same shape becomes the one both use.
struct StringRing {
    static constexpr int kEntries = 128;
    static constexpr std::size_t kEntrySize = 256;

    char entries[kEntries][kEntrySize] = {};  // an empty entry has a zero first character
    int count = 0;  // texts stored, 0..128
    int write = 0;  // where the next text goes
    int read = 0;   // the oldest text

    // 1 when full (nothing stored); else the text (at most 255 characters) is added: 0.
    int push(const char* text);
    // Empty: buffer "" and 1. Else the oldest text goes into buffer (size bytes, terminated) and leaves the ring: 0.
    int pop(char* buffer, std::size_t size);
    // push, dropping the oldest text first when full.
    int pushOverwrite(const char* text);
    // The n-th newest text (n from 0; above 127 reads as 127): 0.
    int getNewest(char* buffer, std::size_t size, int n) const;
    // The n-th oldest text (above 127 reads as 0): 0.
    int getOldest(char* buffer, std::size_t size, int n) const;
    void clear();
};

}  // namespace online
