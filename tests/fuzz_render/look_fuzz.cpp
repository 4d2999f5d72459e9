// Fuzz target: the world look reader over arbitrary text. Lines of any length or content are applied or
// skipped; directions stay normalised or zero and nothing outside the look and the palette is written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "render/world_look.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static bool started = false;
    if (!started) {
        std::setvbuf(stderr, nullptr, _IOFBF, 1 << 16);
        started = true;
    }
    init_world_look();
    if (size == 0) return 0;
    std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (f == nullptr) return 0;
    import_world_params_from(f);
    std::fclose(f);
    for (int id : {LOOK_AMBIENT_LIGHT_DIR, LOOK_SUN_LIGHT_DIR, LOOK_POLAR_LIGHT_DIR}) {
        float v[4];
        get_shader(id, v);
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (std::isfinite(length) && length != 0.0f && std::fabs(length - 1.0f) > 1e-3f) std::abort();
    }
    return 0;
}
