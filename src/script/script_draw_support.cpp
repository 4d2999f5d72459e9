/*
 * Guards drawing functions against missing graphics and turns a script's rotation, given as a
 * table or as three angles, into the twelve-number matrix ODE uses.
 */
#include "script/script_draw_support.h"
#include <cstdio>
#include <lua.hpp>
#include "render/graphics_setup.h"
#include "script/script_geom.h"
#include "script/script_lua.h"

void script_need_graphics(lua_State* state)
{
    if (!graphics_ready()) script_error(state, "graphics not ready");
}

void identity_rotation(dReal out[12])
{
    // ODE stores three rows of four numbers, the fourth being padding, so the diagonal is at 0, 5
    // and 10.
    for (int k = 0; k < 12; ++k) out[k] = k % 5 == 0 ? 1 : 0;
}

void script_rotation_table(lua_State* state, int i, dReal out[12])
{
    if (!lua_istable(state, i)) {
        identity_rotation(out);
        return;
    }
    for (int k = 0; k < 12; ++k) {
        char key[4];
        std::snprintf(key, sizeof key, "r%d", k);
        lua_getfield(state, i, key);
        // The fallback is decided for each entry: when "r0" is no number, entry 1 is tried. The
        // first value is popped beforehand, so one pop below is enough either way.
        if (!lua_isnumber(state, -1)) {
            lua_pop(state, 1);
            lua_rawgeti(state, i, k + 1);
        }
        out[k] = lua_isnumber(state, -1) ? lua_tonumber(state, -1) : 0;
        lua_pop(state, 1);
    }
}

void script_rotation_degrees(lua_State* state, int first, dReal out[12])
{
    double radians[3];
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        radians[k] = script_number_arg(state, first + k, &ok) * (M_PI / 180.0);
        if (!ok) script_error(state, "invalid rotation");
    }
    euler_rotation(radians, out);
}
