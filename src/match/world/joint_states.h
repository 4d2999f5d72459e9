#pragma once
// Joint motor states, grips and the pending changes that act at the next simulated frame.
#include <ode/ode.h>

int get_joint_state(int player, int joint);
int change_joint_state(int player, int joint, int state);
int set_all_joint_states(int player, int state);
bool may_change_joint(int player, int joint);
int cycle_joint_state(int backwards, int player, int joint);
int toggle_hold_relax(int player, int joint);
int toggle_forward_back(int player, int joint);
int apply_joint_state(int player, int joint, int state);
float get_joint_strength(int player, int joint);
float get_joint_velocity(int player, int joint);

int set_grip_state(int player, int hand, int state);
int toggle_grip(int player, int hand);
int set_hand_grip_size(int player, int hand, int closed);
void refresh_hand_sizes();
void apply_pending_changes();
// Returns true for a grip on an environment object (that contact records no impact).
bool make_grip_joint(int player, int other_player, int hand, int other_part, const dContactGeom& contact);
void copy_grips_to_ghost(int player, int ghost);
