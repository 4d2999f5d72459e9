/*
 * Turns the whole numbers of a flame's sliders into the floats the emitter uses, driven by one
 * table of ranges, defaults and formulas. A set value passes through set_flame_param, which stores
 * the integer and, through derive_flame_value, the float beside it; the defaults take the same
 * path. The table's row number is the parameter number throughout, so names, settings and formulas
 * share one index. Setting accepts numbers beyond the slider range, so check_flame_for_emitter has
 * to judge the finished settings before a slot runs.
 */
#include "particles/flame_params.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

const char* const flame_page_names[FLAME_PAGE_COUNT] = {"MISC", "RGB", "AGE", "SIZE", "XYZ", "SFX"};

namespace {

// Scale 1, inner 1, power 1 and offset 0 hand x through unchanged, which suits switches, body
// numbers and ages.
constexpr FlameFormula same() { return {1.0, 1.0, 1, 0.0}; }
constexpr FlameFormula times(double k) { return {k, 1.0, 1, 0.0}; }
// scale (0.01 x)^power
constexpr FlameFormula percent_power(double scale, int power) { return {scale, 0.01, power, 0.0}; }

constexpr int MISC = FLAME_PAGE_MISC, RGB = FLAME_PAGE_RGB, AGE = FLAME_PAGE_AGE, SIZE = FLAME_PAGE_SIZE,
              XYZ = FLAME_PAGE_XYZ, SFX = FLAME_PAGE_SFX;
// Maps a colour channel of 0..255 onto 0..1: 255 gives 1.0 and 80 gives about 0.314.
constexpr double BYTE = 1.0 / 255.0;

}  // namespace

// Rows must stand in the order of FlameParam, because settings are read by enum name but derived
// by row number; a row out of place would give one parameter another's formula. The slider id is
// the row number plus 1. Powers above 1 give fine control near zero: gravity_z at 30 becomes 0.1 x
// 0.3^3 = 0.0027, while 100 gives 0.1. emit_scale is the one row with an offset, so its 0 means a
// factor of 1 and 100 a factor of 2.
const FlameParamDef flame_params[FLAME_PARAM_COUNT] = {
    {MISC, "bodypart", 0, 20, 0, 1, same()},
    {MISC, "timestep", 0, 100, 100, 2, percent_power(1.0, 2)},
    {MISC, "damping", 0, 100, 90, 3, times(0.01)},
    {MISC, "blend", 0, 1, 0, 4, same()},
    {MISC, "sink", 0, 1, 1, 5, same()},
    {RGB, "color_r", 0, 255, 20, 6, times(BYTE)},
    {RGB, "color_g", 0, 255, 80, 7, times(BYTE)},
    {RGB, "color_b", 0, 255, 200, 8, times(BYTE)},
    {RGB, "color_a", 0, 255, 255, 9, times(BYTE)},
    {RGB, "color_random", 0, 255, 0, 10, times(BYTE)},
    {RGB, "target_color_r", 0, 255, 10, 11, times(BYTE)},
    {RGB, "target_color_g", 0, 255, 120, 12, times(BYTE)},
    {RGB, "target_color_b", 0, 255, 255, 13, times(BYTE)},
    {RGB, "target_color_a", 0, 255, 255, 14, times(BYTE)},
    {RGB, "target_color_random", 0, 255, 0, 15, times(BYTE)},
    {RGB, "target_color_scale", 0, 100, 0, 16, times(0.001)},
    {AGE, "age_start", 0, 100, 0, 17, same()},
    {AGE, "age_limit", 0, 100, 25, 18, same()},
    {AGE, "age_sigma", 0, 200, 0, 19, times(0.01)},
    {AGE, "emit_scale", 0, 100, 0, 20, {1.0, 0.01, 1, 1.0}},
    {AGE, "emit_amount", 0, 100, 30, 21, percent_power(30.0, 2)},
    {SIZE, "size", 0, 100, 15, 22, times(0.01)},
    {SIZE, "size_random", 0, 100, 2, 23, times(0.01)},
    {SIZE, "target_size", 0, 100, 0, 24, times(0.01)},
    {SIZE, "target_size_scale", 0, 100, 50, 25, times(0.001)},
    {SIZE, "target_size_random", 0, 100, 0, 26, times(0.01)},
    {XYZ, "random_displace_x", 0, 100, 0, 27, times(0.001)},
    {XYZ, "random_displace_y", 0, 100, 0, 28, times(0.001)},
    {XYZ, "random_displace_z", 0, 100, 0, 29, times(0.001)},
    {XYZ, "random_displace_random", 0, 100, 0, 30, times(0.001)},
    {XYZ, "rotatable", 0, 1, 0, 31, same()},
    {XYZ, "gravity_x", -100, 100, 0, 32, percent_power(0.1, 3)},
    {XYZ, "gravity_y", -100, 100, 0, 33, percent_power(0.1, 3)},
    {XYZ, "gravity_z", -100, 100, 30, 34, percent_power(0.1, 3)},
    {XYZ, "velocity_x", -100, 100, 0, 35, times(0.001)},
    {XYZ, "velocity_y", -100, 100, 0, 36, times(0.001)},
    {XYZ, "velocity_z", -100, 100, 0, 37, times(0.001)},
    {XYZ, "velocity_random", 0, 100, 0, 38, times(0.001)},
    {SFX, "orbit", 0, 1, 0, 39, same()},
    {SFX, "orbit_bodypart", 0, 20, 0, 40, same()},
    {SFX, "orbit_magnitude", 0, 100, 0, 41, percent_power(1.0, 2)},
    {SFX, "orbit_epsilon", 0, 100, 0, 42, percent_power(0.0001, 2)},
    {SFX, "gravitate", 0, 1, 0, 43, same()},
    {SFX, "gravitate_magnitude", 0, 100, 0, 44, percent_power(0.01, 4)},
    {SFX, "gravitate_epsilon", 0, 100, 0, 45, percent_power(0.0001, 4)},
    {SFX, "gravitate_max_radius", 0, 100, 0, 46, times(0.1)},
    {SFX, "follow", 0, 1, 0, 47, same()},
    {SFX, "follow_magnitude", 0, 100, 0, 48, percent_power(0.1, 3)},
    {SFX, "follow_epsilon", 0, 100, 0, 49, percent_power(0.1, 3)},
    {SFX, "sink_body", 0, 1, 0, 50, same()},
    {SFX, "sink_body_bodypart", 0, 20, 0, 51, same()},
    {SFX, "sink_body_radius", 0, 100, 0, 52, percent_power(1.0, 3)},
};

// Works in double and narrows to float once at the end. For gravity_x at -50 the base is -0.5, its
// cube -0.125, and the result -0.0125. An unknown parameter number gives 0 without a message.
float derive_flame_value(int i, float x)
{
    if (i < 0 || i >= FLAME_PARAM_COUNT) return 0.0f;
    if (std::isnan(x)) x = 0.0f;
    const FlameFormula& f = flame_params[i].formula;
    const double base = f.inner * static_cast<double>(x);
    double power = 1.0;
    for (int k = 0; k < f.power; ++k) power *= base;  // keeps the sign of odd powers
    return static_cast<float>(f.scale * power + f.offset);
}

// An unknown number is reported and leaves the settings untouched. Otherwise both arrays are
// written together: 2.9 stores raw 2 but derives its value from 2.9.
int set_flame_param(FlameSettings& settings, int i, float x)
{
    if (i < 0 || i >= FLAME_PARAM_COUNT) {
        std::fprintf(stderr, "set_flame_param no parameter %i\n", i);
        return 1;
    }
    if (std::isnan(x)) x = 0.0f;
    // A number from a file may lie beyond any int: held to the range instead of an undefined cast.
    const double t = std::trunc(static_cast<double>(x));
    // The bounds are compared as doubles, which hold both 32-bit limits exactly. An infinity also
    // lands on a limit here, but its derived value stays infinite and check_flame_for_emitter then
    // turns the flame down.
    settings.raw[i] = t >= 2147483647.0 ? INT32_MAX : t <= -2147483648.0 ? INT32_MIN : static_cast<std::int32_t>(t);
    settings.value[i] = derive_flame_value(i, x);
    return 0;
}

void default_flame_settings(FlameSettings& settings)
{
    // Going through the setter fills raw and value for every index, so a FlameSettings that was
    // never initialised is complete afterwards.
    for (int i = 0; i < FLAME_PARAM_COUNT; ++i) set_flame_param(settings, i, flame_params[i].default_value);
}

int flame_param_index(const char* name)
{
    if (name == nullptr) return -1;
    for (int i = 0; i < FLAME_PARAM_COUNT; ++i)
        if (std::strcmp(flame_params[i].name, name) == 0) return i;
    return -1;
}

namespace {
bool is_body(std::int32_t part) { return part >= 0 && part < FLAME_BODY_COUNT; }
}  // namespace

// Body numbers are tested on raw, since that is the integer form; radius and scale are tested on
// value. The orbit and sink body numbers count only while their switch is on, so a stray number
// behind a switched-off effect does not idle the slot.
int check_flame_for_emitter(const FlameSettings& s)
{
    // Comes first because the comparisons below would let a positive infinity through.
    for (float v : s.value)
        if (!std::isfinite(v)) return 1;
    // The scale is 1 + 0.01 x, so it turns negative only below -100: -150 gives -0.5.
    if (!is_body(s.raw[FLAME_BODYPART]) || s.value[FLAME_EMIT_SCALE] < 0.0f) return 1;
    if (s.raw[FLAME_ORBIT] != 0 && !is_body(s.raw[FLAME_ORBIT_BODYPART])) return 1;
    // The radius is an odd power and keeps the sign of its parameter: -50 gives -0.125 and is
    // refused.
    if (s.raw[FLAME_SINK_BODY] != 0 && (!is_body(s.raw[FLAME_SINK_BODY_BODYPART]) || s.value[FLAME_SINK_BODY_RADIUS] < 0.0f))
        return 1;
    return 0;
}
