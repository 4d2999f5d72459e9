/*
 * Keeps texts in a fixed circular array: push writes at one index, pop takes from the other, and
 * both wrap at the end. Equal indexes mean either empty or full, so count tells the two apart.
 */
#include "shell/base/string_ring.h"

#include "shell/base/text_helpers.h"

namespace {

// C++'s % keeps the sign of a negative operand: bring the index back into 0..127.
int ring_index(int i) { return ((i % STRING_RING_SIZE) + STRING_RING_SIZE) % STRING_RING_SIZE; }

// A null buffer or zero size copies nothing, yet pop still removes its text.
void copy_out(char* buffer, std::size_t size, const char* text)
{
    if (buffer != nullptr && size > 0) n_strncpyz(buffer, text, size);
}

}  // namespace

int StringRing::push(const char* text)
{
    if (count == STRING_RING_SIZE) return 1;
    n_strncpyz(entries[write], text != nullptr ? text : "", STRING_RING_TEXT);
    ++count;
    write = ring_index(write + 1);
    return 0;
}

int StringRing::pop(char* buffer, std::size_t size)
{
    if (count == 0) {
        copy_out(buffer, size, "");
        return 1;
    }
    copy_out(buffer, size, entries[read]);
    // Blanking the slot makes getNewest and getOldest give "" for it.
    entries[read][0] = '\0';
    --count;
    read = ring_index(read + 1);
    return 0;
}

int StringRing::pushOverwrite(const char* text)
{
    if (count == STRING_RING_SIZE) {
        char scratch[STRING_RING_TEXT];
        pop(scratch, sizeof scratch);
    }
    // A slot is free by now, so push cannot refuse.
    return push(text);
}

int StringRing::getNewest(char* buffer, std::size_t size, int n) const
{
    if (n > STRING_RING_SIZE - 1) n = STRING_RING_SIZE - 1;
    if (n < 0) n = 0;
    // With write at 0 and n 0, index -1 wraps to 127.
    copy_out(buffer, size, entries[ring_index(write - 1 - n)]);
    return 0;
}

int StringRing::getOldest(char* buffer, std::size_t size, int n) const
{
    if (n > STRING_RING_SIZE - 1 || n < 0) n = 0;
    copy_out(buffer, size, entries[ring_index(read + n)]);
    return 0;
}

void StringRing::clear() { *this = StringRing{}; }
