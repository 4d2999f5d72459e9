/*
 * Computes the pixels of procedural two-colour textures on the CPU, without touching GL. Both fill
 * functions build a Fill, which holds the limited colours and their difference, and then write
 * texels through put. A layout only has to choose a base colour and a factor for each texel.
 */
#include <cmath>

#include "render/texture.h"

namespace {

// The layouts below use fixed bounds such as 102, 64 and 52 and divisors such as 128 that assume
// this size, so they must change with it.
constexpr int kSize = 128;

// Channels above 1 or not a number are taken as 1 (and below 0 as 0, so the byte conversion is defined).
void limit(const float in[3], float out[3])
{
    for (int i = 0; i < 3; ++i) {
        float v = in[i];
        // The negated test also catches NaN, for which any ordered comparison is false.
        if (!(v <= 1.0f)) v = 1.0f;
        if (v < 0.0f) v = 0.0f;
        out[i] = v;
    }
}

struct Fill {
    float a[3], b[3], d[3];
    unsigned char* out;

    // Texel (x, y) = base + d * factor.
    void put(int x, int y, const float base[3], float factor) const
    {
        unsigned char* p = out + (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
        for (int i = 0; i < 3; ++i) {
            float v = base[i] + d[i] * factor;
            if (v < 0.0f) v = 0.0f;
            if (v > 1.0f) v = 1.0f;
            // The conversion truncates: 0.5 gives 127.
            p[i] = static_cast<unsigned char>(v * 255.0f);
        }
        p[3] = 255;
    }
};

Fill make_fill(const float c1[3], const float c2[3], unsigned char* out)
{
    Fill f{};
    limit(c1, f.a);
    limit(c2, f.b);
    // Because d is c1 - c2, a factor of -t on base c1 moves towards c2, and +t on base c2 moves
    // towards c1.
    for (int i = 0; i < 3; ++i) f.d[i] = f.a[i] - f.b[i];
    f.out = out;
    return f;
}

}  // namespace

void fill_gradient_pixels(const float c1[3], const float c2[3], int kind, bool alternate, unsigned char* out)
{
    const Fill f = make_fill(c1, c2, out);
    // Texels the box layout leaves unused are filled with c1.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) f.put(x, y, f.a, 0.0f);

    if (kind == 1 && !alternate) {
        for (int y = 0; y < kSize; ++y) {
            // Runs from c1 towards c2: x = 51 gives factor -0.5, the midpoint, and x = 101 stops
            // just short of c2.
            for (int x = 0; x < 102; ++x) f.put(x, y, f.a, -static_cast<float>(x) / 102.0f);
            if (y < 26)
                for (int x = 102; x < kSize; ++x) f.put(x, y, f.b, 0.0f);
        }
    } else if (kind == 1) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < 102; ++x) {
                // Four bands of 32 rows: c2 rising to c1, plain c1, c1 falling to c2, plain c2.
                // Row 16 is halfway up.
                if (y < 32) f.put(x, y, f.b, static_cast<float>(y) / 32.0f);
                else if (y < 64) f.put(x, y, f.a, 0.0f);
                else if (y < 96) f.put(x, y, f.a, -static_cast<float>(y - 64) / 32.0f);
                else f.put(x, y, f.b, 0.0f);
            }
            // Two 26-row ramps from c1 towards c2, the second starting again at row 26; rows from
            // 52 keep the c1 fill.
            for (int x = 102; x < kSize && y < 52; ++x)
                f.put(x, y, f.a, y < 26 ? -static_cast<float>(y) / 26.0f : -static_cast<float>(y - 26) / 26.0f);
        }
    } else if (kind == 2) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) f.put(x, y, f.a, -static_cast<float>(x) / 128.0f);
    } else {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) f.put(x, y, f.a, -static_cast<float>(y) / 128.0f);
    }
}

void fill_two_tone_pixels(const float c1[3], const float c2[3], unsigned char* out)
{
    const Fill f = make_fill(c1, c2, out);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) f.put(x, y, x < 64 ? f.a : f.b, 0.0f);
}
