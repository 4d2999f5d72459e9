// Choosing what the ghost preview shows: the mode rows, the toggles and the spectator's clicks.
#include "match/turn/ghost_preview.h"

#include "match/world/match_rules.h"
#include "match/world/players.h"

int ghost_preference = 1;

namespace {

bool one_replay_playing()
{
    return get_client_state()->replay_mode == 1;
}

bool replay_shown()
{
    return get_client_state()->replay_mode != 0;
}

}  // namespace

int ghost_row_length(int row)
{
    // A row outside the table counts as one frame, so the table is never read out of bounds.
    if (row < 0 || row >= kGhostModeCount) return 1;
    const GhostMode& mode = ghost_modes[row];
    // Row 2 stores frames as -1, but its flags value 6 contains 4, so the length comes from
    // first_turnframes. Row 1 has flags 3 and keeps its own 400.
    const int frames = (mode.flags & kGhostFlagTurnframes) ? get_world()->first_turnframes : mode.frames;
    // A turnframes value of 0 or less would never reach the end of the preview.
    return frames < 1 ? 1 : frames;
}

int set_ghost_mode(int row)
{
    WorldState* w = get_world();
    if (row < 0 || row >= kGhostModeCount) return 1;
    // Refusal comes before anything is written, so a preview already shown carries on with its old
    // row and length.
    if (is_game_running() || w->game_over || one_replay_playing()) return 1;
    const int length = ghost_row_length(row);
    // A store filled for another length would replay the wrong frames.
    if (length != w->ghost_length) clear_ghost_store();
    w->ghost_flags = ghost_modes[row].flags;
    w->ghost_length = length;
    // ghost_row still holds the previous choice here, which is what makes a repeat visible.
    // Choosing row 0 twice ends the preview (flags 11 contain 8); choosing row 1 twice restarts it
    // (flags 3 do not).
    if (w->ghost_mode == 0) {
        get_client_state()->selected_player = 0;
        ghost_one(0);
    } else if ((ghost_modes[row].flags & kGhostFlagEndsOnRepeat) && row == w->ghost_row) {
        ghost_off();
    } else {
        refresh_ghost(0);
    }
    w->ghost_row = row;
    return 0;
}

void toggle_ghost_one()
{
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    if (w->game_over || replay_shown()) return;
    if (c->selected_player < 0) {
        c->selected_player = 0;
        ghost_one(0);
    } else if (w->ghost_mode == 1) {
        ghost_off();
        ghost_preference = 0;
    } else {
        ghost_one(c->selected_player);
        ghost_preference = 1;
    }
    // Stored poses may belong to another selection. With the flag down, run_ghost_frame simulates
    // again from position 0 and overwrites them.
    ghost_store_complete = 0;
}

void toggle_ghost_both()
{
    WorldState* w = get_world();
    if (is_game_running() || w->game_over || replay_shown()) return;
    if (w->ghost_mode == 2) {
        ghost_off();
        ghost_preference = 0;
    } else {
        ghost_both();
        ghost_preference = 2;
    }
    ghost_store_complete = 0;
}

// With two players and both shown, clicking player 0 leaves only player 1 previewed. With one
// shown, clicking that player ends the preview and clicking another shows everyone.
void spectator_ghost_click(int player)
{
    WorldState* w = get_world();
    ClientState* c = get_client_state();
    if (w->game_over || replay_shown() || is_game_running()) return;
    if (w->ghost_mode == 0) {
        c->selected_player = player;
        ghost_one(player);
        ghost_preference = 1;
    } else if (w->ghost_mode == 1) {
        if (player == c->selected_player) {
            ghost_off();
            ghost_preference = 0;
        } else {
            ghost_both();
            ghost_preference = 2;
        }
        c->selected_player = -1;
    } else if (w->num_players == 2) {
        ghost_off();
        c->selected_player = 1 - player;
        ghost_one(1 - player);
        w->ghost_mode = 1;
    }
    ghost_store_complete = 0;
}
