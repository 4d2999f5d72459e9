// Script functions of the fighters' body parts: what they are, where they are, their sizes,
// velocities and forces. Every number a script gives is checked before it reaches the physics engine.
#include <cmath>
#include "match/world/body_defs.h"
#include "match/world/joint_states.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "match/world/world_def.h"
#include "script/script_api.h"
#include "script/script_geom.h"
#include "script/script_lua.h"
#include "script/script_match_args.h"

namespace {

constexpr char kPlayerRange[] = "player index out of range";
constexpr char kBodyRange[] = "body index out of range";
// Larger forces or torques only ever blow a fighter apart in one step.
constexpr double kMaxForce = 1e6;

// p must point into the array get_player_array returns; the distance from its start is the player
// number, so the third record gives 2.
int player_index(const PlayerRecord* p) { return int(p - get_player_array()); }

struct BodyTarget {
    PlayerRecord* player;
    int body;
};

// Checks the argument count before reading, then takes the player from stack index 1 and the body
// from index 2. Values from index 3 on are left to the caller.
BodyTarget body_args(lua_State* state, int count, const char* usage, const char* player_error = kPlayerRange,
                     const char* body_error = kBodyRange)
{
    script_need_args(state, count, usage);
    PlayerRecord* p = script_player_arg(state, 1, player_error);
    return {p, script_body_arg(state, 2, body_error)};
}

// Null when the world definition holds no bodies for this player; the setters then skip the
// definition.
BodyDef* body_def(const BodyTarget& t)
{
    BodyDef* defs = get_world_def()->body_defs[player_index(t.player)];
    return defs ? &defs[t.body] : nullptr;
}

// Returns the 3 that a script function must report for three pushed results.
int push_vector(lua_State* state, const dReal* v)
{
    for (int k = 0; k < 3; ++k) lua_pushnumber(state, v[k]);
    return 3;
}

// The sizes a shape uses must be sizes the engine takes; the unused ones only must not be negative.
bool sides_usable(dGeomID geom, const double sides[3])
{
    // A shape with one used side needs only sides[0] to pass physics_size_ok, so (0.5, 0, 0) can
    // be accepted for it.
    int used = geom_used_sides(geom);
    for (int k = 0; k < 3; ++k) {
        // NaN < 0 is false, so without isfinite a NaN in an unused side would pass.
        if (!std::isfinite(sides[k]) || sides[k] < 0) return false;
        if (k < used && !physics_size_ok(sides[k])) return false;
    }
    return true;
}

// add is the engine call that differs between force and torque. All three components are checked
// before it runs, so a refused vector has no partial effect; exactly 1e6 still passes.
int add_to_body(lua_State* state, const char* usage, const char* error, void (*add)(dBodyID, dReal, dReal, dReal))
{
    BodyTarget t = body_args(state, 5, usage);
    double v[3];
    script_point_args(state, 3, v, error);
    for (double c : v)
        if (std::fabs(c) > kMaxForce) script_error(state, error);
    add(t.player->body[t.body], v[0], v[1], v[2]);
    return 0;
}

}  // namespace

int script_get_body_info(lua_State* state)
{
    BodyTarget t = body_args(state, 2, "Usage: body = get_body_info(integer player_index, integer body_index)\n",
                             "Player index out of range", "Body index out of range");
    dBodyID body = t.player->body[t.body];
    lua_createtable(state, 0, 5);
    lua_set_string_field(state, "name", bodypart_name(t.body));
    lua_set_string_field(state, "mod_name", BUILTIN_BODIES[t.body].name);
    const dReal* pos = dBodyGetPosition(body);
    lua_push_xyz(state, pos[0], pos[1], pos[2]);
    lua_setfield(state, -2, "pos");
    const dReal* R = dBodyGetRotation(body);
    lua_createtable(state, 0, 16);
    for (int k = 0; k < 16; ++k) {
        // Builds the key without formatting: k 7 gives "r7", k 12 gives '1' then '2', so "r12".
        char key[4] = {'r', char(k < 10 ? '0' + k : '1'), char(k < 10 ? 0 : '0' + k - 10), 0};
        // The engine's rotation is 12 numbers, three rows of four, so indexes 12 to 15 must not be
        // read from R; the last row is filled in as 0, 0, 0, 1 to make a 4 x 4 matrix.
        lua_set_number_field(state, key, k < 12 ? float(R[k]) : k == 15 ? 1.0f : 0.0f);
    }
    lua_setfield(state, -2, "rot");
    dReal sides[3];
    geom_sides(t.player->body_geom[t.body], sides);
    lua_push_xyz(state, sides[0], sides[1], sides[2]);
    lua_setfield(state, -2, "sides");
    return 1;
}

int script_set_body_pos(lua_State* state)
{
    BodyTarget t = body_args(
        state, 5, "Usage: set_body_pos(integer player_index, integer body_index, number x, number y, number z)\n");
    double point[3];
    script_point_args(state, 3, point, "invalid position");
    // Checked before either write, so a refused point leaves definition and body as they were.
    if (!physics_in_world(point, 3)) script_error(state, "invalid position");
    if (BodyDef* def = body_def(t)) {
        double offset[3];
        build_offset(player_index(t.player), offset);
        // The definition keeps positions relative to the player's build offset: a point at x 5
        // with offset 2 is stored as 3, while the live body takes 5.
        for (int k = 0; k < 3; ++k) def->pos[k] = float(point[k] - offset[k]);
    }
    dBodySetPosition(t.player->body[t.body], point[0], point[1], point[2]);
    return 0;
}

int script_set_body_sides(lua_State* state)
{
    BodyTarget t = body_args(
        state, 5, "Usage: set_body_sides(integer player_index, integer body_index, number x, number y, number z)\n");
    // luaL_checknumber raises a Lua error for a value that is no number, before anything has
    // changed.
    const double sides[3] = {luaL_checknumber(state, 3), luaL_checknumber(state, 4), luaL_checknumber(state, 5)};
    dGeomID geom = t.player->body_geom[t.body];
    // A negative (or otherwise unusable) size changes nothing.
    if (!geom || !sides_usable(geom, sides)) return 0;
    if (BodyDef* def = body_def(t))
        for (int k = 0; k < 3; ++k) def->sides[k] = float(sides[k]);
    resize_geom(geom, sides);
    return 0;
}

int script_set_body_rotation(lua_State* state)
{
    BodyTarget t = body_args(
        state, 5,
        "Usage: set_body_rotation(integer player_index, integer body_index, number x, number y, number z)\n");
    double rot[3];
    script_point_args(state, 3, rot, "invalid rotation");
    if (BodyDef* def = body_def(t))
        for (int k = 0; k < 3; ++k) def->rot[k] = float(rot[k]);
    return 0;
}

int script_get_body_linear_vel(lua_State* state)
{
    BodyTarget t = body_args(state, 2, "Usage: x, y, z = get_body_linear_vel( integer player, integer bodypart )\n");
    return push_vector(state, dBodyGetLinearVel(t.player->body[t.body]));
}

int script_get_body_angular_vel(lua_State* state)
{
    BodyTarget t = body_args(state, 2, "Usage: x, y, z = get_body_angular_vel( integer player, integer bodypart )\n");
    return push_vector(state, dBodyGetAngularVel(t.player->body[t.body]));
}

// The engine clears gathered forces after each step, so a lasting push needs a call before every
// step.
int script_set_body_force(lua_State* state)
{
    return add_to_body(state, "Usage, set_body_force( integer player, integer bodypart, number x, number y, number z )\n",
                       "invalid force", dBodyAddForce);
}

int script_set_body_torque(lua_State* state)
{
    return add_to_body(state,
                       "Usage, set_body_torque( integer player, integer bodypart, number x, number y, number z )\n",
                       "invalid torque", dBodyAddTorque);
}
