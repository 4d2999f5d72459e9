/*
 * Connects the game flow to the rest of the match by filling function slots in the match host, the
 * replay host, the sound log and the setup file. Functions that already fit a slot go in directly;
 * the small adapters above the installer supply the world, the selected player or a fixed argument
 * for the others. They look these up when called, so nothing is captured at installation. The
 * installer has to run before anything relies on the slots.
 */
#include "match/flow/game_install.h"

#include "match/files/setup_values.h"
#include "match/flow/game_callbacks.h"
#include "match/game_links.h"
#include "match/match_host.h"
#include "match/replay_host.h"
#include "match/turn/game_end_announce.h"
#include "match/turn/ghost_preview.h"
#include "match/turn/match_sound.h"
#include "match/turn/turn_commit.h"
#include "match/world/players.h"
#include "shell/base/sound_log.h"
#include "shell/base/sound_play.h"

namespace {

// The slot may be called with no preview running; the ghost is then left alone.
void end_preview()
{
    if (get_world()->ghost_mode != 0) ghost_off();
}

void start_preview(int all_players)
{
    // A new turn: whatever the store held belongs to the last one.
    clear_ghost_store();
    // The single preview belongs to whichever fighter is selected at the moment of the call.
    if (all_players) {
        ghost_both();
    } else {
        ghost_one(get_client_state()->selected_player);
    }
}

int preference()
{
    return ghost_preference;
}

void pause_from_replay()
{
    toggle_pause(0);
}

void commit_turn()
{
    hit_button_step(0);
}

void refresh_after_edit()
{
    refresh_ghost(1);
}

void freeze_sounds()
{
    play_break_sounds(get_world());
}

// The slot passes two numbers that are not needed here. Sounds, markers and ghost frames of the
// previous match are dropped, and the ghost row, flags and length are all taken from row 0; they
// describe one row and must change together.
void match_start_extras(int, int)
{
    sound_log_clear();
    clear_impact_markers();
    clear_ghost_store();
    WorldState* w = get_world();
    w->ghost_row = 0;
    w->ghost_flags = ghost_modes[0].flags;
    w->ghost_length = ghost_row_length(0);
}

void show_dq_marker(int player)
{
    set_impact_marker(get_world(), player, 0);
}

void announce_winner()
{
    announce_game_end(get_world());
}

// The caller owns the eight floats. `marker_in` takes the same layout back, so a frame snapshot
// can restore what was read here.
void marker_out(int player, float values[8])
{
    get_impact_marker_values(player, values);
}

void marker_in(int player, const float values[8])
{
    set_impact_marker_values(player, values);
}

int match_frame_now()
{
    return get_world()->match_frame;
}

}  // namespace

// Plain assignments: a second call puts the same functions in again, and whatever a slot held
// before is replaced.
void install_game_flow()
{
    MatchHost* host = match_host();
    host->ghost_end = end_preview;
    host->ghost_start = start_preview;
    host->ghost_preference = preference;
    host->match_sounds = trigger_match_sounds;
    host->toggle_pause = pause_from_replay;
    host->hit_button_step = commit_turn;
    host->refresh_ghost = refresh_after_edit;
    host->freeze_sound = freeze_sounds;
    host->pick_player = pick_player;
    host->end_turn_alert = end_turn_alert;
    host->match_start_extras = match_start_extras;
    host->announce_winner = announce_winner;
    host->show_dq_marker = show_dq_marker;
    // The sound log gets a function rather than a number, so it reads the frame current at each
    // sound.
    sound_set_frame_source(match_frame_now);
    // Replays sound as the match did, and keep the ground-impact markers in their frame snapshots.
    ReplayHost* replays = replay_host();
    replays->sound_log_play_frame = sound_log_play_frame;
    replays->get_impact_marker = marker_out;
    replays->set_impact_marker = marker_in;
    // The setup file keeps the volume itself: a run without sound must not save a silent 0.
    setup_host.get_volume = sound_volume_setting;
    setup_host.set_volume = sound_set_volume;
}
