/*
 * Looks colours up by id or name in the shared table and mixes them. The colour readers go through
 * colour_rgb_ptr, whose range check keeps a bad id from reaching the table.
 */
#include "particles/palette.h"

#include <cstring>

#include "shell/base/text_helpers.h"

namespace {
const float kWhite[3] = {1.0f, 1.0f, 1.0f};

// Callers pass valid ids; an invalid one reads as white rather than past the table.
const float* rgb_of(int id)
{
    const float* c = colour_rgb_ptr(id);
    return c ? c : kWhite;
}
}  // namespace

bool colour_id_valid(int id)
{
    return id >= 0 && id < NAMED_COLOUR_COUNT;
}

void colour_rgb(int id, float out[3])
{
    const float* c = rgb_of(id);
    out[0] = c[0];
    out[1] = c[1];
    out[2] = c[2];
}

void colour_rgb_or(int id, int fallback_id, float out[3])
{
    colour_rgb(id == COLOUR_NONE ? fallback_id : id, out);
}

float* colour_rgb_ptr(int id)
{
    // Points into the shared table itself, so a write through it changes the colour for every
    // later reader.
    return colour_id_valid(id) ? &named_colours[id].r : nullptr;
}

void colour_rgb_clamped(int id, float out[3])
{
    colour_rgb(id, out);
    for (int i = 0; i < 3; ++i) {
        if (out[i] > 1.0f) out[i] = 1.0f;
    }
}

void colour_name(int id, char* out, int out_size)
{
    if (out_size < 1) return;
    n_strncpyz(out, colour_id_valid(id) ? named_colours[id].name : "", static_cast<std::size_t>(out_size));
}

int colour_id_by_name(const char* name)
{
    if (name == nullptr) return -1;
    // Stops before the end row, whose null name strcmp must not be given.
    for (int id = 0; id < NAMED_COLOUR_COUNT; ++id) {
        if (std::strcmp(named_colours[id].name, name) == 0) return id;
    }
    return -1;
}

void blend_towards_colour(int id, float c[3], float t)
{
    static const float kRed[3] = {1.0f, 0.0f, 0.0f};
    const float* target = id == COLOUR_NONE ? kRed : rgb_of(id);
    // t is not limited here: at 0.25 a channel of 0.8 moves to 0.85 when the target is 1.
    for (int i = 0; i < 3; ++i) c[i] = (1.0f - t) * c[i] + t * target[i];
}

// t weighs a, not b, the reverse of blend_towards_colour: t = 0.25 gives a quarter of a. Only
// values above 1 are held; a negative t extrapolates beyond b.
void colour_lerp(const float a[3], const float b[3], float t, float out[3])
{
    if (t > 1.0f) {
        out[0] = a[0];
        out[1] = a[1];
        out[2] = a[2];
        return;
    }
    for (int i = 0; i < 3; ++i) out[i] = t * a[i] + (1.0f - t) * b[i];
}
