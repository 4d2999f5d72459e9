#pragma once
// The global values every script finds: the version and the JOINTS, JOINT_STATE, BODYPARTS, FONTS
// and MSGTYPE tables.

struct lua_State;

inline constexpr const char* kScriptVersion = "3.9";

void set_script_globals(lua_State* state);
