#pragma once
// What the fighter drawing reads of each player's appearance: the colour ids of the customisation
// record, the bruise amounts of every part, and the texture set of players 0 and 1. Every colour id
// starts at 0, which means the default look; the customisation code fills them.
#include "match/world/body_defs.h"

struct Texture;
struct WorldState;

struct FighterLooks {
    int blood_colour;
    int force_colours[NUM_JOINTS];
    int relax_colours[NUM_JOINTS];
    int replay_colours[NUM_JOINTS];
    int body_colours[NUM_BODIES];
    int ghost_colour;
    int marker_colour;
    int bruise_colour;
    int text_colour;
    int countdown_colour;
    int timer_colour;
    int emote_text_colour;
    int icon_offset;
    int icon_loaded;
    int emblem_colour_a, emblem_colour_b;
    char text[64];
    char belt_text[32];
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
