/*
 * Keeps the bruise amounts of the four fighter slots and the texture sets of two players, and
 * works out from them and the player records which colours a fighter is drawn in. A colour query
 * starts at white, so an early return leaves a texture untinted. Ghost copies have their own
 * bruises but are mapped to their owner's textures.
 */
#include "render/fighter_draw_looks.h"

#include <cstring>

#include "match/world/players.h"
#include "particles/palette.h"
#include "render/texture.h"

PlayerTextures player_textures[2] = {};

namespace {
FighterLooks looks[fighter_looks_count] = {};

void white(float out[3]) { out[0] = out[1] = out[2] = 1.0f; }
}  // namespace

const CustomsRecord& fighter_customs(int slot)
{
    // Static, so the reference handed back stays valid after the return.
    static const CustomsRecord none{};
    const PlayerRecord* p = get_player(slot);
    return p ? p->customs : none;
}

FighterLooks* get_fighter_looks(int slot)
{
    return slot >= 0 && slot < fighter_looks_count ? &looks[slot] : nullptr;
}

void reset_fighter_looks() { std::memset(looks, 0, sizeof looks); }

void add_bruise(int slot, int part, float amount)
{
    FighterLooks* l = get_fighter_looks(slot);
    if (!l || part < 0 || part >= NUM_PARTS)
        return;
    // Parts number the bodies first, then the joints: with 21 bodies, part 25 is joint 4.
    if (part < NUM_BODIES)
        l->bruise_body[part] += amount;
    else
        l->bruise_joint[part - NUM_BODIES] += amount;
}

PlayerTextures* get_player_textures(int player)
{
    if (player < 0)
        return nullptr;
    const PlayerRecord* p = get_player(player);
    int owner = p ? p->index : player;
    // With two players, ghost index 2 gives owner 0 and index 3 gives owner 1; without a world,
    // two players are assumed.
    if (p && p->is_ghost_copy) {
        const WorldState* w = get_world();
        int n = w ? w->num_players : 2;
        owner = n > 0 ? p->index - n : p->index;
    }
    // An owner outside the two sets falls back to the parity of the slot, so the array index stays
    // 0 or 1.
    if (owner < 0 || owner > 1)
        owner = player & 1;
    return &player_textures[owner];
}

bool texture_loaded(const Texture* t) { return t && t->loaded; }

void body_colour(const WorldState*, int player, int b, float out[3])
{
    white(out);
    const PlayerRecord* p = get_player(player);
    if (!p || b < 0 || b >= NUM_BODIES)
        return;
    const CustomsRecord& c = p->customs;
    // These four bodies stay white under a loaded texture, and otherwise take their own colour or,
    // when that is 0, the team colour. The other bodies ignore textures here and are white unless
    // a colour is set.
    if (b == 1 || b == 2 || b == 5 || b == 8) {
        PlayerTextures* t = get_player_textures(player);
        if (t && texture_loaded(t->body[b]))
            return;
        int id = c.body_colours[b];
        if (id == 0)
            id = p->team_colour;
        colour_rgb(id, out);
        return;
    }
    if (c.body_colours[b] != 0)
        colour_rgb(c.body_colours[b], out);
}

void tinted_body_colour(const WorldState* world, int player, int b, float out[3])
{
    body_colour(world, player, b, out);
    const FighterLooks* l = get_fighter_looks(player);
    if (!l || b < 0 || b >= NUM_BODIES)
        return;
    float m = l->bruise_body[b];
    if (m > 0.001f) {
        const float red[3] = {1.0f, 0.0f, 0.0f};
        // A copy, because out is both the colour blended from and the place the result is written.
        float base[3] = {out[0], out[1], out[2]};
        colour_lerp(red, base, m, out);
    }
}

void joint_state_colours(int player, int joint, float a[3], float b[3])
{
    white(a);
    white(b);
    PlayerTextures* t = get_player_textures(player);
    if (joint < 0 || joint >= NUM_JOINTS)
        return;
    if (t && texture_loaded(t->joint[joint]))
        return;
    const CustomsRecord& c = fighter_customs(player);
    colour_rgb_or(c.force_colours[joint], 23, a);
    colour_rgb_or(c.relax_colours[joint], 21, b);
}

int drawn_joint_state(int state, double motor_velocity, double motor_max_force)
{
    // State 0 is resolved from the motor: negative velocity gives 1, positive 2, and a still motor
    // 3 if it has force or 4 if it has none.
    if (state == 0) {
        if (motor_velocity < 0.0)
            return 1;
        if (motor_velocity > 0.0)
            return 2;
        return motor_max_force != 0.0 ? 3 : 4;
    }
    return state > 4 ? 4 : state;
}
