/*
 * Checks the table of flame parameters and the functions that turn slider numbers into stored
 * settings. The table tests index rows by parameter; the others pass numbers through
 * set_flame_param into a FlameSettings, which keeps a whole raw number beside a derived float.
 * Defaults and the emitter check build on that: a block of settings is filled with defaults,
 * changed one parameter at a time, then judged as 0 for usable or 1 for refused. No test shares
 * settings with another.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <string>

#include "particles/flame_params.h"

namespace {

// Ties each row's position to everything that depends on it: the slider id is the index plus one,
// and looking up the row's name must lead back to the same index. Inserting or moving a row
// without renumbering the sliders fails here.
TEST(FlameParams, TableRowsHaveTheirSlidersPagesAndDefaultsInRange)
{
    std::set<std::string> names;
    // Starting at 0 also rejects a negative page in the first row.
    int last_page = 0;
    for (int i = 0; i < FLAME_PARAM_COUNT; ++i) {
        const FlameParamDef& row = flame_params[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.slider_id, i + 1);
        // insert reports false in second when the name is already in the set, so a duplicate name
        // fails at its second row.
        EXPECT_TRUE(names.insert(row.name).second);
        EXPECT_GE(row.page, last_page);  // pages come in order
        EXPECT_LT(row.page, FLAME_PAGE_COUNT);
        last_page = row.page;
        EXPECT_LE(row.minimum, row.default_value);
        EXPECT_LE(row.default_value, row.maximum);
        EXPECT_EQ(flame_param_index(row.name), i);
    }
    EXPECT_STREQ(flame_page_names[flame_params[FLAME_TIMESTEP].page], "MISC");
    EXPECT_STREQ(flame_page_names[flame_params[FLAME_COLOR_A].page], "RGB");
    EXPECT_STREQ(flame_page_names[flame_params[FLAME_EMIT_AMOUNT].page], "AGE");
    EXPECT_STREQ(flame_page_names[flame_params[FLAME_TARGET_SIZE].page], "SIZE");
    EXPECT_STREQ(flame_page_names[flame_params[FLAME_VELOCITY_RANDOM].page], "XYZ");
    EXPECT_STREQ(flame_page_names[flame_params[FLAME_SINK_BODY_RADIUS].page], "SFX");
    EXPECT_EQ(flame_param_index("gravity_z"), FLAME_GRAVITY_Z);
    EXPECT_EQ(flame_param_index("no_such"), -1);
    EXPECT_EQ(flame_params[FLAME_GRAVITY_X].minimum, -100);
}

// Each derived formula at a few set values.
struct FormulaCase {
    int param;
    float x;
    int raw;
    float value;
};
// The rows fix the shape of the curves, not just their ends. The time step fits (x / 100) squared,
// so 50 gives 0.25; the emission amount fits x times (x / 100) squared, so 30 gives 30 x 0.09 =
// 2.7; gravity fits 0.1 times (x / 100) cubed, so 30 gives 0.0027 and the sign survives.
const FormulaCase kFormulas[] = {
    {FLAME_BODYPART, 7, 7, 7},
    {FLAME_TIMESTEP, 100, 100, 1.0f},
    {FLAME_TIMESTEP, 50, 50, 0.25f},
    {FLAME_DAMPING, 90, 90, 0.9f},
    {FLAME_COLOR_R, 255, 255, 1.0f},
    {FLAME_COLOR_G, 51, 51, 0.2f},
    {FLAME_TARGET_COLOR_SCALE, 40, 40, 0.04f},
    {FLAME_AGE_LIMIT, 25, 25, 25},
    {FLAME_AGE_SIGMA, 150, 150, 1.5f},
    {FLAME_EMIT_SCALE, 0, 0, 1.0f},
    {FLAME_EMIT_SCALE, 50, 50, 1.5f},
    {FLAME_EMIT_AMOUNT, 30, 30, 2.7f},
    {FLAME_EMIT_AMOUNT, 100, 100, 30.0f},
    {FLAME_SIZE, 15, 15, 0.15f},
    {FLAME_TARGET_SIZE_SCALE, 50, 50, 0.05f},
    {FLAME_RANDOM_DISPLACE_Z, 100, 100, 0.1f},
    {FLAME_GRAVITY_Z, -100, -100, -0.1f},
    {FLAME_GRAVITY_Z, 30, 30, 0.0027f},
    {FLAME_VELOCITY_X, -50, -50, -0.05f},
    {FLAME_ORBIT_MAGNITUDE, 50, 50, 0.25f},
    {FLAME_ORBIT_EPSILON, 100, 100, 0.0001f},
    {FLAME_GRAVITATE_MAGNITUDE, 50, 50, 0.000625f},
    {FLAME_GRAVITATE_EPSILON, 100, 100, 0.0001f},
    {FLAME_GRAVITATE_MAX_RADIUS, 30, 30, 3.0f},
    {FLAME_FOLLOW_MAGNITUDE, 50, 50, 0.0125f},
    {FLAME_FOLLOW_EPSILON, 100, 100, 0.1f},
    {FLAME_SINK_BODY_RADIUS, 50, 50, 0.125f},
    // raw is truncated towards zero; the value comes from the number given.
    {FLAME_BODYPART, 12.9f, 12, 12.9f},
    {FLAME_VELOCITY_Z, -12.9f, -12, -0.0129f},
    {FLAME_TIMESTEP, 0.5f, 0, 0.000025f},
};

TEST(FlameParams, SetValuesTurnIntoTheirDerivedValues)
{
    for (const FormulaCase& c : kFormulas) {
        SCOPED_TRACE(testing::Message() << flame_params[c.param].name << " " << c.x);
        FlameSettings s{};
        ASSERT_EQ(set_flame_param(s, c.param, c.x), 0);
        EXPECT_EQ(s.raw[c.param], c.raw);
        // The tolerance is relative with a small absolute floor: about 2.7e-5 for 2.7, but about
        // 1.25e-9 for 0.000025, where the floor dominates.
        EXPECT_NEAR(s.value[c.param], c.value, std::fabs(c.value) * 1e-5f + 1e-9f);
        // Exact equality is intended: the setter must store just what derive_flame_value gives for
        // the untruncated number.
        EXPECT_EQ(derive_flame_value(c.param, c.x), s.value[c.param]);
    }
}

// Converting a float outside the range of int, or NaN, is undefined in C++, so the setter has to
// settle these cases before it converts. Large numbers saturate the raw field while the derived
// value keeps its size; NaN becomes 0 in both.
TEST(FlameParams, NumbersBeyondAnyIntAndNaNStayDefined)
{
    FlameSettings s{};
    set_flame_param(s, FLAME_AGE_LIMIT, 1e20f);
    EXPECT_EQ(s.raw[FLAME_AGE_LIMIT], INT_MAX);
    EXPECT_EQ(s.value[FLAME_AGE_LIMIT], 1e20f);
    set_flame_param(s, FLAME_GRAVITY_X, -1e20f);
    EXPECT_EQ(s.raw[FLAME_GRAVITY_X], INT_MIN);
    set_flame_param(s, FLAME_SIZE, NAN);
    EXPECT_EQ(s.raw[FLAME_SIZE], 0);
    EXPECT_EQ(s.value[FLAME_SIZE], 0.0f);
    // An index outside the table is reported by a return of 1, in contrast to 0 for a stored
    // value.
    EXPECT_EQ(set_flame_param(s, 52, 1), 1);
    EXPECT_EQ(set_flame_param(s, -1, 1), 1);
}

// The expected numbers are written out instead of read from the table, so a changed default shows
// up here. They agree with the formula rows: 2.7 is what an emission amount of 30 derives to.
TEST(FlameParams, DefaultFlameHoldsTheTableDefaults)
{
    FlameSettings s{};
    default_flame_settings(s);
    EXPECT_EQ(s.raw[FLAME_TIMESTEP], 100);
    EXPECT_FLOAT_EQ(s.value[FLAME_TIMESTEP], 1.0f);
    EXPECT_EQ(s.raw[FLAME_AGE_LIMIT], 25);
    EXPECT_FLOAT_EQ(s.value[FLAME_EMIT_AMOUNT], 2.7f);
    EXPECT_EQ(s.raw[FLAME_SINK], 1);
    EXPECT_FLOAT_EQ(s.value[FLAME_GRAVITY_Z], 0.0027f);
    EXPECT_EQ(check_flame_for_emitter(s), 0);
}

TEST(FlameParams, EmitterCheckRefusesWhatWouldBreakTheEmitter)
{
    struct Case {
        const char* what;
        int param;
        float x;
        int want;
    };
    // The rows sit on both sides of each limit. An emission scale of -100 derives to 1 - 1 = 0 and
    // passes, while -200 derives to -1 and is refused. 1e30 itself fits in a float; it is the
    // derived value that overflows.
    const Case cases[] = {
        {"body part 20", FLAME_BODYPART, 20, 0},
        {"body part 21", FLAME_BODYPART, 21, 1},
        {"negative body part", FLAME_BODYPART, -1, 1},
        {"negative emission scale", FLAME_EMIT_SCALE, -200, 1},
        {"emission scale 0 exactly", FLAME_EMIT_SCALE, -100, 0},
        {"orbit body unused while orbit is off", FLAME_ORBIT_BODYPART, 99, 0},
        {"infinite value", FLAME_GRAVITATE_MAGNITUDE, 1e30f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlameSettings s{};
        // Starting from accepted defaults means that a refusal can be put down to the one
        // parameter changed next.
        default_flame_settings(s);
        set_flame_param(s, c.param, c.x);
        EXPECT_EQ(check_flame_for_emitter(s), c.want);
    }
    // From here on the steps build on one block of settings, so their order matters: each fault is
    // corrected before the next is introduced, and the accepted state in between shows that the
    // last refusal comes from the orbit alone.
    FlameSettings s{};
    default_flame_settings(s);
    set_flame_param(s, FLAME_SINK_BODY, 1);
    set_flame_param(s, FLAME_SINK_BODY_RADIUS, -10);
    EXPECT_EQ(check_flame_for_emitter(s), 1);  // a negative sphere radius would throw
    set_flame_param(s, FLAME_SINK_BODY_RADIUS, 10);
    set_flame_param(s, FLAME_SINK_BODY_BODYPART, 21);
    EXPECT_EQ(check_flame_for_emitter(s), 1);
    set_flame_param(s, FLAME_SINK_BODY_BODYPART, 3);
    EXPECT_EQ(check_flame_for_emitter(s), 0);
    // With the orbit switched on its body part counts, whereas 99 passed above while it was off.
    set_flame_param(s, FLAME_ORBIT, 1);
    set_flame_param(s, FLAME_ORBIT_BODYPART, 30);
    EXPECT_EQ(check_flame_for_emitter(s), 1);
}

}  // namespace
