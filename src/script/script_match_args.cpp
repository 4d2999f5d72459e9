/*
 * Turns script arguments into checked player, joint, body and point values. A failed check leaves
 * through a Lua error, so the return after it is reached only with a usable value. The stricter
 * player check runs the record check first, then also asks for created players with a body.
 */
#include "script/script_match_args.h"
#include <lua.hpp>
#include "script/script_lua.h"

PlayerRecord* script_player_record_arg(lua_State* state, int i, const char* error)
{
    // NaN and numbers beyond the int range arrive as kBadInt, which is negative and so fails the
    // lower bound.
    int player = script_int_arg(state, i);
    if (player < 0 || player >= get_world()->num_players || player >= NUM_SLOTS) script_error(state, error);
    return get_player(player);
}

PlayerRecord* script_player_arg(lua_State* state, int i, const char* error)
{
    PlayerRecord* p = script_player_record_arg(state, i, error);
    // Before the first match (a startup script's top level) there are no bodies to read.
    if (!p || p - get_player_array() >= get_players_created() || !p->body[0]) script_error(state, "no match in progress");
    return p;
}

int script_joint_arg(lua_State* state, int i, const char* error)
{
    int joint = script_int_arg(state, i);
    if (joint < 0 || joint >= NUM_JOINTS) script_error(state, error);
    return joint;
}

int script_body_arg(lua_State* state, int i, const char* error)
{
    int body = script_int_arg(state, i);
    if (body < 0 || body >= NUM_BODIES) script_error(state, error);
    return body;
}

void script_point_args(lua_State* state, int first, double out[3], const char* error)
{
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        out[k] = script_number_arg(state, first + k, &ok);
        if (!ok) script_error(state, error);
    }
}
