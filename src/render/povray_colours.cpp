/*
 * Turns a fighter's customisation ids into the colours written to a scene. pov_body_colour settles
 * a base colour from the kind of part and its gradient, then lets a damage mark replace it.
 * pov_joint_colour_id only picks an id and leaves the lookup to its caller.
 */
#include "render/povray_colours.h"

#include "match/world/body_defs.h"
#include "match/world/players.h"
#include "particles/palette.h"

namespace {
bool torso_part(int part)
{
    return part == BODY_BREAST || part == BODY_CHEST || part == BODY_R_PECS || part == BODY_L_PECS;
}
}  // namespace

void pov_body_colour(int part, const PovPartLooks& l, float out[3])
{
    const bool gradient = l.gradient_primary != 0 || l.gradient_secondary != 0;
    if (torso_part(part)) {
        if (gradient)
            colour_rgb(l.body_colour, out);
        else if (part == BODY_CHEST && l.breast_colour != 0)
            colour_rgb(l.breast_colour, out);
        else
            colour_rgb(l.team_colour, out);
    } else if (gradient) {
        float primary[3], secondary[3];
        colour_rgb(l.gradient_primary, primary);
        colour_rgb(l.gradient_secondary, secondary);
        colour_lerp(primary, secondary, 0.6f, out);
    } else {
        out[0] = out[1] = out[2] = 1.0f;
    }
    if (l.damage > 0.001f) {
        const float red[3] = {1.0f, 0.0f, 0.0f};
        // This overwrites the colour chosen above and starts from the drawn colour instead: a mark
        // of 0.25 gives a quarter red and three quarters drawn colour.
        colour_lerp(red, l.drawn_colour, l.damage, out);
    }
}

int pov_joint_colour_id(int replay_mode, int pending_state, int replay_colour, int force_colour, int relax_colour)
{
    // Replay mode is tested first, so a held joint still shows its replay colour there. An unset
    // replay colour becomes white and does not fall back to the force or relax colour.
    int id = relax_colour;
    if (replay_mode == 1)
        id = replay_colour;
    else if (pending_state == JS_HOLD)
        id = force_colour;
    return id != 0 ? id : COLOUR_WHITE;
}
