// Script functions of the mod's environment objects. Each object lives three times: its definition
// (what the next world build uses), the live object in the match's space and its copy in the ghost
// space; a setter changes what it names of the three. Sizes, masses, positions, angles, forces and
// bounces are checked before they reach the physics engine.
#include <cmath>
#include "match/world/env_objects.h"
#include "match/world/physics.h"
#include "match/world/world_def.h"
#include "script/script_api.h"
#include "script/script_geom.h"
#include "script/script_lua.h"

namespace {

// Larger forces only ever throw an object out of the world in one step.
constexpr double kMaxForce = 1e6;

// Whether the "does not exist" error of a function ends in a newline.
enum MissingText : bool { kMissingPlain = false, kMissingNewline = true };

struct ObjectTarget {
    EnvObjectDef* def;
    EnvObject* object;  // the match's space
    EnvObject* copy;    // the ghost space
};

// The steps every function starts with: the count, the index 0..15, the object's existence.
ObjectTarget object_args(lua_State* state, int count, const char* usage, MissingText missing)
{
    script_need_args(state, count, usage);
    int index = script_int_arg(state, 1);
    if (index < 0 || index >= MAX_ENV_OBJECTS) script_error(state, "index out of range\n");
    EnvObject* object = get_env_object(index);
    EnvObject* copy = get_env_object_copy(index);
    if (!object || !copy)
        script_error(state, missing ? "Environment object does not exist\n" : "Environment object does not exist");
    return {&get_world_def()->env_objects[index], object, copy};
}

// Arguments first..first+2 as finite numbers; `error` otherwise.
void three_numbers(lua_State* state, int first, double out[3], const char* error)
{
    for (int k = 0; k < 3; ++k) {
        bool ok = false;
        out[k] = script_number_arg(state, first + k, &ok);
        if (!ok) script_error(state, error);
    }
}

int push_three(lua_State* state, const dReal* v)
{
    for (int k = 0; k < 3; ++k) lua_pushnumber(state, v ? v[k] : 0.0);
    return 3;
}

// Each of the two objects of a target in turn.
template <class F>
void both(const ObjectTarget& t, F change)
{
    change(*t.object);
    change(*t.copy);
}

}  // namespace

int script_get_obj_pos(lua_State* state)
{
    ObjectTarget t = object_args(state, 1, "Usage: x, y, z = get_obj_pos(object_index)\n", kMissingNewline);
    return push_three(state, dGeomGetPosition(t.object->geom));
}

int script_set_obj_pos(lua_State* state)
{
    ObjectTarget t = object_args(state, 4, "Usage: set_obj_pos(object_index, x, y, z)\n", kMissingNewline);
    double p[3];
    three_numbers(state, 2, p, "invalid position");
    if (!physics_in_world(p, 3)) script_error(state, "invalid position");
    for (int k = 0; k < 3; ++k) t.def->position[k] = p[k];
    both(t, [&](EnvObject& o) {
        for (int k = 0; k < 3; ++k) o.position[k] = p[k];
        dGeomSetPosition(o.geom, p[0], p[1], p[2]);
    });
    return 0;
}

int script_get_obj_sides(lua_State* state)
{
    ObjectTarget t =
        object_args(state, 1, "Usage: side1, side2, side3 = get_obj_sides(object_index)\n", kMissingNewline);
    dReal sides[3];
    geom_sides(t.object->geom, sides);
    return push_three(state, sides);
}

int script_set_obj_sides(lua_State* state)
{
    ObjectTarget t =
        object_args(state, 4, "Usage: set_obj_sides(object_index, side1, side2, side3)\n", kMissingNewline);
    double sides[3];
    for (int k = 0; k < 3; ++k) sides[k] = luaL_checknumber(state, 2 + k);
    for (double s : sides)
        if (s == 0) script_error(state, "This function cannot take in 0 values");
    // The engine asserts on negative sizes; the unused ones are kept in the definition too.
    for (double s : sides)
        if (!physics_size_ok(s)) script_error(state, "invalid size");
    for (int k = 0; k < 3; ++k) t.def->sides[k] = sides[k];
    both(t, [&](EnvObject& o) {
        for (int k = 0; k < 3; ++k) o.sides[k] = sides[k];
        resize_geom(o.geom, sides);
    });
    return 0;
}

// Keys 1..16: the 3 x 4 rotation in the engine's row order, then 0, 0, 0, 1.
int script_get_obj_rot(lua_State* state)
{
    ObjectTarget t = object_args(state, 1, "Usage: rot_table[16] = get_obj_rot(object_index)\n", kMissingPlain);
    const dReal* R = dGeomGetRotation(t.object->geom);
    lua_createtable(state, 16, 0);
    for (int k = 0; k < 16; ++k) {
        lua_pushnumber(state, k < 12 ? R[k] : k == 15 ? 1.0 : 0.0);
        lua_rawseti(state, -2, k + 1);
    }
    return 1;
}

int script_set_obj_rot(lua_State* state)
{
    ObjectTarget t =
        object_args(state, 4, "Usage: set_obj_rot(object_index, anglex, angley, anglez)\n", kMissingNewline);
    double angles[3];
    three_numbers(state, 2, angles, "invalid rotation");
    dMatrix3 R;
    euler_rotation(angles, R);
    for (int k = 0; k < 3; ++k) t.def->rot[k] = angles[k];
    both(t, [&](EnvObject& o) {
        for (int k = 0; k < 3; ++k) o.rot[k] = angles[k];
        dGeomSetRotation(o.geom, R);
    });
    return 0;
}

int script_set_obj_force(lua_State* state)
{
    ObjectTarget t =
        object_args(state, 4, "Usage: set_obj_force(object_index, forcex, forcey, forcez)\n", kMissingNewline);
    double f[3];
    three_numbers(state, 2, f, "invalid force");
    for (double c : f)
        if (std::fabs(c) > kMaxForce) script_error(state, "invalid force");
    for (int k = 0; k < 3; ++k) t.def->force[k] = float(f[k]);
    both(t, [&](EnvObject& o) {
        for (int k = 0; k < 3; ++k) o.force[k] = float(f[k]);
        o.apply_constant_force();
    });
    return 0;
}

int script_set_obj_color(lua_State* state)
{
    ObjectTarget t = object_args(state, 5, "Usage: set_obj_color(object_index, r, g, b, a)\n", kMissingNewline);
    float colour[4];
    for (int k = 0; k < 4; ++k) colour[k] = float(luaL_checknumber(state, 2 + k));
    for (int k = 0; k < 4; ++k) t.def->colour[k] = colour[k];
    both(t, [&](EnvObject& o) {
        for (int k = 0; k < 4; ++k) o.colour[k] = colour[k];
    });
    return 0;
}

int script_get_obj_linear_vel(lua_State* state)
{
    ObjectTarget t = object_args(state, 1, "Usage: x, y, z = get_obj_lvel(object_index)\n", kMissingPlain);
    return push_three(state, t.object->body ? dBodyGetLinearVel(t.object->body) : nullptr);
}

int script_get_obj_angular_vel(lua_State* state)
{
    ObjectTarget t = object_args(state, 1, "Usage: x, y, z = get_obj_avel(object_index)\n", kMissingPlain);
    return push_three(state, t.object->body ? dBodyGetAngularVel(t.object->body) : nullptr);
}

int script_get_obj_flag(lua_State* state)
{
    ObjectTarget t = object_args(state, 1, "Usage: flag = get_obj_flag(object_index)\n", kMissingPlain);
    lua_pushnumber(state, t.object->flag);
    return 1;
}

// The ghost copy keeps its own flag.
int script_set_obj_flag(lua_State* state)
{
    ObjectTarget t = object_args(state, 2, "Usage: set_obj_flag(object_index, flag)\n", kMissingNewline);
    int flag = script_int_arg(state, 2);
    t.def->flag = flag;
    t.object->flag = flag;
    return 0;
}

int script_get_obj_vis(lua_State* state)
{
    ObjectTarget t = object_args(state, 1, "Usage: visibility = get_obj_vis(object_index)\n", kMissingPlain);
    lua_pushnumber(state, t.object->visible);
    return 1;
}

int script_set_obj_vis(lua_State* state)
{
    ObjectTarget t = object_args(state, 2, "Usage: set_obj_vis(object_index, visibility)\n", kMissingNewline);
    int visible = script_int_arg(state, 2);
    t.def->visible = visible;
    both(t, [&](EnvObject& o) { o.visible = visible; });
    return 0;
}

int script_get_obj_bounce(lua_State* state)
{
    ObjectTarget t = object_args(state, 1, "Usage: bounce = get_obj_bounce(object_index)\n", kMissingPlain);
    lua_pushnumber(state, t.object->bounce);
    return 1;
}

// The contacts read the bounce from the geoms' collision records; the world then uses the objects'
// own bounce values.
int script_set_obj_bounce(lua_State* state)
{
    ObjectTarget t = object_args(state, 2, "Usage: set_obj_bounce(object_index, bouncyness)\n", kMissingNewline);
    bool ok = false;
    double bounce = script_number_arg(state, 2, &ok);
    if (!ok || bounce < 0) script_error(state, "invalid bounce");
    get_world_def()->surface_set = 1;
    t.def->bounce = bounce;
    both(t, [&](EnvObject& o) {
        o.bounce = bounce;
        if (o.info) o.info->bounce = bounce;
    });
    return 0;
}

int script_get_obj_mass(lua_State* state)
{
    ObjectTarget t = object_args(state, 1, "Usage: mass = get_obj_mass(object_index)\n", kMissingPlain);
    dMass m;
    dMassSetZero(&m);
    if (t.object->body) dBodyGetMass(t.object->body, &m);
    lua_pushnumber(state, m.mass);
    return 1;
}

// The value is the object's total mass, as the mod's "mass" statement gives it: the mass records
// are computed from it by shape and both bodies take it at once. A static object has no mass.
int script_set_obj_mass(lua_State* state)
{
    ObjectTarget t = object_args(state, 2, "Usage: set_obj_mass(object_index, mass)\n", kMissingNewline);
    double mass = luaL_checknumber(state, 2);
    if (!t.object->body || !t.copy->body) return 0;
    if (!physics_mass_ok(mass)) script_error(state, "invalid mass");
    t.def->mass = mass;
    both(t, [&](EnvObject& o) {
        o.set_mass(mass);
        dBodySetMass(o.body, &o.mass_record);
    });
    return 0;
}
