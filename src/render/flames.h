#pragma once
// The fighters' flames: ten particle contexts, context 5 p + k for player p (0 or 1) and flame slot k (0..4),
// each with one group of up to 10,000 particles; two flame textures, one a player. Emission and simulation
// step once per drawn frame; the particles are drawn as camera-facing textured quads.
#include "particles/flame_emit.h"

struct Texture;

constexpr int FLAME_PLAYERS = 2;
constexpr int FLAME_CONTEXT_PARTICLES = 10000;

// With the graphics: the ten contexts (their particles are lost at every video-mode change) and the two
// texture objects; free_flames releases them.
void init_flames();
void free_flames();
// Texture objects and particle contexts the flames hold (2 and 10 between init_flames and free_flames).
int flame_object_count();
// Player n's flame texture: "flame" from the player's folder, else from "custom/uke" ("failed to load
// custom/uke/flame.tga" when that fails too). 0 when one loaded, 1 otherwise.
int load_flame_texture(int n);

// One emission and simulation step of every slot of players 0 and 1 whose flame texture exists, from the
// fighters' bodies as they are now. The scene frame calls it while the particles option is on.
void update_flames();
// Whether any slot emitted in the last update_flames; draw_flames draws nothing while none did.
bool flames_emitted();

// How the flame quads are drawn: each particle's colour times `factor`, and when `mirrored` is set a second
// copy reflected in the floor (z negated) with the colour times `mirror_factor`.
struct FlameDrawLook {
    float factor[4];
    bool mirrored;
    float mirror_factor[4];
};
// The look of the path in use: 0.5 on the fixed-function path; on the GLSL path the world look's ambient
// colour, and the mirrored copy in mirror colour times ambient colour while the reflection option is on.
FlameDrawLook current_flame_look();
// Every slot of players 0 and 1 in the look of the path in use (current_flame_look). Depth test on, depth
// writes off, lighting off, blending by the slot's blend switch; fixed-function client arrays and the
// modelview matrix for the billboards, so a GLSL pass unbinds its program before calling.
void draw_flames();
// The same in a look of the caller's.
void draw_flames_with(const FlameDrawLook& look);

// A context, for tests and the flame editor's preview; null outside players 0..1 and slots 0..4 or before
// init_flames.
PAPI::ParticleEngine* flame_context(int player, int slot);
// Player 0's or 1's flame texture object, null otherwise or before init_flames.
Texture* flame_texture_of(int player);
// Body poses of a player for the emitter: position, rotation and collision shape of each body; 1 when the
// player has no bodies.
int gather_flame_fighter(int player, FlameFighter& out);
