#pragma once
// The turn cycle: ending the local player's input phase, the turn's frames and the freeze after them,
// pausing, and the turn alert.

extern int turn_started;  // 1 in the frame in which a server match's turn started

void run_turn(int n);             // n frames, or the next turn length of the rules when n is 0
int next_turnframes_value();      // the next turn length of the rules' cycle; moves the cycle on
void update_turn_countdown();     // every frame before the step: the turn's frames and the freeze
void turn_start_multiplayer();    // the freeze: the ghost preview, the reaction time, enter_freeze
void server_turn_timeout();       // a server match commits the turn when its reaction time ran out
void hit_button_step(int whole);  // whole 1: the Shift variant
void toggle_pause(int frames);

void alert_turn();
void end_turn_alert();
void reflash_taskbar();
void clear_taskbar_flash();
extern int taskbar_reflash;  // set by the turn alert, cleared when the own turn starts

// The next turn length of the rules' cycle without moving the cycle on.
int peek_turnframes_value();
