// Writes the game's textures as TGA files into the program folder given on the command line: the interface
// images into data/textures and the default player folders into custom. Every image is drawn here in code:
// shapes, gradients and noise, nothing taken from elsewhere.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "canvas.h"
#include "player_textures.h"
#include "script_textures.h"

namespace {

constexpr float kPi = 3.14159265f;

// A blood splat: a lumpy central blob, satellite drops and a few runs.
void paint_splatt1(Canvas& c)
{
    const Rgba blood{0.55f, 0.02f, 0.08f, 1};
    const float mid = c.size / 2.0f;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const float dx = x - mid, dy = y - mid;
            const float angle = std::atan2(dy, dx);
            const float edge = c.size * (0.22f + 0.05f * std::sin(angle * 5) + 0.03f * std::sin(angle * 11 + 1));
            const float d = std::hypot(dx, dy);
            const float k = std::fmin(1.0f, std::fmax(0.0f, edge - d));
            const float shade = 0.85f + 0.15f * value_noise(x, y, 9, 3);
            if (k > 0) c.blend(x, y, {blood.r * shade, blood.g, blood.b, 1}, k);
        }
    for (int i = 0; i < 14; ++i) {
        const float a = hash01(i, 1, 7) * 2 * kPi, r = c.size * (0.28f + 0.18f * hash01(i, 2, 7));
        c.disc(mid + std::cos(a) * r, mid + std::sin(a) * r, 2 + 7 * hash01(i, 3, 7), blood);
    }
    for (int i = 0; i < 4; ++i) {
        const float x = mid + (hash01(i, 4, 7) - 0.5f) * c.size * 0.3f;
        c.line(x, mid, x + 3, mid - c.size * (0.25f + 0.15f * hash01(i, 5, 7)), 5, blood);
    }
}

// The title mark: a ring with two stylised figures facing each other, on transparency.
void paint_logo(Canvas& c)
{
    const float s = c.size, mid = s / 2;
    c.ring(mid, mid, s * 0.36f, s * 0.44f, {0.1f, 0.1f, 0.12f, 1});
    c.ring(mid, mid, s * 0.38f, s * 0.42f, {0.8f, 0.1f, 0.1f, 1});
    const Rgba ink{0.08f, 0.08f, 0.1f, 1};
    for (int side : {-1, 1}) {
        const float hx = mid + side * s * 0.14f;
        c.disc(hx, mid + s * 0.17f, s * 0.045f, ink);                                    // head
        c.line(hx, mid + s * 0.12f, hx, mid - s * 0.06f, s * 0.05f, ink);                // body
        c.line(hx, mid + s * 0.08f, hx - side * s * 0.12f, mid + s * 0.1f, s * 0.03f, ink);  // arm out
        c.line(hx, mid - s * 0.06f, hx - side * s * 0.06f, mid - s * 0.22f, s * 0.035f, ink);
        c.line(hx, mid - s * 0.06f, hx + side * s * 0.06f, mid - s * 0.22f, s * 0.035f, ink);
    }
}

// The menu panel: a warm paper gradient with a darker frame and soft corners.
void paint_background(Canvas& c)
{
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const float t = static_cast<float>(y) / c.size;
            const float grain = 0.04f * value_noise(x, y, 6, 11) + 0.03f * value_noise(x, y, 37, 12);
            const float edge = std::fmin(std::fmin(x, c.size - 1 - x), std::fmin(y, c.size - 1 - y));
            const float frame = edge < 10 ? 0.75f : 1.0f;
            const float alpha = std::fmin(1.0f, edge / 4.0f);
            c.set(x, y, {(0.93f - 0.1f * t + grain) * frame, (0.9f - 0.12f * t + grain) * frame,
                         (0.84f - 0.14f * t + grain) * frame, alpha});
        }
}

// A banner: a red bar fading out at both ends with a thin highlight.
void paint_header(Canvas& c)
{
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const float u = std::fabs(x - c.size / 2.0f) / (c.size / 2.0f);
            const float v = std::fabs(y - c.size / 2.0f);
            if (v > c.size * 0.12f) continue;
            const float fade = std::fmin(1.0f, (1 - u) * 4);
            const float light = v < c.size * 0.015f ? 0.25f : 0.0f;
            c.set(x, y, {0.7f + light, 0.08f + light, 0.08f + light, fade});
        }
}

// A downward arrow for the selected player.
void paint_indicator(Canvas& c)
{
    const float s = c.size;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const float half = (y - s * 0.15f) * 0.45f;  // the triangle widens upwards
            const float d = std::fabs(x + 0.5f - s / 2);
            if (y > s * 0.15f && y < s * 0.85f && d < half) c.set(x, y, {1, 0.85f, 0.1f, 1});
            if (y > s * 0.15f && y < s * 0.85f && std::fabs(d - half) < 1.5f) c.set(x, y, {0.3f, 0.2f, 0, 1});
        }
}

// A soft round shadow behind the avatar portraits.
void paint_av_shadow(Canvas& c)
{
    const float mid = c.size / 2.0f;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const float d = std::hypot(x + 0.5f - mid, y + 0.5f - mid) / mid;
            const float a = std::fmax(0.0f, 1 - d);
            c.set(x, y, {0, 0, 0, a * a * 0.8f});
        }
}

// Dojo floor: woven mats of two straw tones with seams.
void paint_floor(Canvas& c)
{
    const int mat = c.size / 4;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const bool across = ((x / mat) + (y / mat)) % 2 == 0;
            const float weave = 0.05f * std::sin((across ? x : y) * 1.7f) + 0.05f * value_noise(x, y, 3, 21);
            const bool seam = x % mat < 2 || y % mat < 2;
            const float base = seam ? 0.55f : 0.86f + weave;
            c.set(x, y, {base, base * 0.93f, base * 0.72f, 1});
        }
}





struct TextureRow {
    const char* name;  // lower case: paths are lower-cased before a file is opened
    int size;
    int components;
    void (*paint)(Canvas&);
};
constexpr TextureRow kTextures[] = {
    {"splatt1", 256, 4, paint_splatt1}, {"logo", 256, 4, paint_logo},       {"background", 512, 4, paint_background},
    {"header", 256, 4, paint_header},   {"indicator", 64, 4, paint_indicator}, {"av_shadow", 128, 4, paint_av_shadow},
    {"floor", 256, 3, paint_floor},     {"dq", 128, 4, paint_dq},           {"ground", 128, 4, paint_ground},
    {"head", 128, 3, paint_head},       {"icon", 64, 3, paint_icon},
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: zk_gen_textures <program folder>\n");
        return 1;
    }
    const std::string textures = std::string(argv[1]) + "/data/textures";
    std::error_code error;
    std::filesystem::create_directories(textures, error);
    for (const TextureRow& row : kTextures) {
        Canvas canvas(row.size);
        row.paint(canvas);
        if (write_canvas(textures + "/" + row.name + ".tga", canvas, row.components) != 0) return 1;
    }
    if (write_script_textures(std::string(argv[1]) + "/data/script/customise") != 0) return 1;
    return write_player_folders(std::string(argv[1]) + "/custom");
}
