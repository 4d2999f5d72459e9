/*
 * Starts local, server and tutorial matches by clearing what the old match left, calling new_match
 * with the fitting rules and firing script hooks around it. State is shared through the client,
 * world and rules getters, so order counts: blood, customs and sound memory are reset before
 * new_match, and opponents' joints are set after it. ready_or_new_game chooses between telling the
 * server the player is ready and starting a local match.
 */
#include "match/flow/game_starts.h"

#include "match/host.h"
#include "match/turn/match_sound.h"
#include "match/turn/new_match.h"
#include "match/turn/turn_commit.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"

namespace {

void hook(int event)
{
    match_host()->call_hook(event, 0, 0);
}

void clear_match_leftovers()
{
    MatchHost* host = match_host();
    host->clear_floor_blood();
    host->clear_all_customs();
    ClientState* c = get_client_state();
    c->num_bouts = 0;
    c->num_specs = 0;
    c->pending_bout_count = 0;
}

// Starts at 1, so player 0 keeps the joint states it has after new_match. Callers run it after
// new_match because it walks the current world's player count.
void hold_every_opponent()
{
    for (int i = 1; i < get_world()->num_players; ++i) set_all_joint_states(i, JS_HOLD);
}

}  // namespace

void reset_player_names()
{
    const char* account = match_host()->account_name();
    // A null or empty account name falls back to the default for slot 0, so the player does not
    // end up with a blank name.
    rename_player(0, account != nullptr && account[0] != '\0' ? account : default_player_names[0]);
    for (int i = 1; i < NUM_SLOTS; ++i) rename_player(i, default_player_names[i]);
}

bool online_match()
{
    return get_client_state()->game_type == 1 && match_host()->server_link_up() != 0;
}

void ready_or_new_game()
{
    if (online_match()) {
        match_host()->send_ready();
    } else {
        begin_local_game();
    }
}

void begin_local_game()
{
    get_client_state()->replay_mode = 0;
    hook(HOOK_LEAVE_GAME);
    MatchRules* rules = get_local_rules();
    if (rules->num_teams > 1) {
        // Players are dealt to teams in turn: with num_teams 2, players 0 to 3 get teams 0, 1, 0,
        // 1. With a single team the loop is skipped and the team fields stay as they were.
        for (int i = 0; i < get_world()->num_players && i < MAX_PLAYERS; ++i) {
            if (PlayerRecord* p = get_player(i)) p->team = i % rules->num_teams;
        }
    }
    clear_match_leftovers();
    reset_player_names();
    reset_match_sound_memory();
    new_match(0, 0, rules, 0);
    hold_every_opponent();
    hook(HOOK_NEW_GAME);
    match_host()->clear_camera_keyframes();
}

void start_mp_game()
{
    hook(HOOK_LEAVE_GAME);
    clear_match_leftovers();
    WorldState* w = get_world();
    for (int i = 0; i < NUM_SLOTS; ++i) {
        if (i < 2) w->winner_flags[i] = -1;
        rename_player(i, default_player_names[i]);
    }
    reset_match_sound_memory();
    new_match(1, 0, get_server_rules(), 0);
    hook(HOOK_NEW_MP_GAME);
    match_host()->clear_camera_keyframes();
}

void start_tutorial_game(const char* script)
{
    hook(HOOK_LEAVE_GAME);
    hook(HOOK_NEW_GAME);
    match_host()->run_script(script);
    match_host()->clear_chat();
    match_host()->clear_all_customs();
    match_host()->clear_floor_blood();
    reset_match_sound_memory();
    new_match(0, 0, get_local_rules(), 0);
    hold_every_opponent();
    // A tutorial always ends after 100 frames, whatever the local rules say.
    set_rule_option_both("matchframes", "100", get_match_rules());
    hook(HOOK_NEW_GAME);
}
