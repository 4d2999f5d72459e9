// The default customisation folders. Body textures are near-white grain so the player's body colours
// still show (a body texture is drawn under the colour); the four torso parts draw their texture in place
// of any colour, so they carry zelk's dark red gi. Bump maps are tangent-space normal maps.
#include "player_textures.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "match/world/body_defs.h"
#include "particles/customs_texture_choice.h"
#include "render/tga_write.h"

namespace {

constexpr float kPi = 3.14159265f;

bool is_torso(int body)
{
    for (int part : customs_torso_parts)
        if (part == body) return true;
    return false;
}

// Heights of a body's surface in 0..1: woven cloth for the torso, fine skin grain elsewhere.
float body_height(int body, float x, float y)
{
    if (is_torso(body)) {
        const float warp = 0.5f + 0.5f * std::sin(x * 0.8f), weft = 0.5f + 0.5f * std::sin(y * 0.8f);
        const bool over = (static_cast<int>(x / 4) + static_cast<int>(y / 4)) % 2 == 0;
        return (over ? warp : weft) * 0.8f + 0.2f * value_noise(x, y, 9, 50 + body);
    }
    return 0.7f * value_noise(x, y, 6, 60 + body) + 0.3f * value_noise(x, y, 2, 70 + body);
}

void paint_body(Canvas& c, int body)
{
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const float h = body_height(body, static_cast<float>(x), static_cast<float>(y));
            if (is_torso(body)) {
                const float k = 0.75f + 0.25f * h;
                c.set(x, y, {0.6f * k, 0.04f * k, 0.05f * k, 1});
            } else {
                const float k = 0.9f + 0.1f * h;
                c.set(x, y, {k, k * 0.98f, k * 0.96f, 1});
            }
        }
}

// Normals of the body's height field, n = (-dh/dx, -dh/dy, 1) scaled, stored as n / 2 + 1/2.
void paint_body_bump(Canvas& c, int body)
{
    const float strength = is_torso(body) ? 2.0f : 1.2f;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float dx = body_height(body, fx + 1, fy) - body_height(body, fx - 1, fy);
            const float dy = body_height(body, fx, fy + 1) - body_height(body, fx, fy - 1);
            float n[3] = {-dx * strength, -dy * strength, 1};
            const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            for (float& v : n) v /= length;
            c.set(x, y, {n[0] * 0.5f + 0.5f, n[1] * 0.5f + 0.5f, n[2] * 0.5f + 0.5f, 1});
        }
}

// The HUD icon: a belt knot on a tile of the player's colour.
void paint_icon_on(Canvas& c, Rgba tile)
{
    c.fill(tile);
    const float s = c.size;
    const Rgba belt{0.95f, 0.95f, 0.92f, 1};
    c.line(0.1f * s, 0.5f * s, 0.9f * s, 0.5f * s, s * 0.16f, belt);
    c.line(0.5f * s, 0.5f * s, 0.35f * s, 0.15f * s, s * 0.12f, belt);
    c.line(0.5f * s, 0.5f * s, 0.65f * s, 0.15f * s, s * 0.12f, belt);
    c.disc(0.5f * s, 0.5f * s, s * 0.1f, {0.85f, 0.85f, 0.8f, 1});
}

// A trail: s runs along it (repeating), t across it. A soft streak, brighter in the middle, with fibres.
void paint_trail(Canvas& c, Rgba tint, float width)
{
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const float across = (y + 0.5f) / c.size;                // 0..1 over the trail's width
            const float edge = std::pow(std::sin(across * kPi), 2.0f / width);
            const float fibre = 0.7f + 0.3f * value_noise(static_cast<float>(x) * 4, static_cast<float>(y), 8, 80);
            const float core = 1 - std::fabs(across - 0.5f) * 2;
            c.set(x, y, {tint.r + (1 - tint.r) * core * 0.5f, tint.g + (1 - tint.g) * core * 0.5f,
                         tint.b + (1 - tint.b) * core * 0.5f, edge * fibre});
        }
}

// A flame particle: a soft white blob, its alpha falling off from the centre with a little flicker. Its
// brightness falls off with it, so that a darkening flame (which blends by colour, not alpha) is round too.
void paint_flame(Canvas& c)
{
    const float mid = c.size / 2.0f;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const float d = std::hypot(x + 0.5f - mid, y + 0.5f - mid) / mid;
            const float wobble = 0.9f + 0.1f * value_noise(static_cast<float>(x), static_cast<float>(y), 7, 90);
            const float a = std::fmax(0.0f, 1 - d * wobble);
            c.set(x, y, {a, a, a * (0.85f + 0.15f * a), a * a});
        }
}

struct PlayerFile {
    std::string name;  // without ".tga", as customs_texture_name gives it
    int size;
    int components;
    std::function<void(Canvas&)> paint;
};

// What the two folders hold besides zelk's body set: icon, dq ring, ground mark and trails for each, and the
// flame in uke's folder, which every player without a flame of its own falls back to.
std::vector<PlayerFile> folder_files(bool zelk)
{
    const Rgba tile = zelk ? Rgba{0.3f, 0.04f, 0.04f, 1} : Rgba{0.05f, 0.18f, 0.3f, 1};
    const Rgba trail = zelk ? Rgba{1, 0.55f, 0.45f, 1} : Rgba{0.5f, 0.75f, 1, 1};
    std::vector<PlayerFile> files = {
        {customs_texture_name(CUSTOMS_SLOT_ICON, 0, nullptr), 64, 3, [tile](Canvas& c) { paint_icon_on(c, tile); }},
        {customs_texture_name(CUSTOMS_SLOT_DQ, 0, nullptr), 128, 4, paint_dq},
        {customs_texture_name(CUSTOMS_SLOT_GROUND, 0, nullptr), 128, 4, paint_ground},
    };
    for (int k = 0; k < CUSTOMS_TRAILS; ++k) {
        const float width = k < 2 ? 1.0f : 1.6f;  // the legs' trails are broader
        files.push_back({customs_texture_name(CUSTOMS_SLOT_TRAIL, k, nullptr), 64, 4,
                         [trail, width](Canvas& c) { paint_trail(c, trail, width); }});
    }
    if (zelk) {
        for (int b = 0; b < NUM_BODIES; ++b) {
            const char* part = BUILTIN_BODIES[b].name;
            if (b == BODY_HEAD)
                files.push_back({customs_texture_name(CUSTOMS_SLOT_BODY, b, part), 128, 3, paint_head});
            else
                files.push_back({customs_texture_name(CUSTOMS_SLOT_BODY, b, part), 128, 3, [b](Canvas& c) { paint_body(c, b); }});
            files.push_back({customs_texture_name(CUSTOMS_SLOT_BODY_BUMP, b, part), 128, 3,
                             [b](Canvas& c) { paint_body_bump(c, b); }});
        }
    } else {
        files.push_back({customs_texture_name(CUSTOMS_SLOT_FLAME, 0, nullptr), 64, 4, paint_flame});
    }
    return files;
}

}  // namespace

// The disqualification ring: a red band that fades at its edges.
void paint_dq(Canvas& c)
{
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const float v = static_cast<float>(y) / (c.size - 1);
            const float a = std::sin(v * kPi);
            c.set(x, y, {1, 0.1f + 0.2f * v, 0.1f, a * a});
        }
}

// A ground-impact mark: a dusty burst with cracks.
void paint_ground(Canvas& c)
{
    const float mid = c.size / 2.0f;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const float d = std::hypot(x + 0.5f - mid, y + 0.5f - mid) / mid;
            const float dust = std::fmax(0.0f, 1 - d) * (0.6f + 0.4f * value_noise(x, y, 5, 31));
            c.set(x, y, {0.35f, 0.3f, 0.25f, dust * 0.8f});
        }
    for (int i = 0; i < 7; ++i) {
        float a = i * 2 * kPi / 7 + hash01(i, 0, 33), r0 = c.size * 0.08f;
        float x = mid + std::cos(a) * r0, y = mid + std::sin(a) * r0;
        for (int step = 0; step < 5; ++step) {
            a += (hash01(i, step, 34) - 0.5f) * 0.8f;
            const float nx = x + std::cos(a) * c.size * 0.07f, ny = y + std::sin(a) * c.size * 0.07f;
            c.line(x, y, nx, ny, 2.5f - step * 0.4f, {0.15f, 0.12f, 0.1f, 1});
            x = nx, y = ny;
        }
    }
}

// A default head in the sphere mapping (s around the head, t from the bottom pole to the top):
// skin, hair on top, and two eyes facing the azimuth the head looks along.
void paint_head(Canvas& c)
{
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const float t = static_cast<float>(y) / c.size;
            const float shade = 0.95f - 0.1f * value_noise(x, y, 11, 41);
            c.set(x, y, t > 0.72f ? Rgba{0.15f, 0.1f, 0.07f, 1} : Rgba{0.93f * shade, 0.78f * shade, 0.7f * shade, 1});
        }
    const float s = c.size;
    for (float ex : {0.45f, 0.55f}) {
        c.disc(ex * s, 0.58f * s, s * 0.035f, {1, 1, 1, 1});
        c.disc(ex * s, 0.58f * s, s * 0.018f, {0.1f, 0.1f, 0.15f, 1});
    }
    c.line(0.46f * s, 0.42f * s, 0.54f * s, 0.42f * s, s * 0.015f, {0.6f, 0.3f, 0.3f, 1});
}

void paint_icon(Canvas& c) { paint_icon_on(c, {0.12f, 0.12f, 0.14f, 1}); }

int write_canvas(const std::string& path, const Canvas& c, int components)
{
    const std::vector<uint8_t> pixels = c.bytes(components);
    return tga_write_file(path.c_str(), c.size, c.size, components, pixels.data(), true);
}

int write_player_folders(const std::string& custom_root)
{
    for (const char* folder : {CUSTOMS_DEFAULT_FOLDER_NAME, CUSTOMS_FLAME_FALLBACK_FOLDER_NAME}) {
        const std::string dir = custom_root + "/" + folder;
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        for (const PlayerFile& file : folder_files(std::string(folder) == CUSTOMS_DEFAULT_FOLDER_NAME)) {
            Canvas canvas(file.size);
            file.paint(canvas);
            if (write_canvas(dir + "/" + file.name + ".tga", canvas, file.components) != 0) return 1;
        }
    }
    return 0;
}
