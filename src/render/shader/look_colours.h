#pragma once
// Colours and factors the passes derive from the world look: the sun's share of the floor light, the
// fog factor of the floor and the ray-traced background, and the lit floor colour.

struct WorldLook;

// sun_light_dir.z / |sun_light_dir| (0 for a zero direction).
float sun_share(const WorldLook& look);
// 1 / (fog_distance ln 0.5), negative: the fog left at a distance is exp(distance x factor) (0 for no
// fog distance).
float fog_factor(const WorldLook& look);
// (ambient_color + s sunshine_color) x floor_color per channel, alpha floor_color.a; with_sun false
// leaves the sun share out.
void floor_light_colour(const WorldLook& look, bool with_sun, float out[4]);
// The share of the sun that the floor shadows take away again: s sunshine_color x floor_color, alpha
// floor_color.a.
void floor_shadow_colour(const WorldLook& look, float out[4]);
