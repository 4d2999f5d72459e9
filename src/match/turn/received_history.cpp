#include "match/turn/received_history.h"

#include "match/turn/history_store.h"
#include "match/world/players.h"

namespace {
HistoryEntry kept;
bool kept_valid = false;
}  // namespace

void store_received_history()
{
    WorldState* w = get_world();
    const int index = w->history_index;
    // Recorded once (recording takes a shown speech bubble with it): into the history, and kept from there.
    if (store_history_frame(1) == 0 && w->history_index > index) kept = *get_history_entry(index);
    else record_frame(1, &kept);   // the history is full: kept all the same
    kept.frame = w->match_frame;
    kept_valid = true;
}

int received_history_frame() { return kept_valid ? kept.frame : -1; }

void apply_received_history()
{
    if (!kept_valid) return;
    for (int player = 0; player < kHistoryPlayers && player < get_world()->num_players; ++player)
        apply_history_frame_player(player, &kept);
}

void clear_received_history() { kept_valid = false; }
