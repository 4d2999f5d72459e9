#pragma once
// What a game server sent for the coming turn besides the flag bits of the player records (rx_flags): how many
// bodies of each kind of state arrived, the frame its FRAME line named with the injuries and scores it gave,
// and each player's batch steps. The freeze applies only what arrived for this turn, so a short or empty
// state line never puts a body back where an earlier turn left it.
#include "match/world/players.h"

enum ReceivedKind { RX_KIND_ORIENTATION = 0, RX_KIND_POSITION, RX_KIND_LINEAR, RX_KIND_ANGULAR, RX_KIND_COUNT };

constexpr int kBatchSteps = 64;   // batch steps kept per player; later steps are dropped

struct BatchStep {
    int joint_state[NUM_JOINTS];  // 0: no change
    int grip_left, grip_right;    // -1: not sent
};

struct ReceivedTurn {
    int bodies[MAX_PLAYERS][RX_KIND_COUNT];  // bodies whose values arrived, from body 0 on
    int frame;                               // FRAME: the received frame, -1 none
    int injuries_given;                      // FRAME: the players whose injury it carried (from player 0 on)
    int scores_given;                        // and whose score
    float injury[MAX_PLAYERS];
    float score[MAX_PLAYERS];
    int batch_index[MAX_PLAYERS];            // BATCH: the player's current batch step
    BatchStep batch[MAX_PLAYERS][kBatchSteps];
};

ReceivedTurn* get_received_turn();
// Nothing received (frame -1, batch steps cleared); at every freeze and every match start.
void clear_received_turn();
// The batch step a player's B_JOINT and B_GRIP lines fill now; null outside the players or the kept steps.
BatchStep* current_batch_step(int player);

// Bits of the received-data flags (PlayerRecord::rx_flags, WorldState::server_flags) beyond the body states.
constexpr int kRxGameData = 32;      // GAME, WIN, WIN2
constexpr int kRxResult = 2048;      // WIN, LOST
constexpr int kRxTurnComplete = 0x13f;   // every state a turn needs: bodies, breaks, game data
