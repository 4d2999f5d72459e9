/*
 * Stores, reads, saves and resets the colours, directions, switches and numbers of the scene's
 * look. An id leads to one of three homes: an array in world_look, found by four_of or three_of, a
 * single number or switch in it, or, from 16 up, a row of the shared palette. get_shader and
 * set_background follow that mapping, and the import and export of look files are built on them.
 * set_background only stores; reapply_look must follow for derived textures or text colours to
 * catch up, which set_world_shader_param does after one value and import_world_params_from after a
 * whole file.
 */
#include "render/world_look.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "particles/palette.h"
#include "render/draw_colour.h"
#include "render/host.h"
#include "render/shader/sky_textures.h"
#include "render/shapes.h"
#include "shell/base/regular_file.h"
#include "shell/base/replacing_file.h"

// Row order matches the ids and is the order of lines in an exported file. Names are the keys
// apply_look_line matches, so renaming one makes existing files lose that value. The type picks
// only the output format in export_world_params; normalising goes by id in is_direction.
const WorldShaderParam world_shader_params[WORLD_PARAM_COUNT] = {
    {0, "background_color", LOOK_COLOUR},   {1, "mirror_color", LOOK_COLOUR},
    {2, "floor_color", LOOK_COLOUR},        {3, "sunshine_color", LOOK_COLOUR},
    {4, "ambient_color", LOOK_COLOUR},      {5, "fog_distance", LOOK_NUMBER},
    {6, "sharp_shadow", LOOK_SWITCH},       {7, "sky_on", LOOK_SWITCH},
    {8, "ambient_light_dir", LOOK_DIRECTION}, {9, "sun_light_dir", LOOK_DIRECTION},
    {10, "sunbeam_color", LOOK_COLOUR},     {11, "sun_color", LOOK_COLOUR},
    {12, "sky_color", LOOK_COLOUR},         {13, "polar_light_color", LOOK_COLOUR},
    {14, "polar_light_dir", LOOK_COLOUR},   {15, "sky_blend_power", LOOK_NUMBER},
    {16, "text", LOOK_COLOUR},              {17, "text_bg", LOOK_COLOUR},
    {18, "text_sel", LOOK_COLOUR},          {19, "text_disabled", LOOK_COLOUR},
    {20, "menu_text", LOOK_COLOUR},         {21, "menu_text_bg", LOOK_COLOUR},
    {22, "menu_text_sel", LOOK_COLOUR},     {23, "menu_text_disabled", LOOK_COLOUR},
    {24, "msg_notype", LOOK_COLOUR},        {25, "msg_whisper", LOOK_COLOUR},
    {26, "msg_server", LOOK_COLOUR},        {27, "msg_urlserver", LOOK_COLOUR},
    {28, "msg_ingame", LOOK_COLOUR},        {29, "msg_gamurl", LOOK_COLOUR},
    {30, "msg_user", LOOK_COLOUR},          {31, "msg_player", LOOK_COLOUR},
    {32, "msg_url", LOOK_COLOUR},           {33, "msg_urlsel", LOOK_COLOUR},
};

WorldLook world_look;

namespace {

// The built-in look: one row per parameter 0..15 with its use flag, and the interface colours.
struct LookEntry {
    // 0 makes init_world_look take the row of the same id from kFallbackLook.
    int use;
    float v[3];
};
constexpr LookEntry kBuiltinLook[16] = {
    {1, {1, 1, 1}},      {1, {0.2f, 0.2f, 0.2f}}, {1, {0.75f, 0.8f, 0.85f}}, {1, {0, 0, 0}},
    {1, {1, 1, 1}},      {1, {46, 0, 0}},         {1, {0, 0, 0}},            {1, {1, 0, 0}},
    {1, {0, 1, 1}},      {1, {0, 1, 0.26f}},      {0, {0, 0, 0}},            {0, {0, 0, 0}},
    {0, {0, 0, 0}},      {0, {0, 0, 0}},          {0, {0, 0, 0}},            {0, {0, 0, 0}},
};
constexpr LookEntry kFallbackLook[16] = {
    {1, {1, 1, 1}},      {1, {0.2f, 0.2f, 0.2f}}, {1, {0.75f, 0.8f, 0.85f}}, {1, {0, 0, 0}},
    {1, {1, 1, 1}},      {1, {46, 0, 0}},         {1, {0, 0, 0}},            {1, {1, 0, 0}},
    {1, {0, 1, 1}},      {1, {0, 1, 0.26f}},      {1, {0, 0.5f, 1}},         {1, {2, 2, 2}},
    {1, {0.6f, 0.3f, 0.1f}}, {1, {0, 0, 0}},      {1, {0, 0, 0}},            {1, {0, 0, 0}},
};
// Row i belongs to id 16 + i and palette entry COLOUR_TEXT + i: row 2 is text_sel, id 18.
constexpr float kFallbackInterface[18][3] = {
    {0.01f, 0.01f, 0.01f}, {1, 1, 1},          {0.16f, 0.66f, 0.86f}, {0.5f, 0.5f, 0.5f},
    {0.01f, 0.01f, 0.01f}, {1, 1, 1},          {0.16f, 0.66f, 0.86f}, {0.5f, 0.5f, 0.5f},
    {0.01f, 0.01f, 0.01f}, {0.1f, 0.1f, 0.5f}, {0.5f, 0.5f, 0.5f},    {0, 0, 1},
    {0.58f, 0, 0},         {0, 0, 1},          {0.01f, 0.01f, 0.01f}, {0.4f, 0.2f, 0},
    {0.16f, 0.66f, 0.86f}, {1, 0, 1},
};

// Null means the id has no four-float member, and callers then try three_of; the ids below 16 that
// both refuse are 5, 6, 7 and 15.
float* four_of(int id)
{
    switch (id) {
    case LOOK_BACKGROUND_COLOR: return world_look.background_color;
    case LOOK_MIRROR_COLOR: return world_look.mirror_color;
    case LOOK_FLOOR_COLOR: return world_look.floor_color;
    case LOOK_SUNSHINE_COLOR: return world_look.sunshine_color;
    case LOOK_AMBIENT_COLOR: return world_look.ambient_color;
    default: return nullptr;
    }
}

float* three_of(int id)
{
    switch (id) {
    case LOOK_AMBIENT_LIGHT_DIR: return world_look.ambient_light_dir;
    case LOOK_SUN_LIGHT_DIR: return world_look.sun_light_dir;
    case LOOK_SUNBEAM_COLOR: return world_look.sunbeam_color;
    case LOOK_SUN_COLOR: return world_look.sun_color;
    case LOOK_SKY_COLOR: return world_look.sky_color;
    case LOOK_POLAR_LIGHT_COLOR: return world_look.polar_light_color;
    case LOOK_POLAR_LIGHT_DIR: return world_look.polar_light_dir;
    default: return nullptr;
    }
}

bool is_direction(int id)
{
    return id == LOOK_AMBIENT_LIGHT_DIR || id == LOOK_SUN_LIGHT_DIR || id == LOOK_POLAR_LIGHT_DIR;
}

void store_three(float* out, float a, float b, float c, bool normalise)
{
    if (normalise) {
        // The built-in sun direction (0, 1, 0.26) has length about 1.033 and is stored as about
        // (0, 0.968, 0.252).
        const float length = std::sqrt(a * a + b * b + c * c);
        if (length > 0.0f) {  // a zero vector stays zero
            a /= length;
            b /= length;
            c /= length;
        }
    }
    out[0] = a;
    out[1] = b;
    out[2] = c;
}

}  // namespace

// An unknown id leaves out untouched. Otherwise all four floats are set: three-part values get 1
// as the fourth, single ones 0, 0 and 1 after the value.
int get_shader(int id, float out[4])
{
    if (id < 0 || id >= WORLD_PARAM_COUNT) {
        std::fprintf(stderr, "get_shader : no such id %i\n", id);
        return 1;
    }
    out[3] = 1.0f;
    if (float* v = four_of(id)) {
        std::memcpy(out, v, 4 * sizeof(float));
    } else if (float* t = three_of(id)) {
        std::memcpy(out, t, 3 * sizeof(float));
    } else if (id >= LOOK_FIRST_PALETTE_PARAM) {
        colour_rgb(COLOUR_TEXT + id - LOOK_FIRST_PALETTE_PARAM, out);
    } else {
        out[1] = out[2] = 0.0f;
        switch (id) {
        case LOOK_FOG_DISTANCE: out[0] = world_look.fog_distance; break;
        case LOOK_SKY_BLEND_POWER: out[0] = world_look.sky_blend_power; break;
        case LOOK_SHARP_SHADOW: out[0] = world_look.sharp_shadow ? 1.0f : 0.0f; break;
        // Only sky_on is left here, since the earlier branches and cases take the other ids.
        default: out[0] = world_look.sky_on ? 1.0f : 0.0f; break;
        }
    }
    return 0;
}

// Directions are scaled to unit length, four-float colours get alpha 1, and for single values b
// and c are ignored.
int set_background(int id, float a, float b, float c)
{
    if (id < 0 || id >= WORLD_PARAM_COUNT) {
        std::fprintf(stderr, "set_background : no such id %i\n", id);
        return 1;
    }
    if (float* v = four_of(id)) {
        store_three(v, a, b, c, false);
        v[3] = 1.0f;
    } else if (float* t = three_of(id)) {
        store_three(t, a, b, c, is_direction(id));
    } else if (id >= LOOK_FIRST_PALETTE_PARAM) {
        store_three(colour_rgb_ptr(COLOUR_TEXT + id - LOOK_FIRST_PALETTE_PARAM), a, b, c, false);
    } else {
        switch (id) {
        case LOOK_FOG_DISTANCE: world_look.fog_distance = a; break;
        case LOOK_SKY_BLEND_POWER: world_look.sky_blend_power = a; break;
        // Any value but 0 switches it on, 0.5 and -1 included.
        case LOOK_SHARP_SHADOW: world_look.sharp_shadow = a != 0.0f; break;
        default: world_look.sky_on = a != 0.0f; break;
        }
    }
    return 0;
}

void reapply_text_colours()
{
    const SceneScreen* screen = render_host()->current_scene_screen();
    const int action = screen != nullptr ? screen->action : 0;
    if (action == 0 || action == 15 || action == 17)
        use_game_text_colours();
    else
        use_menu_text_colours();
}

namespace {
void reapply_look()
{
    if (shader_path_active)
        rebuild_sky_textures();
    else
        reapply_text_colours();
}
}  // namespace

// Re-applies even when the id is refused. For many values, calling set_background in a loop and
// re-applying once avoids rebuilding the sky textures each time.
int set_world_shader_param(int id, float a, float b, float c)
{
    const int result = set_background(id, a, b, c);
    reapply_look();
    return result;
}

void apply_look_line(const char* line)
{
    char name[33] = {0};  // "%32s" stores up to 32 characters and the terminator
    float v[4] = {0, 0, 0, 0};
    // A blank line fills nothing and is skipped. Missing numbers stay 0, so "floor_color 0.5"
    // stores (0.5, 0, 0); a fourth number is read but not used, and an unknown name changes
    // nothing.
    if (std::sscanf(line, "%32s %f %f %f %f", name, &v[0], &v[1], &v[2], &v[3]) < 1) return;
    for (const WorldShaderParam& row : world_shader_params) {
        if (std::strcmp(row.name, name) == 0) {
            set_background(row.id, v[0], v[1], v[2]);
            return;
        }
    }
}

// Reads from the current position to the end; closing f is left to the caller.
void import_world_params_from(std::FILE* f)
{
    char line[256];  // a longer line is read on in pieces of 255 characters
    while (std::fgets(line, sizeof line, f) != nullptr) {
        if (line[0] != '#') apply_look_line(line);
    }
    reapply_look();
}

int import_world_params(const char* path)
{
    std::FILE* f = open_regular_file(path);
    if (f == nullptr) {
        std::fprintf(stderr, "Unable to open %s\n", path);
        return 1;
    }
    import_world_params_from(f);
    std::fclose(f);
    return 0;
}

int export_world_params(const char* path)
{
    // Written beside the target and renamed, so a failed write never leaves half a look behind.
    ReplacingFile out;
    if (replacing_file_open(out, path, 0666) != 0) {
        std::fprintf(stderr, "Unable to open %s %s\n", path, file_failure_text(errno));
        return 1;
    }
    std::FILE* f = out.file;
    for (const WorldShaderParam& row : world_shader_params) {
        float v[4];
        get_shader(row.id, v);
        // Two decimals are kept, so 0.123 comes back as 0.12. A direction saved as 0.00 0.97 0.25
        // is scaled to unit length again when loaded.
        if (row.type == LOOK_SWITCH)
            std::fprintf(f, "%s %i\n", row.name, v[0] != 0.0f ? 1 : 0);
        else if (row.type == LOOK_NUMBER)
            std::fprintf(f, "%s %.2f\n", row.name, v[0]);
        else
            std::fprintf(f, "%s %.2f %.2f %.2f\n", row.name, v[0], v[1], v[2]);
    }
    if (replacing_file_commit(out) != 0) {
        std::fprintf(stderr, "Unable to open %s %s\n", path, file_failure_text(errno));
        return 1;
    }
    return 0;
}

// Stores defaults without re-applying them. The sixteen world values go through set_background for
// its scaling and alpha, while the interface colours are written to the palette directly.
void init_world_look()
{
    for (int id = 0; id < 16; ++id) {
        const LookEntry& e = kBuiltinLook[id].use != 0 ? kBuiltinLook[id] : kFallbackLook[id];
        set_background(id, e.v[0], e.v[1], e.v[2]);
    }
    for (int i = 0; i < 18; ++i) {
        float* row = colour_rgb_ptr(COLOUR_TEXT + i);
        row[0] = kFallbackInterface[i][0];
        row[1] = kFallbackInterface[i][1];
        row[2] = kFallbackInterface[i][2];
    }
}
