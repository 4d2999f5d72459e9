// Script functions of the named palette and of how the fighters look: the colour ids of each player's
// customisation record (joints, bodies, blood, ghost, ground impact, timer, gradients), the joint highlight
// and the ground-impact marker. The renderer reads the record as it draws, so most changes show at once;
// the gradients remake the body textures. Trails and body textures are in script_api_trails.cpp.
#include "match/world/impact_markers.h"
#include "match/world/players.h"
#include "particles/customs_texture_choice.h"
#include "particles/palette.h"
#include "render/customs_textures.h"
#include "render/fighter_draw_looks.h"
#include "render/graphics_setup.h"
#include "render/player_customs.h"
#include "render/texture.h"
#include "script/script_api.h"
#include "script/script_lua.h"
#include "script/script_match_args.h"

namespace {

constexpr char kPlayerRange[] = "player index out of range";
constexpr char kJointRange[] = "joint index out of range";
constexpr char kBodyRange[] = "body index out of range";
constexpr int kHighlightColour = 11;  // neptune
constexpr int kHoldColour = 23;       // hold: the colour a joint's force half has by default

int colour_arg(lua_State* state, int i)
{
    int id = script_int_arg(state, i);
    if (!colour_id_valid(id)) script_error(state, "color index out of range");
    return id;
}

CustomsRecord& record_arg(lua_State* state, int i)
{
    return script_player_record_arg(state, i, kPlayerRange)->customs;
}

int player_number(lua_State* state, int i) { return int(script_player_record_arg(state, i, kPlayerRange) - get_player_array()); }

bool takes_gradient(int body)
{
    for (int torso : customs_torso_parts)
        if (body == torso) return false;
    return body != 0;
}

// The player's body textures made again from its record and folder (players 0 and 1 own texture sets);
// without the graphics the next build of them loads the record's looks.
void reload_body_textures(int player)
{
    PlayerRecord* p = get_player(player);
    if (graphics_ready() && p && player < MAX_PLAYERS) load_player_slot_textures(player, p->customs, p->custom_folder);
}

// set_gradient_primary_color and set_gradient_secondary_color: one end of every gradient. Entry 0 (the
// head, which never draws a gradient) keeps the record's own value, which set_zelkshop reports and
// set_gradient_color compares with.
int set_gradient_end(lua_State* state, const char* usage, bool primary)
{
    script_need_args(state, 2, usage);
    int player = player_number(state, 1);
    int colour = colour_arg(state, 2);
    CustomsRecord& r = get_player(player)->customs;
    std::int32_t* ends = primary ? r.gradient_primary : r.gradient_secondary;
    ends[0] = colour;
    for (int b = 0; b < CUSTOMS_PARTS; ++b)
        if (takes_gradient(b)) ends[b] = colour;
    reload_body_textures(player);
    return 0;
}

// A colour of the record by player: set_blood_color and the like.
int set_record_colour(lua_State* state, const char* usage, std::int32_t CustomsRecord::*field)
{
    script_need_args(state, 2, usage);
    CustomsRecord& r = record_arg(state, 1);
    r.*field = colour_arg(state, 2);
    return 0;
}

// One colour for every joint's relax or force half.
int set_every_joint(lua_State* state, const char* usage, std::int32_t (CustomsRecord::*colours)[CUSTOMS_PARTS])
{
    script_need_args(state, 2, usage);
    CustomsRecord& r = record_arg(state, 1);
    int colour = colour_arg(state, 2);
    for (int j = 0; j < CUSTOMS_JOINTS; ++j) (r.*colours)[j] = colour;
    return 0;
}

int set_one_joint(lua_State* state, const char* usage, std::int32_t (CustomsRecord::*colours)[CUSTOMS_PARTS])
{
    script_need_args(state, 3, usage);
    CustomsRecord& r = record_arg(state, 1);
    int joint = script_joint_arg(state, 2, kJointRange);
    (r.*colours)[joint] = colour_arg(state, 3);
    return 0;
}

}  // namespace

int script_get_color_info(lua_State* state)
{
    script_need_args(state, 1, "Usage: color_table = get_color_info(integer color_index)\n");
    int id = colour_arg(state, 1);
    char name[64];
    colour_name(id, name, sizeof name);
    const float* rgb = colour_rgb_ptr(id);
    lua_createtable(state, 0, 4);
    lua_set_string_field(state, "name", name);
    lua_set_number_field(state, "r", rgb[0]);
    lua_set_number_field(state, "g", rgb[1]);
    lua_set_number_field(state, "b", rgb[2]);
    return 1;
}

int script_set_joint_color(lua_State* state)
{
    script_need_args(state, 3, "Usage: set_joint_color(integer player, integer relax, integer force)");
    CustomsRecord& r = record_arg(state, 1);
    int relax = colour_arg(state, 2), force = colour_arg(state, 3);
    for (int j = 0; j < CUSTOMS_JOINTS; ++j) {
        r.relax_colours[j] = relax;
        r.force_colours[j] = force;
    }
    return 0;
}

int script_get_joint_color(lua_State* state)
{
    script_need_args(state, 2, "Usage: table = get_joint_color(integer player, integer joint)");
    const CustomsRecord& r = record_arg(state, 1);
    int joint = script_joint_arg(state, 2, kJointRange);
    lua_createtable(state, 0, 1);
    lua_createtable(state, 0, 2);
    lua_pushnumber(state, r.relax_colours[joint]);
    lua_setfield(state, -2, "relax");
    lua_pushnumber(state, r.force_colours[joint]);
    lua_setfield(state, -2, "force");
    lua_setfield(state, -2, "joint");
    return 1;
}

int script_set_joint_relax_color(lua_State* state)
{
    return set_every_joint(state, "Usage: set_joint_relax_color(integer player, integer color)",
                           &CustomsRecord::relax_colours);
}

int script_set_joint_force_color(lua_State* state)
{
    return set_every_joint(state, "Usage: set_joint_force_color(integer player, integer color)",
                           &CustomsRecord::force_colours);
}

int script_set_selected_joint_relax_color(lua_State* state)
{
    return set_one_joint(state, "Usage: set_selected_joint_relax_color(integer player, integer joint, integer color)",
                         &CustomsRecord::relax_colours);
}

int script_set_selected_joint_force_color(lua_State* state)
{
    return set_one_joint(state, "Usage: set_selected_joint_force_color(integer player, integer joint, integer color)",
                         &CustomsRecord::force_colours);
}

// A highlighted joint shows neptune where it shows its force colour; without the highlight it goes back
// to the default hold colour.
int script_indicate_joint(lua_State* state)
{
    script_need_args(state, 2, "Usage: set_joint_color(integer player, integer joint, int indicate)\n");
    CustomsRecord& r = record_arg(state, 1);
    int joint = script_joint_arg(state, 2, kJointRange);
    bool on = luaL_checknumber(state, 3) != 0;
    r.force_colours[joint] = on ? kHighlightColour : kHoldColour;
    return 0;
}

int script_set_body_color(lua_State* state)
{
    script_need_args(state, 3, "Usage: set_body_color(integer player, integer body_index, integer color)");
    CustomsRecord& r = record_arg(state, 1);
    int body = script_body_arg(state, 2, kBodyRange);
    r.body_colours[body] = colour_arg(state, 3);
    return 0;
}

int script_set_torso_color(lua_State* state)
{
    script_need_args(state, 2, "Usage: set_torso_color(integer player, integer color)\n");
    CustomsRecord& r = record_arg(state, 1);
    int colour = colour_arg(state, 2);
    for (int body : customs_torso_parts) r.body_colours[body] = colour;
    return 0;
}

int script_set_blood_color(lua_State* state)
{
    return set_record_colour(state, "Usage: set_blood_color(integer player, integer color)",
                             &CustomsRecord::blood_colour);
}

// The ghost is drawn in its owner's ghost colour, and each match start gives the copy its owner's: both
// records take it.
int script_set_ghost_color(lua_State* state)
{
    script_need_args(state, 2, "Usage: set_ghost_color(integer player, integer color)");
    int player = player_number(state, 1);
    int colour = colour_arg(state, 2);
    get_player(player)->customs.ghost_colour = colour;
    if (PlayerRecord* ghost = get_player(player + get_world()->num_players)) ghost->customs.ghost_colour = colour;
    return 0;
}

int script_set_ground_impact_color(lua_State* state)
{
    return set_record_colour(state, "Usage: set_ground_impact_color(integer player, integer color)",
                             &CustomsRecord::impact_colour);
}

int script_set_timex_color(lua_State* state)
{
    return set_record_colour(state, "Usage: set_timex_color(integer player, integer color)",
                             &CustomsRecord::timer_colour);
}

int script_set_gradient_primary_color(lua_State* state)
{
    return set_gradient_end(state, "Usage: set_gradient_primary_color(integer player, integer color)", true);
}

int script_set_gradient_secondary_color(lua_State* state)
{
    return set_gradient_end(state, "Usage: set_gradient_secondary_color(integer player, integer color)", false);
}

int script_set_gradient_color(lua_State* state)
{
    script_need_args(state, 3, "Usage: set_gradient_color(number player, number color1, number color2)\n");
    int player = player_number(state, 1);
    int first = colour_arg(state, 2), second = colour_arg(state, 3);
    CustomsRecord& r = get_player(player)->customs;
    if (first == r.gradient_primary[0] && second == r.gradient_secondary[0]) return 0;
    r.gradient_primary[0] = first;
    r.gradient_secondary[0] = second;
    float a[3], b[3];
    colour_rgb(first, a);
    colour_rgb(second, b);
    PlayerTextures* set = graphics_ready() && player < MAX_PLAYERS ? get_player_textures(player) : nullptr;
    for (int body = 0; body < CUSTOMS_PARTS; ++body) {
        if (!takes_gradient(body)) continue;
        r.gradient_primary[body] = first;
        r.gradient_secondary[body] = second;
        if (!set || !set->body[body]) continue;
        apply_body_gradient(player, body, a, b);
        // One colour is a plain tint; two are in the texture itself.
        for (int k = 0; k < 3; ++k) set->body[body]->tint[k] = first == second ? a[k] : 1.0f;
    }
    return 0;
}

int script_draw_ground_impact(lua_State* state)
{
    script_need_args(state, 1, "Usage: draw_ground_impact(integer player_index)\n");
    PlayerRecord* p = script_player_arg(state, 1, kPlayerRange);
    int player = int(p - get_player_array());
    clear_impact_markers();
    set_impact_marker(get_world(), player, p->customs.impact_colour);
    // Under the chest on the floor; the marker keeps the player's impact colour.
    if (player >= 0 && player < 2) {
        const dReal* chest = dBodyGetPosition(p->body[2]);
        impact_markers[player].position[0] = chest[0];
        impact_markers[player].position[1] = chest[1];
        impact_markers[player].position[2] = 0;
    }
    return 0;
}

int script_set_decal(lua_State*) { return 0; }

// The player slot takes the name, its default colour and the customisation of that name's folder.
int script_load_player(lua_State* state)
{
    script_need_args(state, 2, "Usage: load_player(integer player, string nick)\n");
    int player = player_number(state, 1);
    const char* nick = luaL_checkstring(state, 2);
    if (player >= MAX_PLAYERS) script_error(state, kPlayerRange);
    set_player_nick_and_load(player, nick);
    return 0;
}
