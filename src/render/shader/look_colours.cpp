/*
 * Derives sun, fog and floor colours from the world look without changing it.
 */
#include "render/shader/look_colours.h"

#include <cmath>

#include "render/world_look_state.h"

float sun_share(const WorldLook& look)
{
    const float* d = look.sun_light_dir;
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Direction (0, 3, 4) gives 4 / 5 = 0.8; a negative z gives a negative share.
    return length > 0.0f ? d[2] / length : 0.0f;
}

float fog_factor(const WorldLook& look)
{
    // A fog distance of 10 gives 1 / (10 x -0.693), about -0.144.
    const float denominator = look.fog_distance * std::log(0.5f);
    return denominator != 0.0f ? 1.0f / denominator : 0.0f;
}

void floor_light_colour(const WorldLook& look, bool with_sun, float out[4])
{
    const float s = with_sun ? sun_share(look) : 0.0f;
    for (int k = 0; k < 3; ++k)
        out[k] = (look.ambient_color[k] + s * look.sunshine_color[k]) * look.floor_color[k];
    out[3] = look.floor_color[3];
}

void floor_shadow_colour(const WorldLook& look, float out[4])
{
    const float s = sun_share(look);
    // Equals floor_light_colour with the sun minus the same without it.
    for (int k = 0; k < 3; ++k) out[k] = s * look.sunshine_color[k] * look.floor_color[k];
    out[3] = look.floor_color[3];
}
