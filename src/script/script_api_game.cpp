// Script functions that drive the match: frames and turns, pausing, ghosts, replays, rules and
// the selected player. Direct calls into the match.
#include "match/flow/game_callbacks.h"
#include "match/flow/game_starts.h"
#include "match/flow/keymap_actions.h"
#include "match/turn/ghost_preview.h"
#include "match/world/match_rules.h"
#include "match/turn/match_step.h"
#include "match/turn/new_match.h"
#include "match/world/players.h"
#include "match/flow/replay_control.h"
#include "match/turn/turn_commit.h"
#include "match/world/world_build.h"
#include "script/script_api.h"
#include "script/script_lua.h"

namespace {

// Drives the match from scripts by checking the arguments and then calling the match code at once,
// inside the Lua call. Functions that step, restart or rebuild the match go through need_match
// first, which raises a Lua error until player 0 has a body. Pausing, reading the ghost mode and
// resetting the rules have no such check. Values or game modes that a function ignores are sorted
// out before need_match, so those calls return quietly even without a world.
constexpr int kTutorialSpaceLockoutMs = 3000;

// The order of the tests matters: the count and the pointer are checked before body[0] is read
// through it.
bool world_built() { return get_players_created() > 0 && get_player(0) && get_player(0)->body[0]; }

// The match functions below need a built world; a startup script's top level runs before it.
void need_match(lua_State* state)
{
    if (!world_built()) script_error(state, "no match in progress");
}

}  // namespace

int script_run_frames(lua_State* state)
{
    script_need_args(state, 1, "Usage: run_frames(integer frames)");
    int frames = script_int_arg(state, 1);
    // A negative count is an error, but 0 returns before need_match, so run_frames(0) succeeds
    // even at a startup script's top level.
    if (frames < 0) script_error(state, "frames out of range");
    if (frames == 0) return 0;
    need_match(state);
    run_turn(frames);
    return 0;
}

int script_start_new_game(lua_State* state)
{
    // Before the game's first world (a startup script's top level) there is nothing to start from.
    need_match(state);
    begin_local_game();
    return 0;
}

int script_freeze_game(lua_State*)
{
    pause_game();
    return 0;
}

int script_unfreeze_game(lua_State*)
{
    unpause_game();
    return 0;
}

int script_is_game_frozen(lua_State* state)
{
    // Lua treats the number 0 as true, so a script has to compare the result with 1 rather than
    // test it directly.
    lua_pushinteger(state, is_game_running() ? 0 : 1);
    return 1;
}

int script_step_game(lua_State* state)
{
    need_match(state);
    hit_button_step(0);
    return 0;
}

int script_step_to_end(lua_State* state)
{
    need_match(state);
    toggle_pause(0);
    return 0;
}

int script_edit_game(lua_State* state)
{
    need_match(state);
    take_over_replay();
    return 0;
}

int script_rewind_replay(lua_State* state)
{
    if (get_client_state()->game_type == 1) return 0;
    need_match(state);
    start_replay_playback(0);
    return 0;
}

int script_set_ghost(lua_State* state)
{
    script_need_args(state, 1, "Usage: set_ghost(number ghost_mode[0|1|2])\n");
    int mode = script_int_arg(state, 1);
    // Other modes are ignored without an error, which leaves only 2 for the last branch below.
    if (mode < 0 || mode > 2) return 0;
    need_match(state);
    if (mode == 0) ghost_off();
    else if (mode == 1) ghost_one(0);
    else ghost_both();
    return 0;
}

int script_get_ghost(lua_State* state)
{
    lua_pushinteger(state, get_world()->ghost_mode);
    return 1;
}

int script_set_default_rules(lua_State*)
{
    apply_default_rules(0, get_local_rules());
    return 0;
}

int script_set_gameover_timelimit(lua_State* state)
{
    script_need_args(state, 1, "Usage: set_gameover_timelimit(number gameover_timelimit)\n");
    luaL_checknumber(state, 1);
    return 0;
}

int script_end_tutorial(lua_State* state)
{
    need_match(state);
    start_replay_playback(0);
    // The lockout is an absolute tick: with frame_tick at 12000 it is set to 15000.
    set_space_lockout(get_client_state()->frame_tick + kTutorialSpaceLockoutMs);
    return 0;
}

int script_select_player(lua_State* state)
{
    script_need_args(state, 1, "Usage: select_player(integer player)\n");
    int player = script_int_arg(state, 1);
    ClientState* client = get_client_state();
    // -1 clears the joint together with the player, so no joint stays selected without its owner.
    // It needs no match; other indices outside the player count are ignored.
    if (player == -1) {
        client->selected_player = -1;
        client->selected_joint = -1;
    } else if (player >= 0 && player < get_world()->num_players) {
        need_match(state);
        pick_player(player);
    }
    return 0;
}

int script_init_mod_world(lua_State* state)
{
    if (get_client_state()->replay_mode != 0) return 0;
    need_match(state);
    load_mod_world("classic.zkm");
    place_players();
    apply_world_forces();
    return 0;
}

int script_open_upmenu(lua_State*) { return 0; }
