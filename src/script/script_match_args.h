#pragma once
// Index checks of the script functions that work on the fighters: each raises its fixed text
// when the index is out of range, and "no match in progress" when the physics world is not built.
#include "match/world/players.h"

struct lua_State;

// Argument i as a player index below the world's number of players; `error` is the text raised.
PlayerRecord* script_player_arg(lua_State* state, int i, const char* error);
// Same check, for functions that read only the records (no physics bodies needed).
PlayerRecord* script_player_record_arg(lua_State* state, int i, const char* error);
// Argument i as a joint 0..19 or a body 0..20.
int script_joint_arg(lua_State* state, int i, const char* error);
int script_body_arg(lua_State* state, int i, const char* error);
// Arguments first..first+2 as a finite point; `error` raised for NaN or infinities.
void script_point_args(lua_State* state, int first, double out[3], const char* error);
