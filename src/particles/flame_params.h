#pragma once
// A flame: 52 integer parameters, each edited on a slider and stored and sent as the integer, and turned
// once, when set, into the float the flame emitter uses.
#include <cstdint>

constexpr int FLAME_PARAM_COUNT = 52;
// Body-part parameters name one of the fighter's bodies 0 .. FLAME_BODY_COUNT - 1.
constexpr int FLAME_BODY_COUNT = 21;

enum FlameParam : int {
    FLAME_BODYPART,
    FLAME_TIMESTEP,
    FLAME_DAMPING,
    FLAME_BLEND,
    FLAME_SINK,
    FLAME_COLOR_R,
    FLAME_COLOR_G,
    FLAME_COLOR_B,
    FLAME_COLOR_A,
    FLAME_COLOR_RANDOM,
    FLAME_TARGET_COLOR_R,
    FLAME_TARGET_COLOR_G,
    FLAME_TARGET_COLOR_B,
    FLAME_TARGET_COLOR_A,
    FLAME_TARGET_COLOR_RANDOM,
    FLAME_TARGET_COLOR_SCALE,
    FLAME_AGE_START,
    FLAME_AGE_LIMIT,
    FLAME_AGE_SIGMA,
    FLAME_EMIT_SCALE,
    FLAME_EMIT_AMOUNT,
    FLAME_SIZE,
    FLAME_SIZE_RANDOM,
    FLAME_TARGET_SIZE,
    FLAME_TARGET_SIZE_SCALE,
    FLAME_TARGET_SIZE_RANDOM,
    FLAME_RANDOM_DISPLACE_X,
    FLAME_RANDOM_DISPLACE_Y,
    FLAME_RANDOM_DISPLACE_Z,
    FLAME_RANDOM_DISPLACE_RANDOM,
    FLAME_ROTATABLE,
    FLAME_GRAVITY_X,
    FLAME_GRAVITY_Y,
    FLAME_GRAVITY_Z,
    FLAME_VELOCITY_X,
    FLAME_VELOCITY_Y,
    FLAME_VELOCITY_Z,
    FLAME_VELOCITY_RANDOM,
    FLAME_ORBIT,
    FLAME_ORBIT_BODYPART,
    FLAME_ORBIT_MAGNITUDE,
    FLAME_ORBIT_EPSILON,
    FLAME_GRAVITATE,
    FLAME_GRAVITATE_MAGNITUDE,
    FLAME_GRAVITATE_EPSILON,
    FLAME_GRAVITATE_MAX_RADIUS,
    FLAME_FOLLOW,
    FLAME_FOLLOW_MAGNITUDE,
    FLAME_FOLLOW_EPSILON,
    FLAME_SINK_BODY,
    FLAME_SINK_BODY_BODYPART,
    FLAME_SINK_BODY_RADIUS,
};

// One flame slot: the parameters as set, and what the emitter uses. set_flame_param keeps them in step.
struct FlameSettings {
    std::int32_t raw[FLAME_PARAM_COUNT];
    float value[FLAME_PARAM_COUNT];
};

// The slider pages of the flame editor; page n has the page id n + 1.
enum FlamePage : int { FLAME_PAGE_MISC, FLAME_PAGE_RGB, FLAME_PAGE_AGE, FLAME_PAGE_SIZE, FLAME_PAGE_XYZ, FLAME_PAGE_SFX };
constexpr int FLAME_PAGE_COUNT = 6;
extern const char* const flame_page_names[FLAME_PAGE_COUNT];  // "MISC" .. "SFX"

// The derived value of a set value x: scale x (inner x)^power + offset.
struct FlameFormula {
    double scale;
    double inner;
    int power;
    double offset;
};

struct FlameParamDef {
    int page;           // FlamePage
    const char* name;   // "bodypart" .. "sink_body_radius"
    float minimum;      // the slider's range; values from files and lines are taken as they come
    float maximum;
    float default_value;
    int slider_id;      // 1..52
    FlameFormula formula;
};

extern const FlameParamDef flame_params[FLAME_PARAM_COUNT];

// raw[i] = x truncated towards zero (held to the 32-bit range); value[i] = the derived value of x itself,
// not of the truncated integer. A NaN counts as 0. 0, or 1 for a parameter number outside 0..51.
int set_flame_param(FlameSettings& settings, int i, float x);
// The derived value of parameter i for x, as set_flame_param stores it.
float derive_flame_value(int i, float x);
// Every parameter at its table default (the flame editor's fresh flame).
void default_flame_settings(FlameSettings& settings);
// The parameter number of a name, -1 for none.
int flame_param_index(const char* name);

// Whether the emitter can run a flame whose numbers came from a file or a line: every derived value finite,
// the emission scale not negative, and the body parts it uses (bodypart always, orbit_bodypart with orbit,
// sink_body_bodypart with sink_body) among the 21 bodies 0..20 with a sink radius not negative.
// 0 when it can, 1 when the slot must stay idle (a negative radius would make the sphere domain throw).
int check_flame_for_emitter(const FlameSettings& settings);
