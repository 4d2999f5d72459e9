// Any bytes as an item file, and as the arguments of every customisation line: the record keeps its ranges,
// and what is saved reads back to the same file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

#include "../particles/customs_invariants.h"
#include "particles/customs_file.h"
#include "particles/customs_keywords.h"

namespace {
// Every keyword a line may carry; the first input byte picks one for the argument pass.
constexpr std::string_view kLineKeywords[] = {
    "TEXT",     "ITEM",     "BODCOL",    "GRADCOL1", "GRADCOL2", "FORCOL",   "RELCOL",   "REPCOL",   "BELTNAME",
    "TRAILCOL", "TEXBODY",  "BMAPBODY",  "TEXJOINT", "BMAPJOINT", "TEXTRAIL", "TEXGROUND", "FLAME0",  "FLAME1",
    "FLAME2",   "FLAME3",   "FLAME4",    "JFORCE",   "JRELAX",   "JREPLAY",  "SIG",      "DECAL",    "NONE"};

int write_bytes(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 1;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written ? 0 : 1;
}

void check(const CustomsRecord& r)
{
    if (broken_customs_field(r) != nullptr) {
        std::fprintf(stderr, "broken field: %s\n", broken_customs_field(r));
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/zk_fuzz_customs_" + std::to_string(getpid()) + ".dat";
    static const std::string again = path + ".again";
    if (write_bytes(path, data, size) != 0) return 0;

    CustomsRecord first;
    if (load_customs(path.c_str(), first) < 0) return 0;
    check(first);
    // A record's file reads back to a record that writes the same file. (save_customs writes these lines too,
    // but through a synced temporary, which would slow the fuzzer a hundredfold.)
    const std::string text = write_customs_lines(0, first);
    if (write_bytes(again, reinterpret_cast<const uint8_t*>(text.data()), text.size()) != 0) return 0;
    CustomsRecord second;
    if (load_customs(again.c_str(), second) != 0) std::abort();
    if (write_customs_lines(0, second) != text) std::abort();

    if (size > 0) {
        const std::string arguments(reinterpret_cast<const char*>(data) + 1, size - 1);
        CustomsRecord lines{};
        parse_customs_arguments(kLineKeywords[data[0] % std::size(kLineKeywords)], arguments.c_str(), lines);
        check(lines);
    }
    return 0;
}
