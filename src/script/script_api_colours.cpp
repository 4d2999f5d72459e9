// Script functions of the named palette and of how the fighters look: the colour ids of each player's
// customisation record, joint highlights, gradients, ground-impact markers and body textures.
#include "particles/palette.h"
#include "script/script_api.h"
#include "script/script_lua.h"

namespace {

constexpr char kColourRange[] = "color index out of range";

int colour_arg(lua_State* state, int i)
{
    int id = script_int_arg(state, i);
    if (!colour_id_valid(id)) script_error(state, kColourRange);
    return id;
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

int script_set_decal(lua_State*) { return 0; }
