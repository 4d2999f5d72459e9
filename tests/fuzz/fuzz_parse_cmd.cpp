// Feeds any bytes to the line-command dispatcher as its readers do: the first byte picks the reading mode,
// the rest is split into lines, and a line that leaves a block pending is followed by its block.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_support.h"
#include "match/host.h"
#include "match/lines/line_commands.h"
#include "match/lines/line_numbers.h"
#include "particles/customs_keywords.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_start_match();
    // The customisation lines reach the received records as the program's appearance slot hands them on.
    match_host()->customs_line = [](const char* keyword, int player, const char* args) {
        if (CustomsRecord* record = customs_record(player)) parse_customs_arguments(keyword, args, *record);
    };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const int mode = data[0] % 4;
    const char* p = reinterpret_cast<const char*>(data + 1);
    const char* end = reinterpret_cast<const char*>(data + size);
    unsigned char pending = 0;
    while (p < end) {
        if (pending) {
            // The block: its first word says how long it is; never more than the bytes that are there.
            size_t bytes = static_cast<size_t>(end - p);
            if (bytes >= 4) {
                const int32_t n = block_word(reinterpret_cast<const unsigned char*>(p), 0);
                if (n >= 1 && static_cast<size_t>(n) * 4 <= bytes) bytes = static_cast<size_t>(n) * 4;
            }
            parse_cmd(mode, p, bytes, &pending);
            p += bytes;
            continue;
        }
        const char* line_end = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const size_t length = line_end != nullptr ? static_cast<size_t>(line_end - p) + 1 : static_cast<size_t>(end - p);
        parse_cmd(mode, p, length, &pending);
        p += length;
    }
    return 0;
}
