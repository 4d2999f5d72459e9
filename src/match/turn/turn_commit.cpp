#include "match/turn/turn_commit.h"

#include "match/flow/game_starts.h"
#include "match/flow/keymap.h"
#include "match/game_links.h"
#include "match/match_host.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/match_sound.h"
#include "match/turn/match_step.h"
#include "match/turn/new_match.h"
#include "match/world/joint_states.h"
#include "match/world/match_rules.h"
#include "match/world/players.h"
#include "shell/base/program_options.h"

#include <cstdio>
#include <cstring>

int taskbar_reflash = 0;
ImpactMarker impact_markers[2] = {{-1, {0, 0, 0}, 0, 0}, {-1, {0, 0, 0}, 0, 0}};

namespace {

bool server_match()
{
    return get_client_state()->game_type == 1;
}

PlayerRecord* own_player()
{
    return get_player(get_client_state()->my_player);
}

void commit_server_turn(int whole)
{
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    const MatchRules* rules = get_match_rules();
    PlayerRecord* own = own_player();
    if (own == nullptr || c->my_player >= w->num_players || is_game_running() || !bouts_ready() || own->ready == 1 ||
        own->turn_committed) {
        return;
    }
    GameLinks& links = *game_links();
    if (rules->batch != 0 && c->turn_state == 1) {
        links.send_joint_states(1);
        const int next = peek_turnframes_value();
        if (whole == 1 && w->match_frame - w->awaited_frame < next - 2) {
            own->turn_committed = 0;
            run_turn(rules->batch);
            return;
        }
        if (w->match_frame != w->awaited_frame) set_frame(w->awaited_frame);
        char line[64];
        std::snprintf(line, sizeof line, "BATCH %i;-1\n", c->my_player);
        match_host()->send_server_line(line);  // a failed send is reported by the link itself
        own->turn_committed = 1;
        c->turn_state = 2;
        return;
    }
    links.send_joint_states(0);
    ghost_off();
    bool all_done = true;
    for (int i = 0; i < w->num_players; ++i) {
        if (PlayerRecord* p = get_player(i); p == nullptr || p->ready != 1) all_done = false;
    }
    if (all_done) {
        for (int i = 0; i < w->num_players; ++i) get_player(i)->ready = 0;
    }
}

// The preview the user asked for, as the turn start shows it.
void show_preferred_ghost()
{
    if (ghost_preference == 2) {
        ghost_both();
    } else if (ghost_preference == 1) {
        ghost_one(get_client_state()->selected_player);
    }
}

}  // namespace

int peek_turnframes_value()
{
    const MatchRules* r = get_match_rules();
    const int count = r->turnframes_count;
    int value = 10;
    if (count >= 1 && count <= MAX_TURNFRAMES) {
        int index = get_world()->turnframes_index % count;
        if (index < 0) index += count;
        value = r->turnframes[index];
    }
    return (value < 0 ? 0 : value) + 1;
}

void hit_button_step(int whole)
{
    if (!server_match()) {
        match_host()->call_hook(HOOK_EXIT_FREEZE, 0, 0);
        run_turn(whole);
        return;
    }
    commit_server_turn(whole);
}

void ready_or_new_game()
{
    if (game_links()->online()) {
        game_links()->send_ready();
    } else {
        begin_local_game();
    }
}

void toggle_pause(int frames)
{
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    if (server_match() && c->replay_mode == 0) return;
    if (w->ghost_mode != 0) ghost_off();
    w->game_paused = w->game_paused ? 0 : 1;
    w->turn_frame = frames;
    refresh_hand_sizes();
    play_break_sounds(w);
    if (w->game_paused) {
        if (c->replay_mode != 0) game_links()->apply_history_frame();
        show_preferred_ghost();
        match_host()->call_hook(HOOK_ENTER_FREEZE, 0, 0);
    } else {
        match_host()->call_hook(HOOK_EXIT_FREEZE, 0, 0);
    }
}

void set_space_lockout(int time_ms)
{
    space_lockout_time = time_ms;
}

void alert_turn()
{
    if (!option_table[OPT_TURNALERT].value) return;
    play_fight_alert();
    if (!game_links()->window_has_key_focus()) {
        game_links()->flash_window();
        taskbar_reflash = 1;
    }
}

void end_turn_alert()
{
    taskbar_reflash = 0;
}

void reflash_taskbar()
{
    if (taskbar_reflash && option_table[OPT_TURNALERT].value) game_links()->flash_window();
}

void clear_taskbar_flash()
{
    taskbar_reflash = 0;
}

void set_impact_marker(WorldState* world, int player, int impact_colour)
{
    PlayerRecord* p = get_player(player);
    if (p == nullptr || player < 0 || player >= 2) return;
    ImpactMarker& m = impact_markers[player];
    m.frame = world->match_frame;
    for (int k = 0; k < 3; ++k) m.position[k] = world->dq_position[player][k];
    m.colour = impact_colour != 0 ? impact_colour : p->team_colour;
    m.lifetime = 99;
}

void set_impact_marker_position(int player, const double position[3])
{
    PlayerRecord* p = get_player(player);
    if (p == nullptr || player < 0 || player >= 2) return;
    for (int k = 0; k < 3; ++k) impact_markers[player].position[k] = position[k];
    impact_markers[player].colour = p->team_colour;
}

void clear_impact_markers()
{
    std::memset(impact_markers, 0, sizeof impact_markers);
    for (int i = 0; i < 2 && i < get_world()->num_players; ++i) impact_markers[i].frame = -1;
}

int get_impact_marker_values(int player, float values[8])
{
    if (player < 0 || player >= 2) return 1;
    const ImpactMarker& m = impact_markers[player];
    const float out[8] = {static_cast<float>(m.frame), static_cast<float>(m.position[0]),
                          static_cast<float>(m.position[1]), static_cast<float>(m.position[2]),
                          static_cast<float>(m.colour), static_cast<float>(m.lifetime), 0, 0};
    for (int k = 0; k < 8; ++k) values[k] = out[k];
    return 0;
}

int set_impact_marker_values(int player, const float values[8])
{
    if (player < 0 || player >= 2) return 1;
    ImpactMarker& m = impact_markers[player];
    m.frame = static_cast<int>(values[0]);
    for (int k = 0; k < 3; ++k) m.position[k] = values[1 + k];
    m.colour = static_cast<int>(values[4]);
    m.lifetime = static_cast<int>(values[5]);
    return 0;
}
