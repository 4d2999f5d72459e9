/*
 * Checks on the CPU how a look becomes sky and sun texels, without a GL context. The tests follow
 * the calculation: packing of channels, the direction behind each texel, the light terms one by
 * one, the mix with the background, then the sun's disc and the quad it is drawn on. Expected
 * words are worked out by hand, and the looks start from dark_look so that a result can be traced
 * to the terms a test sets. Sky channels are stored at half scale to leave room for brightness up
 * to 2, sun channels at full scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "render/shader/sky_draw.h"
#include "render/shader/sky_texels.h"
#include "render/world_look.h"

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// In sky and sun words the low byte is blue and the third byte red, so arguments read blue, green,
// red.
std::uint32_t word(unsigned low, unsigned mid, unsigned high) { return low + 256u * mid + 65536u * high; }

// Every byte within one step: the bisection stops 2^-16 of the arc short of the horizon.
bool bytes_near(std::uint32_t a, std::uint32_t b)
{
    // Goes byte by byte because a step of 1 in the third byte is already 65536 in the whole word.
    // The bytes are made int so that a difference may be negative.
    for (int k = 0; k < 4; ++k) {
        const int x = int((a >> (8 * k)) & 255u), y = int((b >> (8 * k)) & 255u);
        if (x - y > 1 || y - x > 1)
            return false;
    }
    return true;
}

// A look with every sky term off: black sky, black background, no sun, no polar light.
WorldLook dark_look()
{
    WorldLook look;
    std::memset(&look, 0, sizeof look);
    // Power 0 would turn the whole sky into the black background and hide any sky term a test
    // adds.
    look.sky_blend_power = 1.0f;
    return look;
}

void set3(float* to, float a, float b, float c)
{
    to[0] = a;
    to[1] = b;
    to[2] = c;
}

TEST(SkyTexels, PackAndHalveClampEveryChannelIntoItsByte)
{
    struct Row {
        float r, g, b;
        std::uint32_t packed;
    };
    // Channels are scaled by 255 and cut off, not rounded: 0.5 gives 127.5 and so 127, and 0.999
    // gives 254. The first argument goes into the low byte. Not-a-number packs as 255 here, while
    // halved_channel below stores it as 0.
    const Row rows[] = {
        {0, 0, 0, 0},
        {1, 1, 1, 0xFFFFFF},
        {2.0f, 0.5f, -1.0f, word(255, 127, 0)},  // above 1 is 1, a negative channel never borrows
        {kNan, 0.1f, 0.999f, word(255, 25, 254)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(pack_rgb(r.r, r.g, r.b), r.packed) << r.r << " " << r.g << " " << r.b;
    struct Half {
        float value;
        unsigned stored;
    };
    // Scaled by 127.5 and cut off: 0.6 gives 76.5 and so 76, 2 just reaches 255, and anything
    // above stays there.
    const Half halves[] = {{0, 0}, {1, 127}, {2, 255}, {3, 255}, {-1, 0}, {kNan, 0}, {0.6f, 76}};
    for (const Half& h : halves)
        EXPECT_EQ(halved_channel(h.value), h.stored) << h.value;
}

TEST(SkyTexels, EveryTexelHasAUnitDirectionThatProjectsBackOntoIt)
{
    float d[3];
    sky_texel_direction(128, 128, d);  // the zenith: no horizontal direction to scale
    EXPECT_EQ(d[0], 0.0f);
    EXPECT_EQ(d[1], 0.0f);
    EXPECT_EQ(d[2], 1.0f);
    // The strides 5 and 3 keep the run short and still reach the middle, the rim and the corners
    // beyond it.
    for (int j = 0; j < kSkyTextureSize; j += 5) {
        for (int i = 0; i < kSkyTextureSize; i += 3) {
            sky_texel_direction(i, j, d);
            ASSERT_TRUE(std::isfinite(d[0]) && std::isfinite(d[1]) && std::isfinite(d[2])) << i << "," << j;
            EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0f, 1e-5f) << i << "," << j;
            EXPECT_GE(d[2], 0.0f);
            const float x = i / 128.0f - 1.0f, y = j / 128.0f - 1.0f;
            // Going up from the horizon, the radius cos e (1 - sin e) falls steadily from 1 to 0,
            // so a texel inside the unit circle has exactly one elevation e and can be projected
            // back.
            if (x * x + y * y <= 1.0f) {
                // The dome's projection (x, y) (1 - z) lands back on the texel.
                EXPECT_NEAR(d[0] * (1.0f - d[2]), x, 2e-4f) << i << "," << j;
                EXPECT_NEAR(d[1] * (1.0f - d[2]), y, 2e-4f) << i << "," << j;
            } else {
                // No elevation gives a radius above 1, so the corners take a direction on the
                // horizon instead. The tolerance leaves room for the bisection's last step.
                EXPECT_NEAR(d[2], 0.0f, 1e-4f) << "beyond the horizon circle " << i << "," << j;
            }
        }
    }
}

TEST(SkyTexels, EachLookTermLandsInItsChannelsAtTheZenith)
{
    struct Row {
        const char* what;
        void (*set)(WorldLook&);
        std::uint32_t zenith;
    };
    const Row rows[] = {
        {"sky colour, blue first", [](WorldLook& l) { set3(l.sky_color, 0.6f, 0.3f, 0.1f); }, word(76, 38, 12)},
        {"sun disc where the sun stands",
         [](WorldLook& l) {
             set3(l.sun_light_dir, 0, 0, 1);
             // 0.4 x 127.5 = 51; at the zenith the direction and the sun's agree fully.
             set3(l.sun_color, 0.4f, 0, 0);
         },
         word(51, 0, 0)},
        // d . sun = 0.5 (the direction is used as stored): the beam adds 0.5^5 = 1/32, not 0.5^4.
        {"sunbeam to the fifth power",
         [](WorldLook& l) {
             set3(l.sun_light_dir, 0, 0, 0.5f);
             // 2 / 32 x 127.5 = 7.97, stored as 7; the fourth power would give 15.
             set3(l.sunbeam_color, 2, 0, 2);
         },
         word(7, 0, 7)},
        {"polar light, its direction normalised",
         [](WorldLook& l) {
             // Length 2 on purpose: used as stored it would double the light to 255 instead of
             // 127.
             set3(l.polar_light_dir, 0, 0, 2);
             set3(l.polar_light_color, 1, 0, 0);
         },
         word(127, 0, 0)},
        {"a zero polar direction adds nothing",
         [](WorldLook& l) { set3(l.polar_light_color, 1, 1, 1); }, 0},
        {"a sky value that is not a number stores 0",
         [](WorldLook& l) { set3(l.sky_color, kNan, 2.0f, 0.0f); }, word(0, 255, 0)},
    };
    for (const Row& r : rows) {
        // A fresh look for each row, so that no term carries over into the next.
        WorldLook look = dark_look();
        r.set(look);
        EXPECT_EQ(sky_texel(look, 128, 128), r.zenith) << r.what;
    }
}

TEST(SkyTexels, BlendPowerMixesTheBackgroundInReversedOrder)
{
    WorldLook look = dark_look();
    set3(look.sky_color, 0.6f, 0.3f, 0.1f);
    look.background_color[0] = 0.2f;  // red, green, blue: enters as blue, green, red
    look.background_color[1] = 0.4f;
    look.background_color[2] = 0.8f;
    // Background blue 0.8 x 127.5 = 102, green 0.4 gives 51 and red 0.2 gives 25.5, cut to 25.
    const std::uint32_t sky = word(76, 38, 12), background = word(102, 51, 25);
    look.sky_blend_power = 0.0f;  // the whole sky is the background, the zenith too
    std::vector<std::uint32_t> pixels(kSkyTextureSize * kSkyTextureSize);
    build_sky_pixels(look, pixels.data());
    // 97 is odd and the row length a power of two, so the samples move through all columns instead
    // of staying in a few.
    for (std::size_t n = 0; n < pixels.size(); n += 97)
        ASSERT_EQ(pixels[n], background) << n;
    EXPECT_EQ(pixels[128 * kSkyTextureSize + 128], background);
    look.sky_blend_power = 2.0f;  // pure sky at the zenith, pure background at the horizon
    EXPECT_EQ(sky_texel(look, 128, 128), sky);
    // Column 0 lies at x = -1, right on the horizon circle, where the bisection's small remainder
    // may still let in a trace of sky.
    EXPECT_PRED2(bytes_near, sky_texel(look, 0, 128), background);
    EXPECT_PRED2(bytes_near, sky_texel(look, 255, 255), background) << "beyond the horizon circle";
    EXPECT_FALSE(bytes_near(sky_texel(look, 128, 160), background)) << "half way up is a mix";
    build_sky_pixels(look, pixels.data());
    EXPECT_EQ(pixels[128 * kSkyTextureSize + 128], sky) << "row j, column i";
}

TEST(SkyTexels, SunAlphaIsADiscThatFadesOutByRadius64)
{
    struct Row {
        int dx, dy, alpha;
    };
    // What counts is the distance from the centre, not each axis: (36, 36) is 50.9 away and still
    // full, (40, 40) is 56.6 away and already fading.
    const Row rows[] = {{0, 0, 255},   {51, 0, 255},   {0, 52, 240},    {60, 0, 85}, {36, 36, 255},
                        {40, 40, 154}, {-64, 0, 0},    {-64, -64, 0},   {63, 63, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(sun_alpha(r.dx, r.dy), r.alpha) << r.dx << "," << r.dy;
    WorldLook look = dark_look();
    set3(look.sun_color, 1.0f, 0.5f, 0.2f);  // blue, green, red
    std::vector<std::uint32_t> pixels(kSunTextureSize * kSunTextureSize);
    build_sun_pixels(look, pixels.data());
    // Not halved like the sky: 0.5 x 255 is cut to 127 and 0.2 gives 51. The top byte holds the
    // alpha.
    EXPECT_EQ(pixels[64 * kSunTextureSize + 64], word(255, 127, 51) | 0xFF000000u);
    EXPECT_EQ(pixels[0], word(255, 127, 51)) << "the corner is see-through";
    // Column 124 is 64 + 60, so this is the entry for (60, 0) in the table above.
    EXPECT_EQ(pixels[64 * kSunTextureSize + 124] >> 24, 85u) << "row dy, column dx";
}

TEST(SkySunSprite, QuadFacesTheSunAt550AndSurvivesTheSunOverhead)
{
    // A slanting sun of length 1.47, one straight overhead, which leaves no horizontal direction
    // to build the side axes from, and a zero vector with no direction at all. The corners must be
    // finite for each of them.
    const float suns[][3] = {{1.0f, 0.4f, 1.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
    for (const auto& s : suns) {
        SunSpriteVertex q[6];
        sun_sprite_vertices(s, q);
        float centre[3] = {0, 0, 0};
        // Six vertices make two triangles; 3 and 5 are left out because a corner counted twice
        // would pull the average off the centre.
        for (int n : {0, 1, 2, 4}) {  // the four corners
            for (int k = 0; k < 3; ++k) {
                ASSERT_TRUE(std::isfinite(q[n].position[k]));
                centre[k] += q[n].position[k] / 4.0f;
            }
        }
        // The direction is scaled as stored, without normalising, so the first sun stands at about
        // 808 units and the zero vector at the origin.
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(centre[k], s[k] * 550.0f, 1e-3f);
        EXPECT_EQ(q[0].texcoord[0], 0.0f);
        EXPECT_EQ(q[2].texcoord[0], 1.0f);
        EXPECT_EQ(q[2].texcoord[1], 1.0f);
        const float len = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
        // Without a direction there is no plane to check, and dividing by len below would give
        // not-a-number.
        if (len == 0.0f)
            continue;
        // Corners 41.25 along each side axis, in the plane across the sun's direction.
        for (int n : {0, 1, 2, 4}) {
            float off[3], along = 0.0f, dist = 0.0f;
            for (int k = 0; k < 3; ++k) {
                off[k] = q[n].position[k] - centre[k];
                along += off[k] * s[k] / len;
                dist += off[k] * off[k];
            }
            EXPECT_NEAR(along, 0.0f, 1e-3f);
            // Half the diagonal of a square with sides of 82.5, about 58.3.
            EXPECT_NEAR(std::sqrt(dist), 41.25f * std::sqrt(2.0f), 1e-3f);
        }
    }
}

}  // namespace
