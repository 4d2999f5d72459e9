#pragma once
// One simulated frame and the turn cycle around it.

constexpr double STEP_SIZE = 0.006;

extern int turn_started;

void run_turn(int n);
int next_turnframes_value();
void update_turn_countdown();
void turn_start_multiplayer();
void step_game_frame(int skip);
void apply_world_forces();
void apply_constant_forces();   // the rules' constant body and object forces, every frame
void apply_thrust(int frame);
void limit_velocities();
void set_end_time();
void server_turn_timeout();
void bleed_from_joint(int player, int joint);
