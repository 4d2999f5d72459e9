// Script functions of the scene camera and of screen projection (on the view matrices the 3D pass
// stored, so they answer right from the 2D hooks too).
#include <cmath>
#include "match/flow/keymap.h"
#include "match/world/players.h"
#include "render/camera.h"
#include "render/camera_world.h"
#include "script/script_api.h"
#include "script/script_host.h"
#include "script/script_lua.h"
#include "script/script_match_args.h"
#include "shell/platform/pick_ray.h"

namespace {

constexpr char kInvalidPosition[] = "invalid position";
// These are the goals script_reset_camera eases yaw, distance and height offset toward; the field
// of view is set outright there.
constexpr float kDefaultYaw = 45.0f, kDefaultDistance = 4.5f, kDefaultHeightOffset = 1.0f, kDefaultFov = 50.0f;
constexpr int kShopCameraMode = 6;

// The setter receives a pointer to a local array that is gone once this returns, so it must copy
// the three floats and not keep the pointer.
void set_from_args(lua_State* state, void (*setter)(const float[3]))
{
    double p[3];
    script_point_args(state, 1, p, kInvalidPosition);
    const float f[3] = {float(p[0]), float(p[1]), float(p[2])};
    setter(f);
}

// Only the ok flag tells a refused argument from a usable number; the error text is the caller's,
// so each function names its own argument.
double finite_number(lua_State* state, int i, const char* error)
{
    bool ok = false;
    double n = script_number_arg(state, i, &ok);
    if (!ok) script_error(state, error);
    return n;
}

// Projects a world point; window coordinates (y from the top) and the depth value.
void project(const double p[3], double out[3])
{
    // Callers pass uninitialised arrays, so the zeros keep the result defined even if the
    // projection writes nothing.
    out[0] = out[1] = out[2] = 0.0;
    project_to_screen(float(p[0]), float(p[1]), float(p[2]), out);
    // Each component is replaced on its own: (NaN, 200, 0.5) becomes (0, 200, 0.5), so a 0 can
    // also stand for a value that was not finite.
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(out[k])) out[k] = 0.0;
}

// Returns the number of values pushed, which callers hand straight back to Lua as their result
// count.
int push_three(lua_State* state, const double v[3])
{
    for (int k = 0; k < 3; ++k) lua_pushnumber(state, v[k]);
    return 3;
}

}  // namespace

int script_get_camera_info(lua_State* state)
{
    lua_createtable(state, 0, 3);
    lua_push_xyz(state, scene_camera.eye[0], scene_camera.eye[1], scene_camera.eye[2]);
    lua_setfield(state, -2, "pos");
    lua_push_xyz(state, scene_camera.target[0], scene_camera.target[1], scene_camera.target[2]);
    lua_setfield(state, -2, "lookat");
    // The second table is built on top of the first, and the last lua_setfield pops it into the
    // outer one, leaving a single result on the stack.
    lua_createtable(state, 0, 2);
    lua_set_number_field(state, "hyp", camera_distance);
    lua_set_number_field(state, "angle", scene_camera.yaw);
    lua_setfield(state, -2, "other");
    return 1;
}

int script_set_camera_pos(lua_State* state)
{
    script_need_args(state, 3, "Usage: set_camera_pos(number pos_x, number pos_y, number pos_z)\n");
    set_from_args(state, camera_set_eye);
    return 0;
}

int script_set_camera_lookat(lua_State* state)
{
    script_need_args(state, 3, "Usage: set_camera_lookat(number pos_x, number pos_y, number pos_z)\n");
    set_from_args(state, camera_set_target);
    return 0;
}

int script_set_camera_range(lua_State* state)
{
    script_need_args(state, 2, "Usage: set_camera_range(number min, number max, number optional_additional_speed)\n");
    double low = finite_number(state, 1, "invalid range"), high = finite_number(state, 2, "invalid range");
    double speed = lua_gettop(state) >= 3 ? finite_number(state, 3, "invalid range") : 0.0;
    // One call makes one step, so a script repeats it to keep the camera in range. With distance
    // 2, low 4 and speed 0.1 the step is 0.1 + 2 * 0.01 = 0.12. Without a speed the step shrinks
    // along with the gap. Between low and high nothing moves.
    if (camera_distance < low) camera_distance += float(speed + (low - camera_distance) * 0.01);
    else if (camera_distance > high) camera_distance -= float(speed + (camera_distance - high) * 0.01);
    return 0;
}

int script_set_camera_angle(lua_State* state)
{
    script_need_args(state, 1, "Usage: set_camera_angle(number angle)\n", true);
    double angle = finite_number(state, 1, "invalid angle");
    // Passing one end lands exactly on the other and drops the excess: -5 gives 360 and 365 gives
    // 0, while 0 and 360 themselves stay as given.
    scene_camera.yaw = angle < 0 ? 360.0f : angle > 360 ? 0.0f : float(angle);
    return 0;
}

int script_reset_camera(lua_State* state)
{
    script_need_args(state, 1, "Usage: reset_camera(number factor)\n");
    double factor = luaL_checknumber(state, 1);
    // NaN moves nothing; anything above 1 arrives at once.
    factor = factor >= 1.0 ? 1.0 : factor > 0.0 ? factor : 0.0;
    current_camera_mode = 0;
    set_projection_fov(kDefaultFov);
    // Each call covers a share of the remaining gap: with factor 0.5 a yaw of 20 goes to 32.5,
    // then 38.75. The path is plain subtraction, not the shorter way round, so a yaw of 350 turns
    // down through 180 to reach 45.
    auto ease = [factor](float& value, float goal) {
        if (value != goal) value += float((goal - value) * factor);
    };
    ease(scene_camera.yaw, kDefaultYaw);
    ease(camera_distance, kDefaultDistance);
    ease(scene_camera.height_offset, kDefaultHeightOffset);
    return 0;
}

int script_start_zelkshop_camera(lua_State* state)
{
    script_need_args(state, 1, "Usage: reset_camera(number angle)\n");
    float angle = float(finite_number(state, 1, "invalid angle"));
    // The mode stays set after this call; script_reset_camera puts the same variable back to 0.
    current_camera_mode = kShopCameraMode;
    camera_start_shop_view(angle);
    return 0;
}

int script_set_fov(lua_State* state)
{
    script_need_args(state, 1, "Usage: set_fov(integer deg)\n");
    set_projection_fov(float(finite_number(state, 1, "invalid field of view")));
    return 0;
}

int script_disable_player_select(lua_State* state)
{
    script_need_args(state, 1, "Usage: disable_player_pick(number whichplayer)\n", true);
    int player = script_int_arg(state, 1);
    // The host holds a single value, so a second call replaces the player named by the first.
    ScriptHost::of(state)->unpickable_player = player == kBadInt ? -1 : player;
    return 0;
}

int script_enable_camera_movement(lua_State*)
{
    camera_movement_locked = 0;
    return 0;
}

int script_disable_camera_movement(lua_State*)
{
    // A flag and not a counter: one enable call undoes any number of disable calls.
    camera_movement_locked = 1;
    return 0;
}

int script_get_screen_pos(lua_State* state)
{
    script_need_args(state, 2, "Usage: x,y,z = get_screen_pos(number x, number y, number z)\n");
    double p[3], out[3];
    script_point_args(state, 1, p, kInvalidPosition);
    project(p, out);
    // All three values go out as integers, the depth included, unlike the joint and body versions,
    // which push the doubles unchanged.
    for (double v : out) lua_pushinteger(state, script_number_to_int(v));
    return 3;
}

int script_get_joint_screen_pos(lua_State* state)
{
    script_need_args(state, 2,
                     "Usage: x, y, z = get_joint_screen_pos(integer player_index, integer joint_index)\n");
    PlayerRecord* p = script_player_arg(state, 1, "player index out of range");
    int joint = script_joint_arg(state, 2, "joint index out of range");
    dVector3 anchor;
    dJointGetHingeAnchor(p->hinge[joint], anchor);
    // ODE's dReal may be float or double depending on its build, so the anchor is copied into the
    // doubles project takes.
    const double point[3] = {anchor[0], anchor[1], anchor[2]};
    double out[3];
    project(point, out);
    return push_three(state, out);
}

int script_get_body_screen_pos(lua_State* state)
{
    script_need_args(state, 2, "Usage: x, y, z = get_body_screen_pos(integer player_index, integer body_index)\n");
    PlayerRecord* p = script_player_arg(state, 1, "player index out of range");
    int body = script_body_arg(state, 2, "body index out of range");
    // ODE returns a pointer into the body's own data, not a copy, so it is only read here, and at
    // once.
    const dReal* position = dBodyGetPosition(p->body[body]);
    const double point[3] = {position[0], position[1], position[2]};
    double out[3];
    project(point, out);
    return push_three(state, out);
}
