/*
 * Gives the painters a square float raster, shapes to draw on it and repeatable noise to texture
 * it. Shapes work out a coverage from each texel centre's distance to the outline and pass it to
 * blend, while set overwrites a texel outright. Both ignore coordinates off the canvas, so shapes
 * may hang over the edge. Values may leave 0..1 during painting, as bytes clamps them when the
 * finished image is converted.
 */
#pragma once
// A small RGBA raster with the drawing operations the texture generator needs. Rows are stored bottom
// first, as a TGA file stores them, so y grows upwards like the texture's t coordinate.
#include <cmath>
#include <cstdint>
#include <vector>

// Colour is not premultiplied by alpha; blend weights it by alpha itself.
struct Rgba {
    float r, g, b, a;
};

struct Canvas {
    int size;
    std::vector<float> px;  // r, g, b, a per texel, 0..1

    // Starts as transparent black, so whatever a painter leaves untouched stays see-through in a
    // four-component image.
    explicit Canvas(int edge) : size(edge), px(static_cast<std::size_t>(edge) * edge * 4, 0.0f) {}

    // Does no bounds check, so callers test x and y first. With size 256, texel (3, 2) starts at
    // (2 * 256 + 3) * 4 = 2060.
    float* at(int x, int y) { return &px[(static_cast<std::size_t>(y) * size + x) * 4]; }

    void fill(Rgba c)
    {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) set(x, y, c);
    }
    void set(int x, int y, Rgba c)
    {
        if (x < 0 || y < 0 || x >= size || y >= size) return;
        float* p = at(x, y);
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    // Source-over compositing of c with coverage k.
    void blend(int x, int y, Rgba c, float k = 1.0f)
    {
        if (x < 0 || y < 0 || x >= size || y >= size) return;
        float* p = at(x, y);
        const float a = c.a * k;
        const float out_a = a + p[3] * (1 - a);
        // Nothing visible results, and the divisions below need a nonzero alpha.
        if (out_a <= 0) return;
        // Dividing by the combined alpha keeps the colour unpremultiplied: half coverage of opaque
        // red over an empty texel gives full red with alpha 0.5, not dark red.
        p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / out_a;
        p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / out_a;
        p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / out_a;
        p[3] = out_a;
    }
    // Anti-aliased filled disc.
    void disc(float cx, float cy, float radius, Rgba c)
    {
        for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y)
            for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // Coverage falls from 1 to 0 across one texel centred on the rim: at radius - 0.5
                // it is 1, at radius 0.5, at radius + 0.5 zero.
                const float k = std::fmin(1.0f, std::fmax(0.0f, radius - d + 0.5f));
                if (k > 0) blend(x, y, c, k);
            }
    }
    // Anti-aliased ring between two radii.
    void ring(float cx, float cy, float inner, float outer, Rgba c)
    {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // The smaller of the two edge coverages wins, so a texel must lie inside the outer
                // rim and outside the inner one.
                const float k = std::fmin(std::fmin(1.0f, std::fmax(0.0f, outer - d + 0.5f)),
                                          std::fmin(1.0f, std::fmax(0.0f, d - inner + 0.5f)));
                if (k > 0) blend(x, y, c, k);
            }
    }
    // Thick anti-aliased segment.
    void line(float x0, float y0, float x1, float y1, float width, Rgba c)
    {
        const float minx = std::fmin(x0, x1) - width, maxx = std::fmax(x0, x1) + width;
        const float miny = std::fmin(y0, y1) - width, maxy = std::fmax(y0, y1) + width;
        const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        for (int y = static_cast<int>(miny); y <= static_cast<int>(maxy); ++y)
            for (int x = static_cast<int>(minx); x <= static_cast<int>(maxx); ++x) {
                const float px_ = x + 0.5f, py_ = y + 0.5f;
                // Position of the nearest point along the segment. Clamping it to 0..1 below
                // rounds the ends, and a zero-length segment takes 0 and draws a dot of diameter
                // width.
                float t = len2 > 0 ? ((px_ - x0) * dx + (py_ - y0) * dy) / len2 : 0;
                t = std::fmin(1.0f, std::fmax(0.0f, t));
                const float d = std::hypot(px_ - (x0 + t * dx), py_ - (y0 + t * dy));
                const float k = std::fmin(1.0f, std::fmax(0.0f, width * 0.5f - d + 0.5f));
                if (k > 0) blend(x, y, c, k);
            }
    }

    // Keeps the first components channels of each texel, so 3 drops alpha; the count must not
    // exceed 4. Adding 0.5 rounds to nearest: 0.5 becomes 128.
    std::vector<uint8_t> bytes(int components) const
    {
        std::vector<uint8_t> out;
        out.reserve(static_cast<std::size_t>(size) * size * components);
        for (std::size_t i = 0; i < px.size(); i += 4)
            for (int k = 0; k < components; ++k) {
                const float v = std::fmin(1.0f, std::fmax(0.0f, px[i + k]));
                out.push_back(static_cast<uint8_t>(v * 255.0f + 0.5f));
            }
        return out;
    }
};

// Deterministic value noise in 0..1, smooth between lattice points of the given cell size.
inline float hash01(int x, int y, int seed)
{
    // Unsigned arithmetic wraps by definition, so negative lattice coordinates hash repeatably
    // too.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // 24 bits fit a float exactly, and both 0 and 1 can occur.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFFF) / 16777215.0f;
}

inline float value_noise(float x, float y, float cell, int seed)
{
    const float fx = x / cell, fy = y / cell;
    // Floor, not truncation, keeps cells even below zero: x = -1 with cell 6 falls in cell -1 at
    // tx = 0.83.
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - ix, ty = fy - iy;
    // The smoothstep weight has zero slope at 0 and 1, so neighbouring cells meet without a
    // crease.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}
