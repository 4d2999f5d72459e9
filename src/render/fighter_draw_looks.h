#pragma once
// What the fighter drawing reads of each player's appearance: the customisation record each player slot
// holds (colour ids, 0 meaning the default look), the bruise amounts of every part, and the texture set of
// players 0 and 1.
#include "match/world/body_defs.h"
#include "particles/customs_record.h"

struct Texture;
struct WorldState;

// The record of a player slot (players, then their ghost copies); an all-zero record, the default looks, for
// a slot that does not exist.
const CustomsRecord& fighter_customs(int slot);

struct FighterLooks {
    // Hurt values: tint towards the bruise colour, decaying while drawn.
    float bruise_body[NUM_BODIES];
    float bruise_joint[NUM_JOINTS];
};

constexpr int fighter_looks_count = 4;  // the players, then their ghost copies
FighterLooks* get_fighter_looks(int slot);  // null outside 0..3
void reset_fighter_looks();
// A hit on part (0..20 body, 21..40 joint) raises its bruise amount.
void add_bruise(int slot, int part, float amount);

struct PlayerTextures {
    Texture* head_frames[8];
    Texture* body[NUM_BODIES];
    Texture* body_bump[NUM_BODIES];
    Texture* joint[NUM_JOINTS];
    Texture* joint_bump[NUM_JOINTS];
    Texture* emblem;
    Texture* icon;
    Texture* dq;
    Texture* ground;
};
// Players 0 and 1 (a ghost copy uses its owner's set); every slot null outside init_render_graphics..free_render_graphics.
extern PlayerTextures player_textures[2];
PlayerTextures* get_player_textures(int player);  // by player index 0..3 (ghosts map to their owner)
bool texture_loaded(const Texture* t);

// Colours of body b of a player slot (r, g, b).
void body_colour(const WorldState* world, int player, int b, float out[3]);
void tinted_body_colour(const WorldState* world, int player, int b, float out[3]);
// The colour a joint's force (A) and relax (B) halves are drawn in, before brightening and bruises.
void joint_state_colours(int player, int joint, float a[3], float b[3]);
// The state a joint is drawn in: its state, or one derived from its motor when the state is 0.
int drawn_joint_state(int state, double motor_velocity, double motor_max_force);
