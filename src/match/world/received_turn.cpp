/*
 * Keeps the single received-turn record in static storage; clearing assigns over it in place, so
 * pointers handed out earlier stay valid and then see the cleared values.
 */
#include "match/world/received_turn.h"

#include <cstring>

namespace {

ReceivedTurn cleared_record()
{
    ReceivedTurn r;
    std::memset(&r, 0, sizeof r);
    r.frame = -1;
    // Zero would read as a sent grip, so these two need -1.
    for (int p = 0; p < MAX_PLAYERS; ++p)
        for (BatchStep& step : r.batch[p]) step.grip_left = step.grip_right = -1;
    return r;
}

ReceivedTurn received = cleared_record();

}  // namespace

ReceivedTurn* get_received_turn() { return &received; }

void clear_received_turn() { received = cleared_record(); }

BatchStep* current_batch_step(int player)
{
    if (player < 0 || player >= MAX_PLAYERS) return nullptr;
    const int step = received.batch_index[player];
    return step >= 0 && step < kBatchSteps ? &received.batch[player][step] : nullptr;
}
