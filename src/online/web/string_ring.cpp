/*
 * Keeps texts in a circle of fixed slots, with write and read as the next slot to fill and the
 * oldest one. count tells a full ring from an empty one, since write equals read in both cases.
 */
#include "online/web/string_ring.h"

#include "shell/base/text_helpers.h"

namespace online {

namespace {

// C++'s % keeps the sign of a negative operand: bring the index back into 0..127.
int wrap(int index) { return ((index % StringRing::kEntries) + StringRing::kEntries) % StringRing::kEntries; }

void copy_out(char* buffer, std::size_t size, const char* text)
{
    if (size > 0) n_strncpyz(buffer, text, size);
}

}  // namespace

int StringRing::push(const char* text)
{
    if (count == kEntries) return 1;
    n_strncpyz(entries[write], text, kEntrySize);
    ++count;
    write = wrap(write + 1);
    return 0;
}

int StringRing::pop(char* buffer, std::size_t size)
{
    if (count == 0) {
        copy_out(buffer, size, "");
        return 1;
    }
    copy_out(buffer, size, entries[read]);
    // Emptied so that getNewest and getOldest give "" for a slot no longer in use.
    entries[read][0] = '\0';
    --count;
    read = wrap(read + 1);
    return 0;
}

int StringRing::pushOverwrite(const char* text)
{
    if (count == kEntries) {
        char scratch[kEntrySize];
        // Frees one slot, so the push below cannot find the ring full.
        pop(scratch, sizeof scratch);
    }
    return push(text);
}

int StringRing::getNewest(char* buffer, std::size_t size, int n) const
{
    if (n > kEntries - 1) n = kEntries - 1;
    // With write at 0 and n at 0 the index is -1, which wrap turns into 127, the slot filled last.
    copy_out(buffer, size, entries[wrap(write - 1 - n)]);
    return 0;
}

int StringRing::getOldest(char* buffer, std::size_t size, int n) const
{
    if (n > kEntries - 1) n = 0;
    copy_out(buffer, size, entries[wrap(read + n)]);
    return 0;
}

void StringRing::clear() { *this = StringRing{}; }

}  // namespace online
