#pragma once
// The colours a POV-Ray scene gives the fighters, from the customisation's colour ids (palette ids,
// 0 meaning unset).

// What the colour of one body part depends on.
struct PovPartLooks {
    int body_colour;         // the part's body colour id
    int breast_colour;       // the breast's body colour id (the chest falls back to it)
    int gradient_primary;    // the part's gradient colour ids
    int gradient_secondary;
    int team_colour;         // the player's team colour id
    float damage;            // the part's damage mark
    float drawn_colour[3];   // the colour the fighter drawing gives the part
};

// Torso parts (breast, chest, pecs): the body colour when a gradient colour is set, else the team
// colour (the chest takes the breast's colour when that is set). Other parts: 0.6 primary + 0.4
// secondary when either is set, else white. A damage mark above 0.001 then blends the drawn colour
// towards red by the mark.
void pov_body_colour(int part, const PovPartLooks& looks, float out[3]);

// The colour id of a joint: its replay colour while one replay is watched (replay mode 1), else its
// force colour when its pending state is hold and its relax colour otherwise; 0 becomes white (1).
int pov_joint_colour_id(int replay_mode, int pending_state, int replay_colour, int force_colour, int relax_colour);
