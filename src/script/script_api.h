/*
 * Declares C functions for Lua, all with the signature Lua requires of a lua_CFunction. A script's
 * arguments lie on the state's stack, the first at index 1; the function pushes its results and
 * returns how many there are. The body functions show one such path: check the arguments, reach
 * the player's physics body or geom, then push values or make the change. A bad player or body
 * index there raises a script error instead of returning a code.
 */
#pragma once
// The working script functions, one C function each, named after the script name with "script_".
// Their files: script_api_host.cpp (hooks, runs, console), script_api_game.cpp (match control),
// script_api_program.cpp (options, sound, files), script_api_queries.cpp (match and room queries),
// script_api_camera.cpp (camera and projection), script_api_joints.cpp, script_api_bodies.cpp,
// script_api_chat.cpp (chat output).
#include <lua.hpp>

int script_zkdata(lua_State* state);
int script_get_beginner(lua_State* state);
int script_reset_camera(lua_State* state);
int script_start_zelkshop_camera(lua_State* state);
int script_run_frames(lua_State* state);
int script_set_event_hook(lua_State* state);
int script_run_cmd(lua_State* state);
int script_echo(lua_State* state);
int script_export_mod(lua_State* state);
int script_start_new_game(lua_State* state);
int script_freeze_game(lua_State* state);
int script_unfreeze_game(lua_State* state);
int script_is_game_frozen(lua_State* state);
int script_step_game(lua_State* state);
int script_step_to_end(lua_State* state);
int script_edit_game(lua_State* state);
int script_rewind_replay(lua_State* state);
int script_set_ghost(lua_State* state);
int script_get_ghost(lua_State* state);
int script_set_default_rules(lua_State* state);
int script_get_shift_key_state(lua_State* state);
int script_get_world_state(lua_State* state);
int script_get_bouts(lua_State* state);
int script_get_bout_info(lua_State* state);
int script_get_customs(lua_State* state);
int script_get_player_info(lua_State* state);
int script_get_rpg_info(lua_State* state);
int script_get_game_rules(lua_State* state);
int script_get_window_size(lua_State* state);
int script_get_option(lua_State* state);
int script_set_option(lua_State* state);
int script_get_camera_info(lua_State* state);
int script_set_camera_pos(lua_State* state);
int script_set_camera_lookat(lua_State* state);
int script_set_camera_range(lua_State* state);
int script_set_camera_angle(lua_State* state);
int script_disable_player_select(lua_State* state);
int script_enable_camera_movement(lua_State* state);
int script_disable_camera_movement(lua_State* state);
int script_set_gameover_timelimit(lua_State* state);
int script_end_tutorial(lua_State* state);
int script_open_upmenu(lua_State* state);
int script_open_menu(lua_State* state);
int script_run_tutorial(lua_State* state);
int script_get_joint_info(lua_State* state);
// Returns one table with name, mod_name, pos, rot and sides; rot holds r0 to r15.
int script_get_body_info(lua_State* state);
int script_set_rpg(lua_State* state);
// Takes world coordinates and moves both the live body and, where the player has one, its
// definition.
int script_set_body_pos(lua_State* state);
// Sizes the shape cannot use are ignored without an error, so a script gets no sign of a refused
// change.
int script_set_body_sides(lua_State* state);
// Stores three numbers in the body definition and pushes no result.
int script_set_body_rotation(lua_State* state);
int script_get_joint_screen_pos(lua_State* state);
int script_get_body_screen_pos(lua_State* state);
int script_get_screen_pos(lua_State* state);
int script_set_joint_state(lua_State* state);
int script_set_joint_radius(lua_State* state);
int script_get_joint_radius(lua_State* state);
int script_set_joint_pos(lua_State* state);
int script_get_joint_pos(lua_State* state);
int script_get_joint_pos2(lua_State* state);
int script_get_grip_lock(lua_State* state);
int script_get_grip_info(lua_State* state);
int script_set_grip_info(lua_State* state);
int script_open_url(lua_State* state);
int script_dismember_joint(lua_State* state);
int script_fracture_joint(lua_State* state);
int script_get_joint_dismember(lua_State* state);
int script_get_joint_fracture(lua_State* state);
int script_init_mod_world(lua_State* state);
int script_screenshot(lua_State* state);
int script_set_fov(lua_State* state);
// Pushes x, y and z as three separate results, not a table; script_get_body_angular_vel does the
// same.
int script_get_body_linear_vel(lua_State* state);
int script_get_body_angular_vel(lua_State* state);
// Adds to the force already gathered for the step rather than replacing it, so two calls with 10
// on x add up to 20; script_set_body_torque works alike.
int script_set_body_force(lua_State* state);
int script_set_body_torque(lua_State* state);
int script_select_player(lua_State* state);
int script_disable_sound(lua_State* state);
int script_enable_sound(lua_State* state);
int script_set_volume(lua_State* state);
int script_get_volume(lua_State* state);
int script_get_errno(lua_State* state);
