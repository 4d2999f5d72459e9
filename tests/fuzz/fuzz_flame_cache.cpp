// Any bytes as "data/flames.dat" and as an equipment file: the readers fill only what parsed, keep every
// record's raw and derived values in step, and never crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "particles/equipment.h"
#include "particles/flame_cache.h"

namespace {
constexpr int kRecords = 64;  // small, so the "cache full" stop is reached too
FlameSettings records[kRecords];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/zk_fuzz_flames_" + std::to_string(getpid()) + ".dat";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    const int n = load_cache_flame(path.c_str(), records, kRecords);
    if (n < 0 || n > kRecords) std::abort();
    for (int r = 0; r < n; ++r)
        for (int i = 0; i < FLAME_PARAM_COUNT; ++i) {
            const float v = records[r].value[i];
            if (v != v) std::abort();  // numbers are decimal only: no NaN reaches a flame
            // Where the derived value is the number itself, raw is that number truncated.
            const FlameFormula& f = flame_params[i].formula;
            const bool same = f.scale == 1.0 && f.inner == 1.0 && f.power == 1 && f.offset == 0.0;
            if (same && std::fabs(v) < 2e9f && records[r].raw[i] != static_cast<int>(std::trunc(v))) std::abort();
        }
    EquipmentRecord equipment{};
    load_equipment(path.c_str(), equipment);
    return 0;
}
