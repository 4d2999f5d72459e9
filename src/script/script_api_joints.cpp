// Script functions of the fighters' joints and grips. Every number a script gives is checked
// before it reaches the physics engine.
#include "gui/text/joint_words.h"
#include "match/world/body_defs.h"
#include "match/world/env_objects.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/physics.h"
#include "match/world/players.h"
#include "match/world/world_build.h"
#include "match/world/world_def.h"
#include "shell/base/text_helpers.h"
#include "script/script_api.h"
#include "script/script_lua.h"
#include "script/script_match_args.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // joint spheres live in geom transforms

namespace {

// Reads and changes joints and grips for scripts. The player, joint and hand arguments are turned
// into a PlayerRecord and checked indices first, and player_index converts the record back where
// the match code wants a number. The radius and position setters change the live physics objects
// and also the player's joint definition when there is one, so the two agree. Breaking a joint
// only leaves a mark on its record, while the queries read the state that is already in force or,
// for grips, the pending one first.
constexpr char kPlayerRange[] = "player index out of range";
constexpr char kJointRange[] = "joint index out of range";
constexpr char kInvalidHand[] = "invalid hand id";

// Pointer subtraction: the third record gives 2. It holds only for pointers into
// get_player_array().
int player_index(const PlayerRecord* p) { return int(p - get_player_array()); }

struct JointTarget {
    PlayerRecord* player;
    int joint;
};

// The player and joint arguments 1 and 2, after the count check.
JointTarget joint_args(lua_State* state, int count, const char* usage)
{
    script_need_args(state, count, usage);
    PlayerRecord* p = script_player_arg(state, 1, kPlayerRange);
    return {p, script_joint_arg(state, 2, kJointRange)};
}

// The joint's geom is a transform that wraps the sphere, so the sphere has to be unwrapped before
// its radius or its offset can be reached.
dGeomID joint_sphere(const PlayerRecord* p, int joint) { return dGeomTransformGetGeom(p->joint_geom[joint]); }

void joint_position(const PlayerRecord* p, int joint, dReal pos[3])
{
    dReal rot[12];
    geom_world_pose(p->joint_geom[joint], pos, rot);
}

int hand_arg(lua_State* state, int i)
{
    int hand = script_int_arg(state, i);
    // A hand is named by its body index, not by 0 and 1. Callers use the value to index the grip
    // arrays, so nothing else may pass.
    if (hand != BODY_R_HAND && hand != BODY_L_HAND) script_error(state, kInvalidHand);
    return hand;
}

// The GeomInfo of the player body that is this physics body, or null.
const GeomInfo* body_geom_info(dBodyID body)
{
    for (int i = 0; i < get_players_created(); ++i) {
        const PlayerRecord* p = get_player(i);
        // Testing p in the loop condition skips a missing player before its bodies are read.
        for (int b = 0; p && b < NUM_BODIES; ++b)
            if (p->body[b] == body && p->body_geom[b]) return static_cast<const GeomInfo*>(dGeomGetData(p->body_geom[b]));
    }
    return nullptr;
}

// Marks an intact joint to break at the next break test.
int mark_break(lua_State* state, const char* usage, int kind)
{
    JointTarget t = joint_args(state, 2, usage);
    JointRecord& rec = t.player->joint_state_rec[t.joint];
    // A joint that is already broken is left alone. Until the break test runs, a later mark
    // replaces an earlier one: dismember followed by fracture leaves the fracture.
    if (rec.broken == BREAK_NONE) rec.crush_mark = kind;
    return 0;
}

int broken_as(lua_State* state, const char* usage, int kind)
{
    JointTarget t = joint_args(state, 2, usage);
    // The kind must match exactly, so a dismembered joint does not count as fractured. A mark from
    // mark_break is not seen here, because it sits in crush_mark and not in broken.
    lua_pushboolean(state, t.player->joint_state_rec[t.joint].broken == kind);
    return 1;
}

}  // namespace

int script_set_joint_state(lua_State* state)
{
    JointTarget t = joint_args(state, 3,
                               "Usage: set_joint_state(integer player_index, integer joint_index, integer joint_state)\n");
    int joint_state = script_int_arg(state, 3);
    if (joint_state < JS_FORWARD || joint_state > JS_RELAX) script_error(state, "invalid joint state");
    // A broken joint ignores the call, but only after the state has been checked, so a bad number
    // still raises an error.
    if (t.player->joint_state_rec[t.joint].broken == BREAK_NONE)
        change_joint_state(player_index(t.player), t.joint, joint_state);
    return 0;
}

int script_get_joint_radius(lua_State* state)
{
    JointTarget t = joint_args(state, 1, "Usage: get_joint_radius(integer player_index, integer joint_index)\n");
    lua_pushnumber(state, dGeomSphereGetRadius(joint_sphere(t.player, t.joint)));
    return 1;
}

int script_set_joint_radius(lua_State* state)
{
    JointTarget t = joint_args(state, 2,
                               "Usage: set_joint_radius(integer player_index, integer joint_index, number radius)\n");
    double radius = luaL_checknumber(state, 3);
    // Checked before anything is changed, so a refused radius leaves both the sphere and the
    // definition as they were.
    if (!physics_size_ok(radius)) script_error(state, "invalid radius");
    int player = player_index(t.player);
    dGeomSphereSetRadius(joint_sphere(t.player, t.joint), radius);
    // Without a joint definition for this player, only the live sphere changes.
    if (JointDef* defs = get_world_def()->joint_defs[player]) defs[t.joint].radius = float(radius);
    // From here on the match rules no longer name the mod that was loaded.
    n_strncpyz(get_match_rules()->mod, "custom_creation", sizeof get_match_rules()->mod);
    return 0;
}

int script_set_joint_pos(lua_State* state)
{
    JointTarget t = joint_args(
        state, 5, "Usage: set_joint_pos(integer player_index, integer joint_index, number x, number y, number z)\n");
    double point[3];
    script_point_args(state, 3, point, "invalid position");
    if (!physics_in_world(point, 3)) script_error(state, "invalid position");
    int player = player_index(t.player);
    dBodyID body = t.player->body[joint_sphere_body(t.joint)];
    dVector3 local;
    // The sphere's position is relative to its body, while the hinge anchor below takes the world
    // point itself. For an unrotated body at (1, 0, 2), the point (1, 0.5, 2) becomes (0, 0.5, 0).
    dBodyGetPosRelPoint(body, point[0], point[1], point[2], local);
    dGeomSetPosition(joint_sphere(t.player, t.joint), local[0], local[1], local[2]);
    // ODE stores the anchor relative to the attached bodies as they stand now, so it moves with
    // them afterwards.
    dJointSetHingeAnchor(t.player->hinge[t.joint], point[0], point[1], point[2]);
    if (JointDef* defs = get_world_def()->joint_defs[player]) {
        double offset[3];
        build_offset(player, offset);
        // The definition leaves out the player's build offset: a world x of 5 with an offset of 2
        // is stored as 3.
        for (int k = 0; k < 3; ++k) defs[t.joint].pos[k] = float(point[k] - offset[k]);
    }
    return 0;
}

int script_get_joint_pos(lua_State* state)
{
    JointTarget t = joint_args(state, 2, "Usage: x, y, z = get_joint_pos(integer player_index, integer joint_index)\n");
    dReal pos[3];
    joint_position(t.player, t.joint, pos);
    for (dReal v : pos) lua_pushnumber(state, v);
    return 3;
}

int script_get_joint_pos2(lua_State* state)
{
    JointTarget t = joint_args(state, 2, "Usage: get_joint_pos2(integer player_index, integer joint_index)\n");
    dReal pos[3];
    joint_position(t.player, t.joint, pos);
    // The same point as get_joint_pos gives, but as one Lua value instead of three.
    lua_push_xyz(state, pos[0], pos[1], pos[2]);
    return 1;
}

int script_dismember_joint(lua_State* state)
{
    return mark_break(state, "Usage: dismember_joint(integer player_index, integer joint_index)\n", BREAK_DISMEMBER);
}

int script_fracture_joint(lua_State* state)
{
    return mark_break(state, "Usage: fracture_joint(integer player_index, integer joint_index)\n", BREAK_FRACTURE);
}

int script_get_joint_dismember(lua_State* state)
{
    return broken_as(state, "Usage: bool dismembered = get_joint_dismember(integer player_index, integer joint_index)\n",
                     BREAK_DISMEMBER);
}

int script_get_joint_fracture(lua_State* state)
{
    return broken_as(state, "Usage: bool fractured = get_joint_fracture(integer player_index, integer joint_index)\n",
                     BREAK_FRACTURE);
}

int script_get_joint_info(lua_State* state)
{
    script_need_args(state, 2, "Usage: get_joint_info(integer player_index, integer joint_index)\n");
    const PlayerRecord* p = script_player_arg(state, 1, "Player index out of range");
    int joint = script_joint_arg(state, 2, "Joint index out of range");
    int joint_state = get_joint_state(player_index(p), joint);
    lua_createtable(state, 0, 4);
    lua_set_int_field(state, "state", joint_state);
    // The word depends on the joint as well as the state, so a script cannot derive it from the
    // state number alone.
    lua_set_string_field(state, "screen_state", joint_action_word(joint_state, joint));
    lua_set_string_field(state, "name", joint_display_name(joint));
    lua_set_string_field(state, "mod_name", BUILTIN_JOINTS[joint].name);
    return 1;
}

int script_get_grip_info(lua_State* state)
{
    script_need_args(state, 2, "Usage: get_grip_info( integer player_index, integer hand_id)\n");
    const PlayerRecord* p = script_player_arg(state, 1, kPlayerRange);
    int hand = hand_arg(state, 2);
    int pending = hand == BODY_R_HAND ? p->pending_grip_right : p->pending_grip_left;
    int grip = hand == BODY_R_HAND ? p->grip_right : p->grip_left;
    // A pending change wins over the current grip, and 0 means none is pending: a closed hand with
    // a release pending reports 0.
    lua_pushinteger(state, pending != 0 ? pending == GRIP_CLOSED : grip == GRIP_CLOSED);
    return 1;
}

int script_get_grip_lock(lua_State* state)
{
    script_need_args(state, 2, "Usage: get_grip_lock(integer player_index, integer hand_id)\n");
    const PlayerRecord* p = script_player_arg(state, 1, kPlayerRange);
    int hand = hand_arg(state, 2);
    dJointID grip = p->grip_joint[hand];
    const GeomInfo* held = nullptr;
    if (grip) {
        // A target of 0 or more is an environment object's index; a negative one means the grip's
        // second body has to be looked up among the players' bodies.
        if (p->grip_target[hand] >= 0) {
            // In ghost mode the object's ghost copy is used instead of the live one.
            const EnvObject* object = get_world()->ghost_mode ? get_env_object_copy(p->grip_target[hand])
                                                               : get_env_object(p->grip_target[hand]);
            held = object ? object->info : nullptr;
        } else {
            held = body_geom_info(dJointGetBody(grip, 1));
        }
    }
    // No grip, a missing object and a body without a player's record all end here. The script then
    // gets a single -1 instead of six values, so it must test the first result before using the
    // rest.
    if (!held) {
        lua_pushinteger(state, -1);
        return 1;
    }
    dVector3 anchor;
    dJointGetHingeAnchor(grip, anchor);
    lua_pushinteger(state, held->player);
    lua_pushinteger(state, held->kind);
    lua_pushinteger(state, held->part);
    for (int k = 0; k < 3; ++k) lua_pushnumber(state, anchor[k]);
    return 6;
}

int script_set_grip_info(lua_State* state)
{
    script_need_args(state, 3, "Usage: set_grip_info( integer player_index, integer hand_id, integer grip_state)\n");
    int hand = hand_arg(state, 2);
    const PlayerRecord* p = script_player_arg(state, 1, kPlayerRange);
    int grip = script_int_arg(state, 3);
    // When the rules forbid grips the call does nothing, but its arguments have been checked by
    // then and bad ones still raise errors.
    if (get_match_rules()->flags & RULE_FLAG_NO_GRIP) return 0;
    // Any nonzero number closes the hand, so 2 and -1 act like 1; only 0 releases it.
    set_grip_state(player_index(p), hand, grip != 0 ? GRIP_CLOSED : GRIP_RELEASED);
    return 0;
}
