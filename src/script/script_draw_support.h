#pragma once
// What the script drawers share: the check that the graphics exist (a startup script's top level
// runs before the window does) and the rotation arguments of the 3D drawers.
#include <ode/ode.h>

struct lua_State;

// Raises "graphics not ready" while the renderer's graphics are not built.
void script_need_graphics(lua_State* state);
// The rotation table at argument i: the keys "r0".."r11" as get_body_info gives them, else the
// entries 1..12 as get_obj_rot gives them; missing entries read as 0. A non-table is no rotation.
void script_rotation_table(lua_State* state, int i, dReal out[12]);
// Arguments first..first+2 as angles in degrees, turned into the engine's rotation; "invalid
// rotation" for NaN or infinities.
void script_rotation_degrees(lua_State* state, int first, dReal out[12]);
// The rotation that turns nothing.
void identity_rotation(dReal out[12]);
