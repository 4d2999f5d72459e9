#pragma once
// The fighters' motion trails: four a player for players 0 and 1 (trail 4 p + k; k 0 left arm, 1 right arm,
// 2 left leg, 3 right leg), each with a texture of its own. The trails themselves live for the whole
// program; their textures are made with the graphics and released with them.
#include "particles/trail.h"

constexpr int TRAIL_PLAYERS = 2;
constexpr int TRAILS_PER_PLAYER = 4;

// The trail k of player p, null outside players 0..1 and trails 0..3.
Trail* get_trail(int player, int k);

// With the graphics: every trail reset and given an empty texture object; destroy_trails releases the textures
// (the trails lose them until their player's looks load again).
void init_trails();
void destroy_trails();
// Texture objects the trails hold (8 between init_trails and destroy_trails, else 0).
int trail_texture_count();
// Every trail emptied: each start and reset of a match.
void reset_trails();
// Once per simulated frame (the match step and the replay player): for every player of the match each trail
// takes a segment between its two end bodies and ages by one frame.
void update_trails();
// The trails of every player of the match, while the trails option is on (the caller checks it). Lighting and
// face culling are off while they draw, the fixed-function client arrays feed GL_QUADS: a GLSL pass unbinds its
// program before calling.
void draw_trails();

// Player n's trails from its customisation: a trail takes its texture "trail_<name>" from the player's folder
// unless its default flag says otherwise (both end colours then white), else its trail colour (alpha 0.6 at end
// A, 0.15 at end B); it is enabled when it has either.
void load_player_trails(int n);
// Loads "trail_<name>" from player n's folder into trail k's texture: 0, or 1 when it did not load.
int load_trail_texture(int n, int k);

// The shop replay: player 0's trails that are off come on in white, (1, 1, 1, 1) to (1, 1, 1, 0.55), and every
// one lives 300 frames until restore_shop_trails gives back the lives they had.
void shop_trails();
void restore_shop_trails();
