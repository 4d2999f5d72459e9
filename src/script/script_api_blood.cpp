// Script functions that read the 256 blood drops of the physics world: which are alive, their age,
// size, position and speed. Slots count from 0, as the drops' own numbers do.
#include "match/world/players.h"
#include "render/blood_drops.h"
#include "script/script_api.h"
#include "script/script_lua.h"

namespace {

// The drop of argument 1 after the count check; "blood index out of range" outside 0..255.
int blood_arg(lua_State* state, const char* usage)
{
    script_need_args(state, 1, usage);
    int index = script_int_arg(state, 1);
    if (index < 0 || index >= blood_drop_count) script_error(state, "blood index out of range");
    return index;
}

// The drops' physics handles are the match world's current ones, never ones kept from an older world.
dGeomID blood_geom(lua_State* state, int index)
{
    dGeomID geom = get_blood_geom(index);
    if (!geom) script_error(state, "no match in progress");
    return geom;
}

}  // namespace

int script_get_num_blood_particles(lua_State* state)
{
    lua_pushinteger(state, blood_drop_count);
    return 1;
}

int script_get_active_bloods(lua_State* state)
{
    lua_newtable(state);
    int key = 0;
    for (int i = 0; i < blood_drop_count; ++i) {
        if (get_blood_drop(i)->life <= 0) continue;
        lua_pushinteger(state, i);
        lua_rawseti(state, -2, key++);
    }
    return 1;
}

int script_get_blood_age(lua_State* state)
{
    int index = blood_arg(state, "Usage: age = get_blood_age(integer blood_index)\n");
    lua_pushinteger(state, get_blood_drop(index)->life);
    return 1;
}

int script_get_blood_radius(lua_State* state)
{
    int index = blood_arg(state, "Usage: radius = get_blood_radius(integer blood_index)\n");
    lua_pushnumber(state, get_blood_drop(index)->radius);
    return 1;
}

// The drawn position: the geom's centre lowered so the drop sits on the bottom of its sphere.
int script_get_blood_pos(lua_State* state)
{
    int index = blood_arg(state, "Usage: x,y,z = get_blood_pos(integer blood_index)\n");
    const dReal* p = dGeomGetPosition(blood_geom(state, index));
    lua_pushnumber(state, p[0]);
    lua_pushnumber(state, p[1]);
    lua_pushnumber(state, p[2] - 0.1 + get_blood_drop(index)->radius);
    return 3;
}

int script_get_blood_vel(lua_State* state)
{
    int index = blood_arg(state, "Usage: x,y,z = get_blood_vel(integer blood_index)\n");
    blood_geom(state, index);
    dBodyID body = get_blood_body(index);
    const dReal* v = body ? dBodyGetLinearVel(body) : nullptr;
    for (int k = 0; k < 3; ++k) lua_pushnumber(state, v ? v[k] : 0.0);
    return 3;
}
