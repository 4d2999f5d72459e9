#pragma once
// Turning a world definition into a physics world, and the helpers that move whole fighters.
#include <ode/ode.h>
#include "match/world/world_def.h"

int build_world(const WorldDef& def);
void destroy_world();
bool world_exists();
int create_player(const BodyDef* body_defs, const JointDef* joint_defs, int slot, const char* name,
                  dSpaceID space, double x, double y, double z, unsigned category, unsigned collide_mask);
int compute_player_masses(int player);

int save_stance(int player, const char* name);
int apply_stance(int stance, int player, double x, double y, double z);
void place_players();
int move_player(int player, double x, double y, double z);
int turn_player_around(int player, double degrees);
int rotate_player(int player, double degrees);

int enable_player(int i);
int disable_player(int i);
int relax_player(int i);
int destroy_grip_joints(int i);
void destroy_all_grip_joints();
void reset_players();
// Puts every detached hinge back on its two bodies with its built anchor, axis and zero angle, in any
// pose (a torn limb at the next match, a ghost copy of a mended fighter).
void reattach_player_hinges(int player);

void damp_body(dBodyID body, const dReal* v, const dReal* w, double linear, double angular);
void damp_body_default(dBodyID body, const dReal* v, const dReal* w);
void geom_world_pose(dGeomID geom, dReal pos[3], dReal rot[12]);
void rotate_body_about_point(dBodyID body, const dReal* point, double angle);
void rotate_body_keeping_geom(dBodyID body, dGeomID geom, const dMatrix3 R);
