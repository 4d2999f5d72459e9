/*
 * Guards edits of the selected joint and switches the selected player, with both setters writing
 * the shared client state that the edit test reads and moving the focus to body 0 of the new
 * player.
 */
#include "match/turn/selection.h"

#include "match/turn/ghost_preview.h"
#include "match/world/joint_states.h"
#include "match/world/players.h"
#include "shell/base/sound_play.h"
#include "shell/base/sound_table.h"

int hover_kind = 0;

namespace {

constexpr int kChannelClicks = 6;

bool server_match()
{
    return get_client_state()->game_type == 1;
}

}  // namespace

// The range test on selected_joint comes before joint_state_rec is indexed with it, and any_joint
// skips both, so a selection of -1 passes only with any_joint set. The player index is checked
// against num_players as well as for a null record.
bool may_edit_joint(bool any_joint, bool broken_ok)
{
    const ClientState& c = *get_client_state();
    const WorldState* w = get_world();
    if (c.replay_mode != 0) return false;
    PlayerRecord* p = get_player(c.selected_player);
    if (p == nullptr || c.selected_player >= w->num_players) return false;
    const bool joint_ok = c.selected_joint >= 0 && c.selected_joint < NUM_JOINTS;
    if (!any_joint && !joint_ok) return false;
    if (server_match() && c.my_player == -1) return false;
    if (is_game_running() || w->game_over) return false;
    if (!any_joint && !broken_ok && p->joint_state_rec[c.selected_joint].broken != 0) return false;
    if (p->turn_committed) return false;
    if (server_match() && !bouts_ready()) return false;
    return !p->disqualified;
}

void set_selected_player(int player)
{
    get_client_state()->selected_player = player;
    set_player_focus_body(player, 0);
}

void pick_player(int player)
{
    get_client_state()->selected_player = player;
    play_sound(kChannelClicks, kSoundSelectPlayer, 1, 1.0f, 0, 0);
    set_player_focus_body(player, 0);
    ghost_one(player);
}
