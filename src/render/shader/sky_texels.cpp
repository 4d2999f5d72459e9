/*
 * Turns the sky and sun settings of a WorldLook into arrays of 32-bit texels, without any GL
 * calls. For the sky, each texel's column and row become a direction on the upper half sphere,
 * light is summed along it, the sum is blended towards the background and then stored halved. The
 * sun picture is one full-strength colour whose alpha depends on the distance from the centre. The
 * results depend on the arguments alone.
 */
#include "render/shader/sky_texels.h"

#include <cmath>

#include "render/world_look_state.h"

namespace {
constexpr float kSunDiscCrossSquared = 0.002916f;  // |d x sun|^2 below this is the sun's disc
constexpr int kBisectionSteps = 16;

unsigned channel_byte(float v)
{
    // Comparisons with NaN are false, so it needs its own test; the clamps must precede the cast,
    // which is undefined for values that do not fit.
    if (std::isnan(v) || v > 1.0f)
        v = 1.0f;
    if (v < 0.0f)
        v = 0.0f;
    return static_cast<unsigned>(v * 255.0f);
}

float dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

float cross_length_squared(const float a[3], const float b[3])
{
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    return x * x + y * y + z * z;
}

void add_scaled(float c[3], const float colour[3], float k)
{
    for (int n = 0; n < 3; ++n)
        c[n] += colour[n] * k;
}
}  // namespace

std::uint32_t pack_rgb(float r, float g, float b)
{
    return channel_byte(r) + 256u * channel_byte(g) + 65536u * channel_byte(b);
}

unsigned halved_channel(float value)
{
    float v = value * 0.5f;
    if (std::isnan(v) || v < 0.0f)
        v = 0.0f;
    if (v > 1.0f)
        v = 1.0f;
    return static_cast<unsigned>(v * 255.0f);
}

void sky_texel_direction(int i, int j, float d[3])
{
    const float x = float(i) / 128.0f - 1.0f;
    const float y = float(j) / 128.0f - 1.0f;
    const float r = std::sqrt(x * x + y * y);
    if (r <= 0.0f) {
        d[0] = d[1] = 0.0f;
        d[2] = 1.0f;
        return;
    }
    // (c, s) runs from the horizon (1, 0) to the zenith (0, 1); (1 - s) c falls from 1 to 0 on the way.
    float lo_c = 1.0f, lo_s = 0.0f, hi_c = 0.0f, hi_s = 1.0f;
    // Adding the two unit vectors and normalising gives the direction halfway between them, so
    // each step halves the angle without trigonometry. A value at or below r means the target lies
    // no higher than the middle, so the upper end moves down. In the corners r exceeds 1, for
    // example 1.414 at texel (0, 0), and the search settles on the horizon.
    for (int step = 0; step < kBisectionSteps; ++step) {
        float c = lo_c + hi_c, s = lo_s + hi_s;
        const float len = std::sqrt(c * c + s * s);
        c /= len;
        s /= len;
        if ((1.0f - s) * c <= r) {
            hi_c = c;
            hi_s = s;
        } else {
            lo_c = c;
            lo_s = s;
        }
    }
    float c = lo_c + hi_c, s = lo_s + hi_s;
    const float len = std::sqrt(c * c + s * s);
    c /= len;
    s /= len;
    d[0] = c * x / r;
    d[1] = c * y / r;
    d[2] = s;
}

std::uint32_t sky_texel(const WorldLook& look, int i, int j)
{
    float d[3];
    sky_texel_direction(i, j, d);
    float c[3] = {look.sky_color[0], look.sky_color[1], look.sky_color[2]};
    const float* sun = look.sun_light_dir;
    // For a unit sun vector the cross product's length is the sine of the angle, so the disc
    // reaches about 3.1 degrees (0.054 squared is 0.002916).
    if (cross_length_squared(d, sun) < kSunDiscCrossSquared)
        add_scaled(c, look.sun_color, 1.0f);
    const float beam = std::fmax(0.0f, dot(d, sun));
    add_scaled(c, look.sunbeam_color, beam * beam * beam * beam * beam);
    const float* polar = look.polar_light_dir;
    const float polar_length = std::sqrt(dot(polar, polar));
    // The polar direction may have any length, and a zero vector adds no light instead of dividing
    // by zero.
    if (polar_length > 0.0f) {
        const float p = std::fmax(0.0f, dot(d, polar) / polar_length);
        add_scaled(c, look.polar_light_color, p * p);
    }
    // With a positive power the zenith keeps its sky colour and the horizon takes the background.
    // At d[2] = 0.5 and power 2, w is 0.25.
    const float w = std::pow(1.0f - d[2], look.sky_blend_power);
    const float* bg = look.background_color;
    const float background_bgr[3] = {bg[2], bg[1], bg[0]};
    for (int n = 0; n < 3; ++n)
        c[n] = c[n] * (1.0f - w) + background_bgr[n] * w;
    return halved_channel(c[0]) + 256u * halved_channel(c[1]) + 65536u * halved_channel(c[2]);
}

void build_sky_pixels(const WorldLook& look, std::uint32_t* out)
{
    for (int j = 0; j < kSkyTextureSize; ++j)
        for (int i = 0; i < kSkyTextureSize; ++i)
            out[j * kSkyTextureSize + i] = sky_texel(look, i, j);
}

int sun_alpha(int dx, int dy)
{
    const float t = float(dx * dx + dy * dy) * 0.00038147f;
    if (t < 1.0f)
        return 255;
    // At offset (60, 0) t is about 1.373, which leaves an alpha of 85.
    const int fade = static_cast<int>(255.0f * (1.0f - (t - 1.0f) * 1.77778f));
    return fade > 0 ? fade : 0;
}

void build_sun_pixels(const WorldLook& look, std::uint32_t* out)
{
    const float* s = look.sun_color;
    const std::uint32_t colour = pack_rgb(s[0], s[1], s[2]);
    const int half = kSunTextureSize / 2;
    for (int row = 0; row < kSunTextureSize; ++row)
        for (int col = 0; col < kSunTextureSize; ++col)
            out[row * kSunTextureSize + col] =
                colour + (static_cast<std::uint32_t>(sun_alpha(col - half, row - half)) << 24);
}
