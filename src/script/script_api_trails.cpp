// Script functions of the fighters' trails (the shop's preview and scripted ribbons) and of the body
// textures scripts load from "data/script/customise".
#include <cstdio>
#include <iterator>
#include "match/world/body_defs.h"
#include "match/world/players.h"
#include "particles/palette.h"
#include "particles/trail.h"
#include "render/fighter_draw_looks.h"
#include "render/graphics_setup.h"
#include "render/texture.h"
#include "render/trails.h"
#include "script/script_api.h"
#include "script/script_lua.h"
#include "script/script_match_args.h"

namespace {

constexpr char kPlayerRange[] = "player index out of range";
// Where the script body and head textures live, beside the scripts' own files.
constexpr char kScriptTextureFolder[] = "data/script/customise";

int player_number(lua_State* state, int i)
{
    return int(script_player_record_arg(state, i, kPlayerRange) - get_player_array());
}

int trail_arg(lua_State* state, int i, const char* error)
{
    int k = script_int_arg(state, i);
    if (k < 0 || k >= TRAILS_PER_PLAYER) script_error(state, error);
    return k;
}

int colour_arg(lua_State* state, int i)
{
    int id = script_int_arg(state, i);
    if (!colour_id_valid(id)) script_error(state, "color index out of range");
    return id;
}

// Colour 0 hides the trail; any other shows it in that colour until its segments age again.
void colour_trail(Trail* trail, int colour)
{
    if (!trail) return;
    float rgb[3];
    colour_rgb(colour, rgb);
    trail->visible = colour != 0;
    trail->recolour(rgb);
}

// The four trails' first end colours in set_zelkshop's table: left hand, right hand, left leg, right leg.
constexpr const char* kTrailKeys[TRAILS_PER_PLAYER] = {"lh_trail", "rh_trail", "ll_trail", "rl_trail"};

}  // namespace

int script_set_zelkshop(lua_State* state)
{
    script_need_args(state, 1, "Usage: set_zelkshop(integer player)");
    int player = player_number(state, 1);
    const CustomsRecord& r = get_player(player)->customs;
    lua_createtable(state, 0, 6 + 4 * TRAILS_PER_PLAYER);
    lua_set_int_field(state, "blood_color", r.blood_colour);
    lua_set_int_field(state, "torso_color", r.body_colours[1]);
    lua_set_int_field(state, "ghost_color", r.ghost_colour);
    lua_set_int_field(state, "impact_color", r.impact_colour);
    lua_set_int_field(state, "grad_sec_color", r.gradient_secondary[0]);
    lua_set_int_field(state, "grad_pri_color", r.gradient_primary[0]);
    for (int k = 0; k < TRAILS_PER_PLAYER; ++k) {
        float a[4] = {1, 1, 1, 1}, b[4];
        const Trail* trail = get_trail(player, k);
        if (trail && trail->enabled) trail->get_colours(a, b);
        const char* channels = "rgba";
        for (int c = 0; c < 4; ++c) {
            char key[16];
            std::snprintf(key, sizeof key, "%s_%c", kTrailKeys[k], channels[c]);
            lua_set_number_field(state, key, a[c]);
        }
    }
    return 1;
}

int script_set_trail_color(lua_State* state)
{
    script_need_args(state, 2, "Usage: set_trail_color(integer player, integer color)");
    int player = player_number(state, 1);
    int colour = colour_arg(state, 2);
    for (int k = 0; k < TRAILS_PER_PLAYER; ++k) colour_trail(get_trail(player, k), colour);
    return 0;
}

int script_set_separate_trail_color(lua_State* state)
{
    script_need_args(state, 3, "Usage: set_separate_trail_color(integer player, integer bodypart, integer color)");
    int player = player_number(state, 1);
    int k = trail_arg(state, 2, "trails part out of range");
    colour_trail(get_trail(player, k), colour_arg(state, 3));
    return 0;
}

// Red, green and blue from 0 to 1; the alpha is read and left alone.
int script_set_separate_trail_color_2(lua_State* state)
{
    script_need_args(state, 6,
                     "Usage: set_separate_trail_color_2(integer player, integer bodypart, integer r, integer g, "
                     "integer b, integer a)");
    int player = player_number(state, 1);
    int k = trail_arg(state, 2, "trails part out of range");
    float rgb[3];
    for (int c = 0; c < 3; ++c) rgb[c] = float(luaL_checknumber(state, 3 + c));
    luaL_checknumber(state, 6);
    if (Trail* trail = get_trail(player, k)) {
        trail->visible = true;
        trail->recolour(rgb);
    }
    return 0;
}

int script_add_trail_particle(lua_State* state)
{
    script_need_args(state, 8,
                     "Usage: add_trail_particle(integer player, integer emitter_id, number pt1_x, number pt1_y, "
                     "number pt1_z, number pt2_x, number pt2_y, number pt2_z)");
    int player = player_number(state, 1);
    int k = trail_arg(state, 2, "Emitter index out of range");
    float a[3], b[3];
    for (int c = 0; c < 3; ++c) {
        a[c] = float(luaL_checknumber(state, 3 + c));
        b[c] = float(luaL_checknumber(state, 6 + c));
    }
    if (Trail* trail = get_trail(player, k)) trail->add_segment(a, b, 1.0f);
    return 0;
}

int script_uninit_zelkshop(lua_State*)
{
    restore_shop_trails();
    return 0;
}

// "<part><number>.tga" into player 0's texture of that part; the number back when it loaded.
int script_set_body_texture(lua_State* state)
{
    script_need_args(
        state, 2,
        "Usage: set_body_texture(int body, int number) where body=bodyparts and number=texture number\n");
    int body = script_body_arg(state, 1, "body index out of range");
    int number = script_int_arg(state, 2);
    PlayerTextures* set = graphics_ready() ? get_player_textures(0) : nullptr;
    if (!set || !set->body[body] || number == kBadInt) return 0;
    char name[64];
    std::snprintf(name, sizeof name, "%s%i", BUILTIN_BODIES[body].name, number);
    if (!set->body[body]->load(kScriptTextureFolder, name, false)) return 0;
    lua_pushinteger(state, number);
    return 1;
}

// Player 0's texture of that body part from the same folder under the part's own name: 0 when it did not
// load, else the number.
int script_get_head_info(lua_State* state)
{
    int body = script_int_arg(state, 1);
    bool loaded = graphics_ready() && load_body_texture(0, body, kScriptTextureFolder) == 0;
    lua_pushinteger(state, loaded ? body : 0);
    return 1;
}
