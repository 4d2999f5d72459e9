#pragma once
// Drawing the fighters of every frame: bodies coloured and bruised, joints shaped by their state,
// planar shadows, environment objects, grips and the ghost preview. Needs the GL context and the
// graphics of init_render_graphics; reads the match records and each player's looks.

struct WorldState;

// Per-frame and since-replay maxima of the lit pass (read by the HUD).
extern double altimeter_height;
extern int altimeter_body, altimeter_player;
extern double best_height;
extern int best_height_body, best_height_player;
extern double speed_sq;
extern int speed_body, speed_player;
extern double best_speed_sq;
extern int best_speed_body, best_speed_player;
void reset_best_maxima();  // at a replay start

void draw_fighter_bodies(WorldState* world, int player, int type, float alpha);
void draw_fighter_joints(WorldState* world, int player, int index, int type, float alpha);
void draw_fighter_joints_replay(WorldState* world, int player, int type, float alpha);
void draw_fighter_joints_plain(int player, int colour, int type, float alpha);
void draw_env_objects(int type, bool shown_only);

void draw_fighter_shadows(WorldState* world);
void draw_fighters(WorldState* world);
void draw_grips(WorldState* world);
// The grips recorded in a frame snapshot (a finished server match shown from the store).
void draw_snapshot_grips(int frame);
void draw_ghost_preview(WorldState* world);
float ghost_alpha(const WorldState* world);
// The default fighter scaled across, front to back and up, in colour 8 (no physics involved).
void draw_scaled_figure(float sx, float sy, float sz);

// Which parts are drawn: the option of the player's index, and the head views hiding the own head.
bool fighter_body_shown(int player, int body);
bool fighter_joint_shown(int player, int joint);
